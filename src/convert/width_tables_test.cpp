// Unit tests of the width conversions: worked cases, then every table row against glibc's iconv,
// which knows code page 932 independently of our tables.

#include "convert/width_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/sjis.h"

namespace tavrenso {
namespace {

std::string hex(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x ", b);
    text += pair;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

using Conversion = std::size_t (*)(const unsigned char*, std::size_t, unsigned char*);

// The source is copied to a buffer of exactly its size, so that a read past its end shows under the
// address sanitizer; guard bytes behind the destination's promised room catch a write past it.
std::string run(Conversion conversion, const std::string& text, std::size_t room) {
  constexpr unsigned char kGuard = 0xA5;
  constexpr std::size_t kGuards = 8;
  const std::vector<unsigned char> source(text.begin(), text.end());
  std::vector<unsigned char> destination(room + kGuards, kGuard);
  const std::size_t length = conversion(source.data(), source.size(), destination.data());
  EXPECT_LT(length, room) << "result and terminator must fit";
  if (length >= room) return {};
  EXPECT_EQ(0, destination[length]) << "result must be terminated";
  for (std::size_t i = room; i < room + kGuards; ++i) {
    EXPECT_EQ(kGuard, destination[i]) << "wrote past its room at " << i;
  }
  return {destination.begin(), destination.begin() + static_cast<std::ptrdiff_t>(length)};
}

std::string full(const std::string& text) { return run(toFullWidth, text, 2 * text.size() + 1); }
std::string half(const std::string& text) {
  return run(toHalfWidthKatakana, text, text.size() + 1);
}

struct ConversionCase {
  const char* name;
  std::string (*convert)(const std::string&);
  std::string source, expected;
};

const ConversionCase kConversionCases[] = {
    // full width
    {"letters", full, "ABC", "\x82\x60\x82\x61\x82\x62"},  // ＡＢＣ
    {"voiced kana combine", full, "\xb6\xde\xb7\xde" "1",
     "\x83\x4b\x83\x4d\x82\x50"},  // ｶﾞｷﾞ1 -> ガギ１
    {"semi-voiced kana and ｳﾞ combine", full, "\xca\xdf\xb3\xde",
     "\x83\x70\x83\x94"},  // ﾊﾟｳﾞ -> パヴ
    {"ﾜﾞ stays two characters", full, "\xdc\xde", "\x83\x8f\x81\x4a"},  // ワ゛
    {"ｦﾞ stays two characters", full, "\xa6\xde", "\x83\x92\x81\x4a"},  // ヲ゛
    {"ｶﾟ has no one character", full, "\xb6\xdf", "\x83\x4a\x81\x4b"},  // カ゜
    {"a mark after a letter", full, "A\xde", "\x82\x60\x81\x4a"},        // Ａ゛
    {"a mark after a double-byte カ", full, "\x83\x4a\xde", "\x83\x4a\x81\x4a"},  // カ゛
    {"a lone mark", full, "\xdf", "\x81\x4b"},                                 // ゜
    {"space and the special signs", full, " \"'-\\~",
     "\x81\x40\xfa\x57\xfa\x56\x81\x7c\x81\x5f\x81\x60"},  // 　＂＇－＼～
    {"lone lead byte at the end", full, "A\x82", "\x82\x60\x82"},  // Ａ and the lead byte
    {"lead byte alone", full, "\x82", "\x82"},
    {"kanji unchanged", full, "\x93\x8c\x8b\x9e", "\x93\x8c\x8b\x9e"},  // 東京
    {"trail byte 5C of ソ is no backslash", full, "\x83\x5c", "\x83\x5c"},
    {"trail byte 5C of 表 is no backslash", full, "\x95\x5c", "\x95\x5c"},
    {"trail byte 41 is no letter", full, "\x81\x41", "\x81\x41"},  // 、
    {"trail byte DE is no sound mark", full, "\x81\xde" "A", "\x81\xde\x82\x60"},  // ∇Ａ
    {"controls and unused bytes unchanged", full, "\x01\x09\x1f\x7f\x80\xa0\xfd\xfe\xff",
     "\x01\x09\x1f\x7f\x80\xa0\xfd\xfe\xff"},
    {"empty", full, "", ""},
    // half width with katakana
    {"hiragana with voiced marks", half, "\x82\xaa\x82\xc1\x82\xb1\x82\xa4",
     "\xb6\xde\xaf\xba\xb3"},  // がっこう -> ｶﾞｯｺｳ
    {"letters, space and digit", half, "\x82\x60\x82\x61\x82\x62\x81\x40\x82\x50",
     "ABC 1"},  // ＡＢＣ　１
    {"kanji and ヵ stay", half, "\x93\x8c\x8b\x9e\x83\x95",
     "\x93\x8c\x8b\x9e\x83\x95"},  // 東京ヵ
    {"ゎゐゑ become katakana without half width", half, "\x82\xec\x82\xee\x82\xef",
     "\x83\x8e\x83\x90\x83\x91"},  // ヮヰヱ
    {"ヮヰヱヵヶ stay", half, "\x83\x8e\x83\x90\x83\x91\x83\x95\x83\x96",
     "\x83\x8e\x83\x90\x83\x91\x83\x95\x83\x96"},
    {"voiced katakana split", half, "\x83\x4b\x83\x70\x83\x94",
     "\xb6\xde\xca\xdf\xb3\xde"},  // ガパヴ -> ｶﾞﾊﾟｳﾞ
    {"signs", half, "\x81\x42\x81\x75\x81\x76\x81\x41\x81\x45\x81\x5b\x81\x4a\x81\x4b",
     "\xa1\xa2\xa3\xa4\xa5\xb0\xde\xdf"},  // 。「」、・ー゛゜ -> ｡｢｣､･ｰﾞﾟ
    {"both codes of ＂ and ＇", half, "\xfa\x57\xee\xfc\xfa\x56\xee\xfb", "\"\"''"},
    {"－＼～", half, "\x81\x7c\x81\x5f\x81\x60", "-\\~"},
    {"ソ with trail byte 5C", half, "\x83\x5c", "\xbf"},  // ｿ
    {"表 with trail byte 5C", half, "\x95\x5c", "\x95\x5c"},
    {"Greek, kanji and ￥ stay", half, "\x83\x9f\x88\x9f\x81\x8f",
     "\x83\x9f\x88\x9f\x81\x8f"},  // Α亜￥
    {"837F is no katakana", half, "\x83\x7f", "\x83\x7f"},
    {"lone lead byte at the end", half, "\x82\x60\x82", "A\x82"},  // Ａ and the lead byte
    {"single bytes unchanged", half, "a \xb1\xde\x01\x7f\x80\xa0\xfd\xfe\xff",
     "a \xb1\xde\x01\x7f\x80\xa0\xfd\xfe\xff"},
    {"empty", half, "", ""},
};

TEST(WidthTables, ConvertsEachCase) {
  for (const ConversionCase& c : kConversionCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hex(c.expected), hex(c.convert(c.source)));
  }
}

// toFullWidth looks at the text 16 bytes at a time where it can, and toHalfWidthKatakana takes
// single bytes two at a time: every character must come out the same at each offset, whatever
// stands before and after it.
struct Piece {
  const char* name;
  std::string source, full, half;
};

const Piece kPieces[] = {
    {"kanji with a lead-range trail byte", "\x88\x9f", "\x88\x9f", "\x88\x9f"},  // 亜
    {"hiragana", "\x82\xaa", "\x82\xaa", "\xb6\xde"},                             // が -> ｶﾞ
    {"letter", "A", "\x82\x60", "A"},                                              // Ａ
    {"half-width kana", "\xb6", "\x83\x4a", "\xb6"},                               // ｶ -> カ
    {"kana and mark that join", "\xca\xdf", "\x83\x70", "\xca\xdf"},              // ﾊﾟ -> パ
    {"kana and mark that stay two", "\xdc\xde", "\x83\x8f\x81\x4a", "\xdc\xde"},  // ﾜﾞ -> ワ゛
};

// What surrounds a piece: double-byte text that stays, or digits that only toFullWidth changes.
const Piece kFillers[] = {
    {"kanji", "\x93\x8c", "\x93\x8c", "\x93\x8c"},  // 東
    {"digit", "7", "\x82\x56", "7"},                // ７
};

std::string repeated(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

TEST(WidthTables, ConvertsEachCharacterAlikeAtEveryOffset) {
  for (const Piece& filler : kFillers) {
    for (const Piece& piece : kPieces) {
      for (int before = 0; before <= 20; ++before) {
        for (int after = 0; after <= 20; ++after) {
          SCOPED_TRACE(testing::Message() << piece.name << " after " << before << " and before "
                                          << after << " of " << filler.name);
          const auto around = [&](const std::string Piece::*form) {
            return repeated(filler.*form, before) + piece.*form + repeated(filler.*form, after);
          };
          EXPECT_EQ(hex(around(&Piece::full)), hex(full(around(&Piece::source))));
          EXPECT_EQ(hex(around(&Piece::half)), hex(half(around(&Piece::source))));
        }
      }
    }
    // A lead byte that ends the text has no trail byte, wherever the text's last window starts.
    for (int before = 0; before <= 40; ++before) {
      SCOPED_TRACE(testing::Message() << "lead byte alone after " << before << " of "
                                      << filler.name);
      const std::string source = repeated(filler.source, before) + "\x82";
      EXPECT_EQ(hex(repeated(filler.full, before) + "\x82"), hex(full(source)));
      EXPECT_EQ(hex(repeated(filler.half, before) + "\x82"), hex(half(source)));
    }
  }
}

// The rest compares the tables with what glibc's code page 932 converter and Unicode's width forms
// say. glibc's CP932 reads 0x815F, 0x8160 and 0x817C as U+FF3C, U+FF5E and U+FF0D, as our tables
// do (its SHIFT_JIS reads the last two as U+301C and U+2212), and writes U+FF02 and U+FF07 as
// 0xFA57 and 0xFA56, so no row needs to be left out; the cases above pin those rows anyway.

// The full-width forms of U+FF61..U+FF9F in that order (Unicode's <narrow> mappings), with the
// spacing sound marks U+309B and U+309C, which code page 932 has in place of the combining ones.
constexpr std::u32string_view kFullOfHalfWidth =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    U"マミムメモヤユヨラリルレロワン゛゜";
static_assert(kFullOfHalfWidth.size() == 0xFF9F - 0xFF61 + 1);
constexpr char32_t kFirstHalfWidth = 0xFF61;
constexpr char32_t kHalfVoicedMark = 0xFF9E;
constexpr char32_t kHalfSemiVoicedMark = 0xFF9F;

// Unicode's canonical compositions of a katakana with the voiced or the semi-voiced mark.
constexpr std::u32string_view kVoicedBases = U"ウカキクケコサシスセソタチツテトハヒフヘホワヲ";
constexpr std::u32string_view kVoiced = U"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボヷヺ";
constexpr std::u32string_view kSemiVoicedBases = U"ハヒフヘホ";
constexpr std::u32string_view kSemiVoiced = U"パピプペポ";
static_assert(kVoicedBases.size() == kVoiced.size());
static_assert(kSemiVoicedBases.size() == kSemiVoiced.size());

// One glibc conversion descriptor; a conversion that meets a character it cannot map fails.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Iconv() {
    if (isOpen()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool isOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> convert(std::string input) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a failure may have left it mid-character
    std::string output(4 * input.size() + 8, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
  }

 private:
  iconv_t handle_;
};

std::string utf32(std::u32string_view text) {
  std::string bytes;
  for (char32_t c : text) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((c >> shift) & 0xFF);
  }
  return bytes;
}

std::u32string fromUtf32(const std::string& bytes) {
  std::u32string text;
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    char32_t c = 0;
    for (std::size_t k = 0; k < 4; ++k) c = c << 8 | static_cast<unsigned char>(bytes[i + k]);
    text += c;
  }
  return text;
}

// The half-width katakana or sign that Unicode pairs with c, when there is one.
std::optional<char32_t> halfWidthOf(char32_t c) {
  const std::size_t index = kFullOfHalfWidth.find(c);
  if (index == std::u32string_view::npos) return std::nullopt;
  return static_cast<char32_t>(kFirstHalfWidth + index);
}

class AgainstIconv : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(decoder_.isOpen() && encoder_.isOpen()) << "glibc has no CP932 converter";
  }

  std::optional<std::u32string> decode(const std::string& bytes) {
    const std::optional<std::string> text = decoder_.convert(bytes);
    if (!text) return std::nullopt;
    return fromUtf32(*text);
  }

  std::string encode(std::u32string_view text) {
    const std::optional<std::string> bytes = encoder_.convert(utf32(text));
    EXPECT_TRUE(bytes.has_value()) << "glibc cannot write " << hex(utf32(text)) << " in CP932";
    return bytes.value_or("");
  }

  bool canEncode(char32_t c) { return encoder_.convert(utf32(std::u32string(1, c))).has_value(); }

 private:
  Iconv decoder_{"UTF-32BE", "CP932"};
  Iconv encoder_{"CP932", "UTF-32BE"};
};

// Unicode's full-width form of one single-byte character, or the character itself.
char32_t fullWidthOf(char32_t c) {
  if (c == U' ') return 0x3000;
  if (c >= 0x21 && c <= 0x7E) return c + 0xFEE0;
  if (c >= kFirstHalfWidth && c < kFirstHalfWidth + kFullOfHalfWidth.size()) {
    return kFullOfHalfWidth[c - kFirstHalfWidth];
  }
  return c;
}

TEST_F(AgainstIconv, FullWidthOfEverySingleByte) {
  for (int b = 0x01; b <= 0xFF; ++b) {
    const std::string source(1, static_cast<char>(b));
    const std::optional<std::u32string> text = decode(source);
    // What glibc cannot read (a lead byte alone, 0x80, 0xA0, 0xFD-0xFF) stays as it is.
    const std::string expected = text ? encode(std::u32string(1, fullWidthOf((*text)[0]))) : source;
    EXPECT_EQ(hex(expected), hex(full(source))) << "source " << hex(source);
  }
}

TEST_F(AgainstIconv, FullWidthOfEveryHalfWidthByteBeforeASoundMark) {
  for (int b = kFirstHalfWidthKana; b <= kLastHalfWidthKana; ++b) {
    for (int mark = kVoicedSoundMark; mark <= kSemiVoicedSoundMark; ++mark) {
      const std::string source{static_cast<char>(b), static_cast<char>(mark)};
      const std::optional<std::u32string> text = decode(source);
      ASSERT_TRUE(text.has_value() && text->size() == 2) << hex(source);
      const char32_t base = fullWidthOf((*text)[0]);
      const std::u32string_view bases = mark == kVoicedSoundMark ? kVoicedBases : kSemiVoicedBases;
      const std::u32string_view composed = mark == kVoicedSoundMark ? kVoiced : kSemiVoiced;
      const std::size_t index = bases.find(base);
      // ヷ and ヺ exist in Unicode but not in code page 932: such a pair stays two characters.
      const bool combines = index != std::u32string_view::npos && canEncode(composed[index]);
      const std::u32string expected =
          combines ? std::u32string(1, composed[index])
                   : std::u32string{base, fullWidthOf((*text)[1])};
      EXPECT_EQ(hex(encode(expected)), hex(full(source))) << "source " << hex(source);
    }
  }
}

// Unicode's half-width form of one double-byte character (hiragana through their katakana), or
// nothing when it has none.
std::optional<std::u32string> halfWidthFormOf(char32_t c) {
  if (c == 0x3000) return U" ";
  if (c >= 0xFF01 && c <= 0xFF5E) return std::u32string(1, c - 0xFEE0);
  if (const std::optional<char32_t> h = halfWidthOf(c)) return std::u32string(1, *h);
  if (const std::size_t i = kVoiced.find(c); i != std::u32string_view::npos) {
    if (const std::optional<char32_t> h = halfWidthOf(kVoicedBases[i])) {
      return std::u32string{*h, kHalfVoicedMark};
    }
  }
  if (const std::size_t i = kSemiVoiced.find(c); i != std::u32string_view::npos) {
    if (const std::optional<char32_t> h = halfWidthOf(kSemiVoicedBases[i])) {
      return std::u32string{*h, kHalfSemiVoicedMark};
    }
  }
  return std::nullopt;
}

TEST_F(AgainstIconv, HalfWidthOfEveryDoubleByteCode) {
  constexpr char32_t kHiraganaToKatakana = 0x30A1 - 0x3041;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x01; trail <= 0xFF; ++trail) {
      const std::string source{static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<std::u32string> text = decode(source);
      std::string expected = source;  // what glibc cannot read stays as it is
      if (text && text->size() == 1) {
        char32_t c = (*text)[0];
        const bool hiragana = c >= 0x3041 && c <= 0x3093;
        if (hiragana) c += kHiraganaToKatakana;
        if (const std::optional<std::u32string> form = halfWidthFormOf(c)) {
          expected = encode(*form);
        } else if (hiragana) {
          expected = encode(std::u32string(1, c));
        }
      }
      EXPECT_EQ(hex(expected), hex(half(source))) << "source " << hex(source);
    }
  }
}

}  // namespace
}  // namespace tavrenso
