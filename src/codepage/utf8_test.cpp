// Unit tests of UTF-8 read as code page 932: the encoding table against glibc's iconv, which
// knows code page 932 independently of the generator's codec; the table against the decoding
// tables; and the decoder on valid and invalid sequences cut at every block boundary.

#include "codepage/utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "textio/test_support.h"

namespace tavrenso {
namespace {

// One character written by glibc's CP932 encoder: its bytes, or nothing when it fails.
class GlibcEncoder {
 public:
  GlibcEncoder() : handle_(iconv_open("CP932", "UTF-32BE")) {}
  ~GlibcEncoder() {
    if (isOpen()) iconv_close(handle_);
  }
  GlibcEncoder(const GlibcEncoder&) = delete;
  GlibcEncoder& operator=(const GlibcEncoder&) = delete;
  bool isOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> write(char32_t c) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char in[4] = {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                  static_cast<char>(c & 0xFF)};
    char out[8] = {};
    char* from = in;
    char* to = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    if (iconv(handle_, &from, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(to - out));
  }

 private:
  iconv_t handle_;
};

std::string utf8Of(char32_t c) {
  std::string text;
  appendUtf8(text, c);
  return text;
}

std::string codeBytes(std::uint16_t code) {
  std::string bytes;
  if (code >= 0x100) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  return bytes;
}

// The decoder on one character after an 'a' (so that U+FEFF is no leading byte order mark):
// its bytes, or nothing when it stops at the character.
std::optional<std::string> decoderWrites(char32_t c) {
  const std::string text = "a" + utf8Of(c);
  std::string out(Utf8Decoder::outputRoom(text.size()), '\0');
  Utf8Decoder decoder;
  const Utf8Step step = decoder.convert(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                        reinterpret_cast<unsigned char*>(out.data()));
  if (step.stop != Utf8Stop::EndOfBlock) {
    EXPECT_EQ(Utf8Stop::NoCp932Form, step.stop);
    EXPECT_EQ(c, step.codePoint);
    EXPECT_EQ(text.size(), step.read);
    EXPECT_EQ(1U, step.written);
    return std::nullopt;
  }
  EXPECT_EQ(text.size(), step.read);
  return out.substr(1, step.written - 1);
}

// glibc writes every one of the nine neighbours as the table does, and picks the same code
// for every character with several, so the comparison has no exceptions.
TEST(Utf8, EveryCharacterOfTheBasicPlaneIsWrittenAsGlibcWritesIt) {
  GlibcEncoder glibc;
  ASSERT_TRUE(glibc.isOpen()) << "glibc has no CP932 converter";
  int written = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::optional<std::string> expected = glibc.write(c);
    const std::optional<std::string> got = decoderWrites(c);
    ASSERT_EQ(expected.has_value(), got.has_value()) << "U+" << std::hex << static_cast<unsigned>(c);
    if (expected) {
      ASSERT_EQ(hex(*expected), hex(*got)) << "U+" << std::hex << static_cast<unsigned>(c);
      ++written;
    }
  }
  EXPECT_EQ(9406, written);  // ASCII, 63 half-width kana, 7326 double-byte characters, 1880 private, 9 neighbours
}

// Past the Basic Multilingual Plane the code page has nothing. glibc fails there too, apart
// from the tag characters U+E0000-U+E007F, which it drops without a byte and without an error.
TEST(Utf8, NothingPastTheBasicPlaneIsWritten) {
  GlibcEncoder glibc;
  ASSERT_TRUE(glibc.isOpen());
  for (char32_t c = 0x10000; c <= 0x10FFFF; ++c) {
    EXPECT_EQ(kNoCp932Form, cp932Entry(c));
    const std::optional<std::string> expected = glibc.write(c);
    if (c >= 0xE0000 && c <= 0xE007F) {
      ASSERT_EQ(std::optional<std::string>(""), expected) << std::hex << static_cast<unsigned>(c);
    } else {
      ASSERT_FALSE(expected) << std::hex << static_cast<unsigned>(c);
    }
  }
  EXPECT_FALSE(decoderWrites(0x1F600));
}

// Every code that reads as a character is written back as itself, unless the character has
// several: then as the lowest outside NEC's copy of the IBM extensions (ED40-EEFC), which Windows
// reads and never writes.
TEST(Utf8, EveryCodeThatReadsIsWrittenBackAsTheCodeWindowsWrites) {
  std::map<char32_t, std::vector<std::uint16_t>> codes;
  for (unsigned code = 0x80; code <= 0xFCFC; ++code) {
    const std::string bytes = codeBytes(static_cast<std::uint16_t>(code));
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    if (code < 0x100 && isLeadByte(static_cast<unsigned char>(code))) continue;
    if (code >= 0x100 && !isLeadByte(text[0])) continue;
    char32_t c = 0;
    if (decodeCp932(text, bytes.size(), c) != bytes.size() || c == kReplacementCharacter) continue;
    codes[c].push_back(static_cast<std::uint16_t>(code));
  }
  EXPECT_EQ(9269U, codes.size());  // 63 half-width kana, 7326 double-byte characters, 1880 private
  int several = 0;
  for (const auto& [c, all] : codes) {
    std::uint16_t chosen = 0xFFFF;
    for (const std::uint16_t code : all) {
      if ((code < 0xED40 || code > 0xEEFC) && code < chosen) chosen = code;
    }
    several += all.size() > 1 ? 1 : 0;
    ASSERT_EQ(chosen, cp932Entry(c)) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(396, several);
}

// The choices among several codes, as a user meets them.
TEST(Utf8, CharactersWithSeveralCodes) {
  const std::pair<char32_t, std::uint16_t> kChoices[] = {
      {0x2235, 0x81E6},  // ∵ JIS row 2, not NEC row 13 (879A) or IBM (FA5B)
      {0x2252, 0x81E0},  // ≒ JIS row 2, not NEC row 13 (8790)
      {0x221A, 0x81E3},  // √ JIS row 2, not NEC row 13 (8795)
      {0x2160, 0x8754},  // Ⅰ NEC row 13, not IBM (FA4A)
      {0x2116, 0x8782},  // № NEC row 13, not IBM (FA59)
      {0x3231, 0x878A},  // ㈱ NEC row 13, not IBM (FA58)
      {0x2170, 0xFA40},  // ⅰ IBM, not NEC's copy (EEEF)
      {0x9AD9, 0xFBFC},  // 髙 IBM, not NEC's copy (EEE0)
      {0xFFE2, 0x81CA},  // ￢ JIS row 2, not NEC's copy (EEF9) or IBM (FA54)
      {0xFF07, 0xFA56},  // ＇ IBM, not NEC's copy (EEFB)
  };
  for (const auto& [c, code] : kChoices) EXPECT_EQ(code, cp932Entry(c)) << std::hex << static_cast<unsigned>(c);
}

// The decoder, block by block. A stop is "U+1F600" for a character without a code and
// "E3 81" for invalid bytes.
struct Outcome {
  std::string bytes;
  std::vector<std::string> stops;
  bool droppedByteOrderMark = false;
  std::uint64_t replaced = 0;
};

std::string stopText(const Utf8Step& step) {
  char text[16];
  if (step.stop == Utf8Stop::NoCp932Form) {
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(step.codePoint));
    return text;
  }
  std::string bytes;
  for (std::size_t k = 0; k < step.byteCount; ++k) {
    std::snprintf(text, sizeof text, k == 0 ? "%02X" : " %02X", step.bytes[k]);
    bytes += text;
  }
  return bytes;
}

void take(const Utf8Step& step, const std::vector<unsigned char>& out, std::size_t replacementSize, Outcome& o) {
  o.bytes.append(reinterpret_cast<const char*>(out.data()), step.written);
  if (step.stop == Utf8Stop::EndOfBlock) return;
  o.stops.push_back(stopText(step));
  EXPECT_EQ(replacementSize > 0, step.replaced);
}

// Feeds input in blocks that end at the given offsets (the last block runs to the end), going on
// after every stop, each block's output exactly as large as outputRoom asks.
Outcome decodeInBlocks(const std::string& input, const std::vector<std::size_t>& ends, const std::string& replacement) {
  Utf8Decoder decoder(replacement);
  Outcome o;
  std::size_t start = 0;
  std::vector<std::size_t> blockEnds = ends;
  blockEnds.push_back(input.size());
  for (const std::size_t end : blockEnds) {
    const auto* block = reinterpret_cast<const unsigned char*>(input.data()) + start;
    const std::size_t length = end - start;
    std::vector<unsigned char> out(Utf8Decoder::outputRoom(length));
    for (std::size_t at = 0;;) {
      const Utf8Step step = decoder.convert(block + at, length - at, out.data());
      take(step, out, replacement.size(), o);
      at += step.read;
      if (step.stop == Utf8Stop::EndOfBlock) {
        EXPECT_EQ(length, at);
        break;
      }
    }
    start = end;
  }
  std::vector<unsigned char> out(2);
  take(decoder.finish(out.data()), out, replacement.size(), o);
  o.droppedByteOrderMark = decoder.droppedByteOrderMark();
  o.replaced = decoder.replacedCount();
  return o;
}

struct DecoderCase {
  const char* name;
  std::string utf8;
  std::string cp932;  // each stop written as '?'
  std::vector<std::string> stops;
  bool droppedByteOrderMark = false;
};

const DecoderCase kDecoderCases[] = {
    {"ASCII", "a,b\r\n", "a,b\r\n", {}},
    {"longer ASCII runs around a kanji", "0123456789\xe6\x9d\xb1" "abcdefghijk", "0123456789\x93\x8c" "abcdefghijk", {}},  // 東
    {"kanji and hiragana", "\xe6\x9d\xb1\xe4\xba\xac\xe3\x81\x82", "\x93\x8c\x8b\x9e\x82\xa0", {}},  // 東京あ
    {"half-width katakana are one byte", "\xef\xbd\xb1\xef\xbe\x9f", "\xb1\xdf", {}},  // ｱﾟ
    {"two-byte characters", "\xc2\xa7\xce\xb1\xd0\x96", "\x81\x98\x83\xbf\x84\x47", {}},  // §αЖ
    {"the full-width tilde of Windows", "\xef\xbd\x9e", "\x81\x60", {}},  // ～
    {"a neighbour", "\xe3\x80\x9c\xc2\xa5", "\x81\x60\\", {}},  // 〜¥ as ～ and backslash
    {"the first and last private use characters", "\xee\x80\x80\xee\x9d\x97", "\xf0\x40\xf9\xfc", {}},
    {"a private use character past them", "\xee\x9d\x98", "?", {"U+E758"}},
    {"the byte order mark at the start", "\xef\xbb\xbf" "a", "a", {}, true},
    {"the byte order mark alone", "\xef\xbb\xbf", "", {}, true},
    {"a second byte order mark", "\xef\xbb\xbf\xef\xbb\xbf" "a", "?a", {"U+FEFF"}, true},
    {"U+FEFF inside the text", "a\xef\xbb\xbf", "a?", {"U+FEFF"}},
    {"U+200B, a combining mark, a variation selector", "\xe2\x80\x8b" "e\xcc\x81\xef\xb8\x8f", "?e??",
     {"U+200B", "U+0301", "U+FE0F"}},
    {"U+0080 and U+00A0", "\xc2\x80\xc2\xa0", "??", {"U+0080", "U+00A0"}},
    {"an emoji and a kanji of the supplementary plane", "\xf0\x9f\x98\x80\xf0\xa0\xae\xb7", "??",
     {"U+1F600", "U+20BB7"}},
    {"the last code point", "\xf4\x8f\xbf\xbf", "?", {"U+10FFFF"}},
    {"overlong forms", "\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf", "????",
     {"C0 AF", "C1 BF", "E0 80 AF", "F0 80 80 AF"}},
    {"the last two-byte form in three bytes", "\xe0\x9f\xbf", "?", {"E0 9F BF"}},
    {"surrogates, as in CESU-8", "\xed\xa0\xbd\xed\xb8\x80", "??", {"ED A0 BD", "ED B8 80"}},
    {"past U+10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80", "??", {"F4 90 80 80", "F5 80 80 80"}},
    {"bytes that begin no sequence", "\x80\xbf\xf8\xff", "????", {"80", "BF", "F8", "FF"}},
    {"cut short by another character", "\xe3\x81" "A\xf0\x9f\x98\xe3\x81\x82", "?A?\x82\xa0", {"E3 81", "F0 9F 98"}},
    {"cut short by the end", "a\xe3\x81", "a?", {"E3 81"}},
    {"a first byte at the end", "a\xf0", "a?", {"F0"}},
    {"Shift-JIS read as UTF-8", "\x93\x8c\x8b\x9e", "????", {"93", "8C", "8B", "9E"}},  // 東京
};

TEST(Utf8, DecodesEveryCaseWhereverTheBlocksEnd) {
  for (const DecoderCase& c : kDecoderCases) {
    SCOPED_TRACE(c.name);
    std::string withoutStops;
    for (const char b : c.cp932) {
      if (b != '?') withoutStops += b;
    }
    std::vector<std::vector<std::size_t>> cuts = {{}};
    for (std::size_t end = 0; end <= c.utf8.size(); ++end) cuts.push_back({end});
    std::vector<std::size_t> everyByte;
    for (std::size_t end = 0; end <= c.utf8.size(); ++end) everyByte.push_back(end);
    cuts.push_back(everyByte);  // an empty block first and last, one byte in each of the others
    for (const std::vector<std::size_t>& ends : cuts) {
      SCOPED_TRACE(::testing::PrintToString(ends));
      const Outcome replaced = decodeInBlocks(c.utf8, ends, "?");
      EXPECT_EQ(hex(c.cp932), hex(replaced.bytes));
      EXPECT_EQ(c.stops, replaced.stops);
      EXPECT_EQ(c.droppedByteOrderMark, replaced.droppedByteOrderMark);
      EXPECT_EQ(c.stops.size(), replaced.replaced);
      const Outcome stopped = decodeInBlocks(c.utf8, ends, "");
      EXPECT_EQ(hex(withoutStops), hex(stopped.bytes));
      EXPECT_EQ(c.stops, stopped.stops);
      EXPECT_EQ(0U, stopped.replaced);
    }
  }
}

TEST(Utf8, StopsRightAfterTheCharacterAndWritesTheReplacementLast) {
  const std::string text = "ab\xe3\x81" "c\xf0\x9f\x98\x80" "d";
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::vector<unsigned char> out(Utf8Decoder::outputRoom(text.size()));
  Utf8Decoder stopping;
  Utf8Step step = stopping.convert(in, text.size(), out.data());
  EXPECT_EQ(Utf8Stop::Invalid, step.stop);
  EXPECT_EQ(4U, step.read);  // before the 'c' that cut the sequence short
  EXPECT_EQ(2U, step.written);
  EXPECT_FALSE(step.replaced);

  Utf8Decoder replacing("\x81\xa6");  // 〓
  step = replacing.convert(in, text.size(), out.data());
  EXPECT_EQ(4U, step.read);
  EXPECT_EQ(hex("ab\x81\xa6"), hex(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(step.written))));
  EXPECT_TRUE(step.replaced);
  step = replacing.convert(in + 4, text.size() - 4, out.data());
  EXPECT_EQ(Utf8Stop::NoCp932Form, step.stop);
  EXPECT_EQ(char32_t{0x1F600}, step.codePoint);
  EXPECT_EQ(5U, step.read);
  EXPECT_EQ(hex("c\x81\xa6"), hex(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(step.written))));
  EXPECT_EQ(2U, replacing.replacedCount());
}

TEST(Utf8, CountsEachNeighbourItWrites) {
  std::string text;
  std::string expected;
  for (const Cp932Neighbour& n : kCp932Neighbours) {
    text += utf8Of(n.codePoint);
    expected += codeBytes(n.code);
  }
  text += utf8Of(0x301C);  // 〜 twice
  expected += "\x81\x60";
  for (const std::vector<std::size_t>& ends : {std::vector<std::size_t>{}, std::vector<std::size_t>{1, 2, 4, 7}}) {
    Utf8Decoder decoder;
    std::vector<unsigned char> out(Utf8Decoder::outputRoom(text.size()));
    std::string got;
    std::size_t start = 0;
    std::vector<std::size_t> blockEnds = ends;
    blockEnds.push_back(text.size());
    for (const std::size_t end : blockEnds) {
      const Utf8Step step =
          decoder.convert(reinterpret_cast<const unsigned char*>(text.data()) + start, end - start, out.data());
      ASSERT_EQ(Utf8Stop::EndOfBlock, step.stop);
      got.append(reinterpret_cast<const char*>(out.data()), step.written);
      start = end;
    }
    EXPECT_EQ(hex(expected), hex(got));
    const std::array<std::uint64_t, kCp932NeighbourCount> counts = {2, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(counts, decoder.neighbourCounts());
  }
  // A neighbour's code reads as another character, which is written back as that code.
  for (const Cp932Neighbour& n : kCp932Neighbours) {
    const std::string bytes = codeBytes(n.code);
    char32_t back = 0;
    decodeCp932(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), back);
    EXPECT_NE(n.codePoint, back);
    EXPECT_EQ(back < 0x80 ? back : cp932Entry(back), n.code);
    std::string own;
    appendUtf8(own, n.codePoint);
    EXPECT_EQ("?", utf8ToCp932(own)) << "a program's own texts write no neighbour";
  }
}

}  // namespace
}  // namespace tavrenso
