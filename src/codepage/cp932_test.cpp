// Unit tests of the code page 932 tables: every lead and trail byte pair against glibc's iconv,
// which knows code page 932 independently of Python's codec, then the walks over the tables.

#include "codepage/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "textio/test_support.h"

namespace tavrenso {
namespace {

// One character of code page 932 read by glibc: its code point, or nothing.
class GlibcCp932 {
 public:
  GlibcCp932() : handle_(iconv_open("UTF-32BE", "CP932")) {}
  ~GlibcCp932() {
    if (isOpen()) iconv_close(handle_);
  }
  GlibcCp932(const GlibcCp932&) = delete;
  GlibcCp932& operator=(const GlibcCp932&) = delete;
  bool isOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<char32_t> read(std::string bytes) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char out[8] = {};
    char* in = bytes.data();
    char* to = out;
    std::size_t inLeft = bytes.size();
    std::size_t outLeft = sizeof out;
    if (iconv(handle_, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outLeft != 4) {
      return std::nullopt;
    }
    char32_t c = 0;
    for (int k = 0; k < 4; ++k) c = c << 8 | static_cast<unsigned char>(out[k]);
    return c;
  }

 private:
  iconv_t handle_;
};

char32_t ours(const std::string& bytes, std::size_t expectedSize) {
  char32_t c = 0;
  const std::size_t size =
      decodeCp932(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), c);
  EXPECT_EQ(expectedSize, size) << hex(bytes);
  return c;
}

TEST(Cp932, EveryPairReadsAsGlibcReadsIt) {
  GlibcCp932 glibc;
  ASSERT_TRUE(glibc.isOpen()) << "glibc has no CP932 converter";
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<char32_t> expected = glibc.read(pair);
      const char32_t got = ours(pair, 2);
      EXPECT_EQ(expected.value_or(kReplacementCharacter), got) << "code " << std::hex << (lead << 8 | trail);
      if (expected) ++characters;
    }
  }
  EXPECT_GT(characters, 7000);
}

TEST(Cp932, EverySingleByteReadsAsGlibcReadsIt) {
  GlibcCp932 glibc;
  ASSERT_TRUE(glibc.isOpen());
  for (int b = 0; b < 0x100; ++b) {
    if (isLeadByte(static_cast<unsigned char>(b))) continue;
    const std::string byte(1, static_cast<char>(b));
    const char32_t got = ours(byte, 1);
    if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      EXPECT_EQ(kReplacementCharacter, got) << "byte " << std::hex << b << " is no Shift-JIS character";
    } else {
      EXPECT_EQ(glibc.read(byte).value_or(kReplacementCharacter), got) << "byte " << std::hex << b;
    }
  }
}

// The byte classes of sjis.h, which every walk over the text trusts, against glibc: a lead byte
// is no character alone, a single-byte character is one, and the few other bytes are none
// (what glibc makes of 0x80, 0xA0 and 0xFD-0xFF is its own); a trail byte is one that completes
// a character after some lead byte, and no other byte does.
TEST(Cp932, ByteClassesAgreeWithGlibc) {
  GlibcCp932 glibc;
  ASSERT_TRUE(glibc.isOpen());
  int leads = 0, singles = 0, trails = 0;
  for (int b = 0; b < 0x100; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    SCOPED_TRACE(b);
    EXPECT_FALSE(isLeadByte(byte) && isSingleByteCharacter(byte));
    if (isLeadByte(byte)) {
      EXPECT_FALSE(glibc.read(std::string(1, static_cast<char>(b))));
      ++leads;
    } else if (isSingleByteCharacter(byte)) {
      EXPECT_TRUE(glibc.read(std::string(1, static_cast<char>(b))));
      ++singles;
    } else {
      EXPECT_TRUE(b == 0x80 || b == 0xA0 || b >= 0xFD);
    }
    EXPECT_EQ(isHalfWidthKana(byte), b >= 0xA1 && b <= 0xDF);
    bool completes = false;
    for (int lead = 0x81; lead <= 0xFC && !completes; ++lead) {
      if (isLeadByte(static_cast<unsigned char>(lead))) {
        completes = glibc.read({static_cast<char>(lead), static_cast<char>(b)}).has_value();
      }
    }
    EXPECT_EQ(isTrailByte(byte), completes);
    trails += isTrailByte(byte) ? 1 : 0;
  }
  EXPECT_EQ(60, leads);
  EXPECT_EQ(60, static_cast<int>(kLeadBytes));
  EXPECT_EQ(128 + 63, singles);
  EXPECT_EQ(188, trails);
}

TEST(Cp932, WritesEveryCharacterItReads) {
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string text = cp932ToUtf8(reinterpret_cast<const unsigned char*>(pair.data()), 2);
      if (text == "\xef\xbf\xbd") continue;  // U+FFFD: no character
      const std::string back = utf8ToCp932(text);
      // A character with several codes comes back as the one Windows writes, which reads the same.
      EXPECT_EQ(text, cp932ToUtf8(reinterpret_cast<const unsigned char*>(back.data()), back.size())) << hex(pair);
      ASSERT_EQ(2U, back.size()) << hex(pair);
      EXPECT_FALSE(back[0] == '\xed' || back[0] == '\xee') << hex(pair) << " written in the rows never written";
    }
  }
}

struct TextCase {
  const char* name;
  std::string cp932;
  std::string utf8;
};

const TextCase kTextCases[] = {
    {"ASCII and half-width katakana", "A1 \xb1\xdf", "A1 \xef\xbd\xb1\xef\xbe\x9f"},               // A1 ｱﾟ
    {"kanji and the full-width space", "\x93\x8c\x81\x40", "\xe6\x9d\xb1\xe3\x80\x80"},             // 東　
    {"the wave dash of Windows", "\x81\x60", "\xef\xbd\x9e"},                                       // ～
    {"a lead byte at the end", "A\x82", "A\xef\xbf\xbd"},                                           // A�
    {"a lead byte before a byte that is no trail", "\x82 ", "\xef\xbf\xbd "},                       // � and space
    {"a pair without a character takes both bytes", "\x85\x40" "A", "\xef\xbf\xbd" "A"},            // �A
    {"bytes that are no character", "\x80\xa0\xfd", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},        // ���
    {"a user-defined character", "\xf0\x40", "\xee\x80\x80"},                                       // U+E000
};

TEST(Cp932, ShowsTextInUtf8) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hex(c.utf8), hex(cp932ToUtf8(reinterpret_cast<const unsigned char*>(c.cp932.data()), c.cp932.size())));
  }
}

TEST(Cp932, WritesUtf8TextInCodePage932) {
  EXPECT_EQ(hex("\x8d\x80\x96\xda"), hex(utf8ToCp932("\xe9\xa0\x85\xe7\x9b\xae")));  // 項目
  EXPECT_EQ(hex("\xfa\x57"), hex(utf8ToCp932("\xef\xbc\x82")));  // ＂ as Windows writes it
  EXPECT_EQ(hex("a?b"), hex(utf8ToCp932("a\xf0\x9f\x98\x80" "b")));  // no code: the stand-in
  EXPECT_EQ(hex("\xb1"), hex(utf8ToCp932("\xef\xbd\xb1")));  // ｱ is one byte
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid, nonAscii;
};

const Utf8Case kUtf8Cases[] = {
    {"ASCII alone", "abc", true, false},
    {"kana", "\xe3\x81\x82", true, true},                    // あ
    {"a four-byte character", "\xf0\x9f\x98\x80", true, true},
    {"the byte order mark", "\xef\xbb\xbf" "a", true, true},
    {"Shift-JIS kanji", "\x93\x8c\x8b\x9e", false, true},     // 東京 in code page 932
    {"an overlong slash", "\xc0\xaf", false, true},
    {"a surrogate", "\xed\xa0\x80", false, true},
    {"past U+10FFFF", "\xf4\x90\x80\x80", false, true},
    {"cut short", "\xe3\x81", false, true},
};

TEST(Cp932, TellsUtf8FromOtherBytes) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    bool nonAscii = false;
    EXPECT_EQ(c.valid, isUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), nonAscii));
    if (c.valid) {
      EXPECT_EQ(c.nonAscii, nonAscii);
    }
  }
}

}  // namespace
}  // namespace tavrenso
