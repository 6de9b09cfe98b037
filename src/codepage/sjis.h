// Shift-JIS byte classes (code page 932): which bytes begin a character, continue one, or are
// one. Every walk over Shift-JIS text, in the conversion, tavrenso-back and the check, asks
// them here.

#pragma once

#include <cstddef>

namespace tavrenso {

// A lead byte begins a double-byte character whose trail byte is the next byte, whatever that
// byte's value: 0x81-0x9F and 0xE0-0xFC.
constexpr bool isLeadByte(unsigned char b) {
  // The two ranges as one: flipping bit 5 moves them to 0xA1-0xBF and 0xC0-0xDC, side by
  // side, so one compare and no branch tells a lead byte.
  return static_cast<unsigned char>((b ^ 0x20U) - 0xA1U) < 0x3CU;
}
static_assert([] {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (isLeadByte(static_cast<unsigned char>(b)) != lead) return false;
  }
  return true;
}(), "the one-range test agrees with the two ranges on every byte");

// The lead bytes in order, 0x81-0x9F then 0xE0-0xFC: a lead byte's row in a table of the
// double-byte characters, or kLeadBytes for a byte that is none. One unsigned test for each
// range (below its first byte the difference wraps high), which also tells a lead byte: in the
// code page's hot walk this costs less than isLeadByte and a row after it.
inline constexpr std::size_t kLeadBytes = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr std::size_t leadRow(unsigned char b) {
  if (const unsigned row = b - 0x81U; row <= 0x9F - 0x81) return row;
  if (const unsigned row = b - 0xE0U; row <= 0xFC - 0xE0) return row + (0x9F - 0x81 + 1);
  return kLeadBytes;
}
static_assert([] {
  std::size_t next = 0;
  for (int b = 0; b < 256; ++b) {
    const std::size_t row = leadRow(static_cast<unsigned char>(b));
    if ((row < kLeadBytes) != isLeadByte(static_cast<unsigned char>(b))) return false;
    if (row < kLeadBytes && row != next++) return false;
  }
  return next == kLeadBytes;
}(), "the lead bytes have the rows 0 to kLeadBytes - 1, in order");

// The bytes that follow a lead byte in a character of the code page: 0x40-0x7E and 0x80-0xFC.
// A table of the double-byte characters has a column for each byte from the first to the last.
inline constexpr unsigned char kFirstTrailByte = 0x40;
inline constexpr unsigned char kLastTrailByte = 0xFC;
constexpr bool isTrailByte(unsigned char b) { return b >= kFirstTrailByte && b <= kLastTrailByte && b != 0x7F; }

// Half-width katakana and signs, one byte each: 0xA1 (｡) to 0xDF (ﾟ). The last two are the
// sound marks, which join the kana before them into one full-width katakana.
inline constexpr unsigned char kFirstHalfWidthKana = 0xA1;
inline constexpr unsigned char kLastHalfWidthKana = 0xDF;
inline constexpr unsigned char kVoicedSoundMark = 0xDE;      // ﾞ
inline constexpr unsigned char kSemiVoicedSoundMark = 0xDF;  // ﾟ
constexpr bool isHalfWidthKana(unsigned char b) { return b >= kFirstHalfWidthKana && b <= kLastHalfWidthKana; }

// A character by itself: ASCII, the control bytes among it, or half-width katakana. The rest of
// the bytes are lead bytes or no character at all (0x80, 0xA0, 0xFD-0xFF).
constexpr bool isSingleByteCharacter(unsigned char b) { return b < 0x80 || isHalfWidthKana(b); }

inline constexpr unsigned char kFullWidthSpace[2] = {0x81, 0x40};  // 　

}  // namespace tavrenso
