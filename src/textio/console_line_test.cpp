// The console line: the message's text and its names must arrive as the same characters the
// Shift-JIS bytes stand for, whatever code page the names came in.

#include "textio/console_line.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "textio/messages.h"

namespace tavrenso {
namespace {

// Decodes with glibc's iconv: an independent conversion to compare ours with.
std::u16string decodeWith(const char* codePage, std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-16LE", codePage);
  EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd);
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(static_cast<std::size_t>(-1), iconv(cd, &in, &inLeft, &dst, &outLeft)) << codePage;
  iconv_close(cd);
  std::u16string text;
  for (std::size_t i = 0; i + 1 < out.size() - outLeft; i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(out[i]) | static_cast<unsigned char>(out[i + 1]) << 8);
  }
  return text;
}

// Names as a Japanese Windows hands them over: in code page 932.
std::u16string cp932Name(std::string_view bytes) { return decodeWith("CP932", bytes); }

std::u16string utf8Name(std::string_view bytes) {
  std::u16string name;
  appendUtf8AsUtf16(name, bytes);
  return name;
}

// Code units as "30d5 30a1", so that a failed comparison shows every one.
std::string units(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    char piece[6];
    std::snprintf(piece, sizeof piece, out.empty() ? "%04x" : " %04x", static_cast<unsigned>(c));
    out += piece;
  }
  return out;
}

// The message as the Shift-JIS form writes it, read back as code page 932 text.
std::u16string shiftJisFormRead(const Message& message, std::initializer_list<FormatArg> args) {
  std::string bytes;
  TextWriter writer;
  writer.openMemory(&bytes, 0);
  writer.writeMessage(message, args);
  return decodeWith("CP932", bytes);
}

// Every kind of placeholder, with a Japanese name in code page 932 (売上.csv).
TEST(ConsoleLine, SaysWhatTheShiftJisBytesSay) {
  const char* const name = "\x94\x84\x8f\xe3.csv";  // 売上.csv
  EXPECT_EQ(units(shiftJisFormRead(msg::kInputNotFound, {name})),
            units(consoleLine(msg::kInputNotFound.utf8, {name}, cp932Name)));
  EXPECT_EQ(units(shiftJisFormRead(msg::kFieldTooLongAtEnd, {12, 3, 1024})),
            units(consoleLine(msg::kFieldTooLongAtEnd.utf8, {12, 3, 1024}, cp932Name)));
  EXPECT_EQ(units(shiftJisFormRead(msg::kFullWidthNotice, {7, 256})),
            units(consoleLine(msg::kFullWidthNotice.utf8, {7, 256}, cp932Name)));
  EXPECT_EQ(units(shiftJisFormRead(msg::kUsage, {})), units(consoleLine(msg::kUsage.utf8, {}, cp932Name)));
}

struct LineCase {
  const char* name;
  const char* format;
  std::initializer_list<FormatArg> args;
  std::u16string expected;
};

TEST(ConsoleLine, FillsPlaceholdersAndEndsLinesInCrLf) {
  const LineCase cases[] = {
      {"text, a CP932 name, text", "\xe5\x90\x8d(%s)\xe3\x80\x82\n", {"\x83\x5c.txt"}, u"名(ソ.txt)。\r\n"},
      {"numbers, the most negative too", "%d/%d/%d", {0, -42, INT64_MIN}, u"0/-42/-9223372036854775808"},
      {"%% and a lone % are percent signs", "100%% %x %", {}, u"100% %x %"},
      {"a missing argument writes nothing", "(%s)(%d)", {}, u"()()"},
      {"an LF inside a name is a line end too", "%s\n", {"a\nb"}, u"a\r\nb\r\n"},
      {"outside the BMP: a surrogate pair", "\xf0\xa0\xae\x9f", {}, u"\U00020B9F"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(units(c.expected), units(consoleLine(c.format, c.args, cp932Name))) << c.name;
  }
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

TEST(ConsoleLine, ReadsUtf8AsTheStandardDoes) {
  const Utf8Case cases[] = {
      {"one to four bytes", "a\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80", u"aéあ\U0001F600"},
      {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"a Shift-JIS name is no UTF-8", "\x83\x5c", u"\uFFFD\\"},
      {"a sequence cut short is one replacement", "\xe3\x81z", u"\uFFFDz"},
      {"cut short at the end", "\xf0\x9f\x98", u"\uFFFD"},
      {"an overlong form", "\xc0\xaf\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"an encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a byte that is never UTF-8", "\xff" "ok", u"\uFFFDok"},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(units(c.expected), units(utf8Name(c.bytes))) << c.name;
  }
}

TEST(ConsoleLine, WritesUtf16BackAsUtf8) {
  EXPECT_EQ("a\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80", utf16AsUtf8(u"aéあ\U0001F600"));
  const char16_t loneSurrogates[] = {0xD800, u'x', 0xDC00, 0};
  EXPECT_EQ("\xef\xbf\xbdx\xef\xbf\xbd", utf16AsUtf8(loneSurrogates));
}

}  // namespace
}  // namespace tavrenso
