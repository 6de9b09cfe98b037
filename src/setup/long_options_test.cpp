// The one reading of --long options that every program of the family shares.

#include "setup/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrenso {
namespace {

// Checks the table reader, the names of the input encodings and the conversion of command text to
// code page 932, each by running rows of cases. Option numbers in the expected strings are
// positions in this table, 0 for --flag and 1 for --count, so a new row belongs at the end.
constexpr LongOption kTable[] = {{"--flag"}, {"--count", true}};

// Each word read, as "other:W", "option:ROW=VALUE" ("option:ROW" without a value) or "unknown:W".
std::vector<std::string> readAll(const std::vector<std::string>& words) {
  std::vector<std::string> shown;
  // The entries point into words, which the caller holds until the strings here are built.
  for (const OptionWord& word : readLongOptions(words, kTable)) {
    switch (word.kind) {
      case OptionWord::Kind::Other: shown.push_back("other:" + *word.word); break;
      case OptionWord::Kind::Unknown: shown.push_back("unknown:" + *word.word); break;
      case OptionWord::Kind::Option:
        // hasValue decides about the "=", not the value's length: "--count=" shows as "option:1="
        // and a last "--count" as "option:1".
        shown.push_back("option:" + std::to_string(word.option) +
                        (word.hasValue ? "=" + std::string(word.value) : std::string()));
        break;
    }
  }
  return shown;
}

struct ReadCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<std::string> read;
};
// In the third case --count at index 0 takes index 1 as its value and the reading goes on at "x",
// so --flag gives no entry of its own.
const ReadCase kReadCases[] = {
    {"other words stay in their order", {"-q", "-", "", "name"}, {"other:-q", "other:-", "other:", "other:name"}},
    {"a flag names its row exactly", {"--flag", "--flag=1", "--flagx", "--FLAG"},
     {"option:0", "unknown:--flag=1", "unknown:--flagx", "unknown:--FLAG"}},
    {"a value as the next word, whatever it is", {"--count", "--flag", "x"}, {"option:1=--flag", "other:x"}},
    {"a value after =", {"--count=3", "--count=", "--count=a=b"}, {"option:1=3", "option:1=", "option:1=a=b"}},
    {"a value row as the last word has none", {"in", "--count"}, {"other:in", "option:1"}},
    {"-- alone is unknown", {"--", "--=1"}, {"unknown:--", "unknown:--=1"}},
};

TEST(LongOptions, ReadsEachWordByTheTable) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read, readAll(c.words));
  }
}

TEST(LongOptions, ReadsTheInputEncodingInAnyLetterCase) {
  for (const char* value : {"utf-8", "UTF-8", "utf8", "Utf8"}) {
    // Starts as the opposite of what is expected, so a reader that returns true without setting it
    // fails.
    bool utf8 = false;
    EXPECT_TRUE(readInputEncoding(value, utf8) && utf8) << value;
  }
  for (const char* value : {"sjis", "SJIS", "cp932", "CP932", "shift_jis", "Shift_JIS"}) {
    bool utf8 = true;
    EXPECT_TRUE(readInputEncoding(value, utf8) && !utf8) << value;
  }
  // Near misses: another separator, a trailing space, or one character too many. The whole value
  // has to match.
  for (const char* value : {"", "utf_8", "utf-16", "shift-jis", "latin1", "utf-8 ", "cp9320"}) {
    bool utf8 = false;
    EXPECT_FALSE(readInputEncoding(value, utf8)) << value;
  }
}

// A command line's TEXT in code page 932 under either reading of the system's text, and what
// --replace takes of it: one character that stands in a field as itself. Where a UTF-8 word is
// refused, cp932 is not set (the "-" stays).
struct CommandTextCase {
  const char* name;
  std::string word;
  bool utf8;
  const char* cp932;  // nullptr: refused
  bool replacement;
};
// The byte order mark's literal is in two parts because a hex escape takes every hex digit that
// follows, and "a" is one. The same bytes 81 AC appear under both readings: refused as UTF-8, kept
// as they stand in code page 932.
const CommandTextCase kCommandTextCases[] = {
    {"ASCII as it stands", "?", true, "?", true},
    {"ASCII, either reading", "?", false, "?", true},
    {"empty", "", true, "", false},
    {"UTF-8 kanji and a neighbour (U+301C)", "\xE6\x9D\xB1\xE3\x80\x9C", true, "\x93\x8C\x81\x60", false},
    {"one UTF-8 character", "\xE3\x80\x93", true, "\x81\xAC", true},                   // 〓
    {"half-width katakana", "\xEF\xBD\xB1", true, "\xB1", true},                         // ｱ
    {"a character without a code", "\xF0\x9F\x98\x80", true, nullptr, false},
    {"a byte order mark", "\xEF\xBB\xBF" "a", true, nullptr, false},
    {"bytes that are no UTF-8", "\x81\xAC", true, nullptr, false},
    {"a sequence cut short", "\xE3\x80", true, nullptr, false},
    {"code page 932 bytes as they stand", "\x81\xAC", false, "\x81\xAC", true},
    {"two characters", "\x81\xAC\x81\xAC", false, "\x81\xAC\x81\xAC", false},
    {"a lone lead byte", "\x81", false, "\x81", false},
    {"a pair that is no character", "\x85\x40", false, "\x85\x40", false},
    {"a byte that is no character", "\xA0", false, "\xA0", false},
    {"a control character", "\t", false, "\t", false},
    {"DEL", "\x7F", false, "\x7F", false},
    {"a comma", ",", false, ",", false},
    {"a double quote", "\"", false, "\"", false},
    {"a space", " ", false, " ", true},
};

TEST(LongOptions, ReadsCommandTextInTheSystemsEncoding) {
  for (const CommandTextCase& c : kCommandTextCases) {
    // A mark that no case expects as its result, so a refused word that still wrote to cp932 would
    // show.
    std::string cp932 = "-";
    const bool read = commandTextAsCp932(c.word, c.utf8, cp932);
    EXPECT_EQ(c.cp932 != nullptr, read) << c.name;
    EXPECT_EQ(c.cp932 != nullptr ? c.cp932 : "-", cp932) << c.name;
    // A refused word leaves no text to judge, so the replacement column of those rows is not
    // compared.
    if (read) {
      EXPECT_EQ(c.replacement, isReplacementCharacter(cp932)) << c.name;
    }
  }
}

}  // namespace
}  // namespace tavrenso
