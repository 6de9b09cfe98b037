// UTF-8 input read as code page 932, block by block: the bytes that every later step of a
// conversion sees, as if the input had been Shift-JIS. Decoding is strict (shortest forms only,
// no surrogates, nothing past U+10FFFF), and a character that the code page cannot write is
// never dropped or guessed at: the conversion stops at it, or writes the caller's replacement
// and tells so, one character at a time, so that the caller can name each one where it stands.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codepage/cp932.h"

namespace tavrenso {

enum class Utf8Stop : std::uint8_t {
  EndOfBlock,   // every byte of the block is taken (a character cut at its end waits for the next)
  NoCp932Form,  // a character that code page 932 cannot write: codePoint
  Invalid,      // bytes that are no UTF-8 character: bytes[0..byteCount)
};

// What one call converted, and where and why it stopped.
struct Utf8Step {
  std::size_t read = 0;     // bytes of this block taken, through the character that stopped it
  std::size_t written = 0;  // bytes written, a replacement included (it is then the last of them)
  Utf8Stop stop = Utf8Stop::EndOfBlock;
  bool replaced = false;  // the character that stopped the call was written as the replacement
  char32_t codePoint = 0;
  // An invalid sequence: a first byte and the continuation bytes that follow it, at most as
  // many as it announces (E3 81 before a byte that continues nothing, ED A0 80 for a
  // surrogate, C0 AF for an overlong form), or one byte that begins no sequence. Bytes carried
  // over from the previous block count too.
  std::array<unsigned char, 4> bytes{};
  std::size_t byteCount = 0;
};

class Utf8Decoder {
 public:
  // replacement: one character of code page 932 (one or two bytes), written in place of each
  // character without a code and each invalid sequence; empty: nothing is written for them.
  // atDataStart false: the first byte given is not the data's first (a piece of it, cut after a
  // line feed), so that a byte order mark there is a character like any other.
  explicit Utf8Decoder(std::string_view replacement = {}, bool atDataStart = true);

  // The room that out needs for a block of length bytes: a character carried over from the
  // previous block may finish in its first byte, and each byte may be a two-byte replacement.
  static constexpr std::size_t outputRoom(std::size_t length) { return 2 * length + 2; }

  // Converts in[0..length) into out, up to the end of the block or the first character without
  // a code or invalid sequence, whether replaced or not. The caller may go on from in + read:
  // that character is then behind it, as its replacement or as nothing. A byte order mark that
  // is the data's very first character is dropped; anywhere else it is a character without a
  // code.
  Utf8Step convert(const unsigned char* in, std::size_t length, unsigned char* out);
  // The end of the data: a sequence that is still cut short is invalid. out needs room for two
  // bytes.
  Utf8Step finish(unsigned char* out);

  bool droppedByteOrderMark() const { return droppedByteOrderMark_; }
  // True while no character has been taken: the next one is the data's first.
  bool atDataStart() const { return atStart_; }
  // How many times each neighbour of kCp932Neighbours was written, by its place there.
  const std::array<std::uint64_t, kCp932NeighbourCount>& neighbourCounts() const { return neighbourCounts_; }
  std::uint64_t replacedCount() const { return replacedCount_; }

 private:
  bool write(const unsigned char* sequence, std::size_t size, unsigned char*& to, Utf8Step& step);
  bool replace(unsigned char*& to, Utf8Step& step);
  bool takeSequence(const unsigned char* in, std::size_t length, std::size_t& i, unsigned char*& to, Utf8Step& step);

  std::array<unsigned char, 2> replacement_{};
  std::size_t replacementSize_ = 0;
  std::array<unsigned char, 4> carried_{};  // a sequence cut at the end of the previous block
  std::size_t carriedSize_ = 0;
  bool atStart_ = true;
  bool droppedByteOrderMark_ = false;
  std::array<std::uint64_t, kCp932NeighbourCount> neighbourCounts_{};
  std::uint64_t replacedCount_ = 0;
};

}  // namespace tavrenso
