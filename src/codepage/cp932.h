// Code page 932 and Unicode, for showing Shift-JIS data to a person and for writing a
// program's own texts in either form. Data is never converted through these: the tool's
// bytes come from the width tables alone.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage/sjis.h"

namespace tavrenso {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character at text[0..length), length >= 1: sets its code point and returns how many
// bytes it takes. A byte that is no character (0x80, 0xA0, 0xFD-0xFF) gives U+FFFD for one
// byte; a lead byte gives U+FFFD for one byte when no trail byte follows it, and for both
// bytes when the pair has no character.
std::size_t decodeCp932(const unsigned char* text, std::size_t length, char32_t& codePoint);

// One bit for each lead and trail byte pair that is a character of code page 932: a row of
// three words per lead byte (leadRow), a bit per trail byte from the first.
extern const std::array<std::uint64_t, kLeadBytes * 3> kCp932Pairs;

// True when lead, trail is a double-byte character (a lead byte and any other byte: false).
inline bool isCp932Pair(unsigned char lead, unsigned char trail) {
  // One unsigned test for the trail range: below its first value the difference wraps high.
  const unsigned column = trail - unsigned{kFirstTrailByte};
  if (column > kLastTrailByte - kFirstTrailByte) return false;
  const std::size_t row = leadRow(lead);
  if (row == kLeadBytes) return false;
  return (kCp932Pairs[row * 3 + column / 64] >> (column % 64) & 1U) != 0;
}

// Appends c in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Shift-JIS text in UTF-8, each byte that decodes to no character as U+FFFD.
std::string cp932ToUtf8(const unsigned char* text, std::size_t length);

// UTF-8 text in code page 932, with the code Windows writes where a character has several;
// a character without one becomes `missing`. The text must be valid UTF-8 (the program's
// own texts and what cp932ToUtf8 made).
std::string utf8ToCp932(std::string_view text, std::string_view missing = "?");

// True when code page 932 has a code for c.
bool hasCp932Form(char32_t c);

// True when text[0..length) is well-formed UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF). nonAscii tells whether it held a character beyond ASCII.
bool isUtf8(const unsigned char* text, std::size_t length, bool& nonAscii);

}  // namespace tavrenso
