// Code page 932 and Unicode, for showing Shift-JIS data to a person, for writing a program's
// own texts in either form, and for reading UTF-8 input as code page 932 (utf8.h). Shift-JIS
// data itself never passes through these: its bytes come from the width tables alone.

#pragma once

#include <array>
#include <bit>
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

// The encoding table, generated with the decoding tables: the code Windows writes for each
// character of the Basic Multilingual Plane from U+0080 up that has one, apart from the private
// use characters, which have a rule of their own (cp932Entry). kCp932WrittenBits holds a bit per
// code point, 64 to a word; kCp932WrittenEntries the entry of each set bit in code point order,
// kCp932WrittenStarts the place of each word's first one there.
inline constexpr std::size_t kCp932WrittenWords = 0x10000 / 64;
extern const std::uint64_t kCp932WrittenBits[kCp932WrittenWords];
extern const std::array<std::uint16_t, kCp932WrittenWords> kCp932WrittenStarts;
extern const std::uint16_t kCp932WrittenEntries[];

// Characters that Japanese text from Unicode sources holds where code page 932 has a neighbour
// which reads as another character (U+301C wave dash written as 81 60, which reads as U+FF5E):
// data is converted to the neighbour, and the conversion counts each one by its place here.
struct Cp932Neighbour {
  char32_t codePoint;
  std::uint16_t code;  // below 0x100 one byte
};
inline constexpr std::size_t kCp932NeighbourCount = 9;
extern const Cp932Neighbour kCp932Neighbours[kCp932NeighbourCount];

// The set bits of v. std::popcount is one instruction only where the target is known to have
// it; elsewhere GCC calls a library routine, which cost more than the rest of cp932Entry.
inline unsigned countBits(std::uint64_t v) {
#if defined(__POPCNT__)
  return static_cast<unsigned>(std::popcount(v));
#else
  v -= (v >> 1) & 0x5555555555555555U;
  v = (v & 0x3333333333333333U) + ((v >> 2) & 0x3333333333333333U);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FU;
  return static_cast<unsigned>((v * 0x0101010101010101U) >> 56);
#endif
}

// What the code page writes for c, from U+0080 up (ASCII is its own code, and no entry):
// kNoCp932Form; 1 + a place in kCp932Neighbours, below kFirstCp932Code; or the code itself,
// one byte below 0x100 (half-width katakana) and two above.
inline constexpr std::uint16_t kNoCp932Form = 0;
inline constexpr std::uint16_t kFirstCp932Code = 0x80;
inline constexpr char32_t kFirstPrivateUse = 0xE000;
inline constexpr char32_t kLastPrivateUse = 0xE757;  // F9FC, the last user-defined code

inline std::uint16_t cp932Entry(char32_t c) {
  if (c >= 0x10000) return kNoCp932Form;
  const std::uint64_t bits = kCp932WrittenBits[c / 64];
  const std::uint64_t bit = std::uint64_t{1} << (c % 64);
  if ((bits & bit) != 0) {
    return kCp932WrittenEntries[kCp932WrittenStarts[c / 64] + countBits(bits & (bit - 1))];
  }
  if (c - kFirstPrivateUse > kLastPrivateUse - kFirstPrivateUse) return kNoCp932Form;
  // User-defined characters, in code order from F040: 188 trail bytes a row, 0x7F skipped.
  constexpr unsigned kTrails = kLastTrailByte - kFirstTrailByte;
  const unsigned n = static_cast<unsigned>(c - kFirstPrivateUse);
  const unsigned column = n % kTrails;
  return static_cast<std::uint16_t>((0xF0 + n / kTrails) << 8 | (kFirstTrailByte + column + (column >= 0x3F ? 1 : 0)));
}

// Writes c in UTF-8 at to, which has room for its bytes (four at most), and returns their end.
inline unsigned char* writeUtf8(char32_t c, unsigned char* to) {
  if (c < 0x80) {
    *to++ = static_cast<unsigned char>(c);
    return to;
  }
  if (c < 0x800) {
    *to++ = static_cast<unsigned char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    *to++ = static_cast<unsigned char>(0xE0 | (c >> 12));
    *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    *to++ = static_cast<unsigned char>(0xF0 | (c >> 18));
    *to++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  }
  *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return to;
}

// Appends c in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Shift-JIS text in UTF-8, each byte that decodes to no character as U+FFFD.
std::string cp932ToUtf8(const unsigned char* text, std::size_t length);

// UTF-8 text in code page 932, with the code Windows writes where a character has several;
// a character without one becomes `missing`. The text must be valid UTF-8 (the program's
// own texts and what cp932ToUtf8 made).
std::string utf8ToCp932(std::string_view text, std::string_view missing = "?");

// True when text[0..length) is well-formed UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF). nonAscii tells whether it held a character beyond ASCII.
bool isUtf8(const unsigned char* text, std::size_t length, bool& nonAscii);

}  // namespace tavrenso
