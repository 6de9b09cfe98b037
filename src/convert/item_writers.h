// Item writers: turn one field into one fixed-width item of the output record.

#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/run.h"

namespace tavrenso {

// The field buffer holds a field of at most this many bytes and its terminator.
inline constexpr std::size_t kMaxFieldLength = 1024;
inline constexpr std::size_t kFieldBufferSize = kMaxFieldLength + 1;

// Writes field[0..length) as item index of the table. The field buffer must have room for
// a terminator after it; the writer changes the field in place.
void writeItem(Run& run, int index, unsigned char* field, std::size_t length);
// Writes the blank form of an item that the line did not reach.
void writeBlankItem(Run& run, int index);

// In place, up to the terminator: single-byte a-z to A-Z; double-byte characters untouched.
void upperCaseBytes(unsigned char* text);
// In place, up to the terminator: each double-byte character becomes two spaces, with a
// notice on standard output; a lone lead byte before the terminator becomes one space.
void scrubFullWidth(Run& run, unsigned char* text);

// How many of text[0..length) to write for a cut to width bytes: width itself, or one less
// when the cut would keep only the lead byte of a double-byte character.
std::size_t cutLength(const unsigned char* text, std::size_t length, std::int32_t width);

}  // namespace tavrenso
