// Shift-JIS width conversions of the N and X items: our own tables, so the output never depends
// on the machine's locale or character-set library.

#pragma once

#include <cstddef>

namespace tavrenso {

// A Shift-JIS lead byte begins a double-byte character whose trail byte is the next byte,
// whatever that byte's value.
constexpr bool isLeadByte(unsigned char b) {
  // 0x81-0x9F and 0xE0-0xFC, as one range: flipping bit 5 moves them to 0xA1-0xBF and
  // 0xC0-0xDC, side by side, so one compare and no branch tells a lead byte.
  return static_cast<unsigned char>((b ^ 0x20U) - 0xA1U) < 0x3CU;
}
static_assert([] {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (isLeadByte(static_cast<unsigned char>(b)) != lead) return false;
  }
  return true;
}(), "the one-range test agrees with the two ranges on every byte");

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
