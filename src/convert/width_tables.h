// Shift-JIS width conversions of the N and X items: our own tables, so the output never depends
// on the machine's locale or character-set library.

#pragma once

#include <cstddef>

namespace tavrenso {

// Both conversions walk source[0..length) by characters from its first byte; a lead byte that is
// the last byte has no trail byte and is copied as it stands. Neither reads past source[length - 1]
// or fails.

// Converts the Shift-JIS text source[0..length) (callers stop it at the first NUL) to full width.
// destination must hold 2*length + 1 bytes; the result is NUL-terminated; returns its length.
std::size_t toFullWidth(const unsigned char* source, std::size_t length,
                        unsigned char* destination);

// Hiragana to katakana, then every character with a half-width form to it.
// destination must hold length + 1 bytes; NUL-terminated; returns its length (never above length).
std::size_t toHalfWidthKatakana(const unsigned char* source, std::size_t length,
                                unsigned char* destination);

}  // namespace tavrenso
