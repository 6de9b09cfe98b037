// The one reading of --long options that every program of the family shares.

#include "setup/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrenso {
namespace {

// The order counts: the expected strings below name "--flag" as row 0 and "--count" as row 1.
constexpr LongOption kTable[] = {{"--flag"}, {"--count", true}};

// Each word read, as "other:W", "option:ROW=VALUE" ("option:ROW" without a value) or "unknown:W".
std::vector<std::string> readAll(const std::vector<std::string>& words) {
  // Holds copies of the text, because the entries only point into words.
  std::vector<std::string> shown;
  for (const OptionWord& word : readLongOptions(words, kTable)) {
    switch (word.kind) {
      case OptionWord::Kind::Other: shown.push_back("other:" + *word.word); break;
      case OptionWord::Kind::Unknown: shown.push_back("unknown:" + *word.word); break;
      case OptionWord::Kind::Option:
        // The "=" is written whenever hasValue is set, so an empty value shows as "option:1=" and
        // a missing one as "option:1".
        shown.push_back("option:" + std::to_string(word.option) +
                        (word.hasValue ? "=" + std::string(word.value) : std::string()));
        break;
    }
  }
  return shown;
}

// Holds the words as given and the strings readAll must make of them, which can be fewer when an
// option takes the next word.
struct ReadCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<std::string> read;
};
// With "--count", "--flag", "x", the first word takes the second as its value although that names
// a row itself, so "--flag" has no entry and reading goes on at "x".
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
    // Starts at the opposite of the expected result, so a call that returned true without setting
    // it would fail. The next loop starts from true for the same reason.
    bool utf8 = false;
    EXPECT_TRUE(readInputEncoding(value, utf8) && utf8) << value;
  }
  for (const char* value : {"sjis", "SJIS", "cp932", "CP932", "shift_jis", "Shift_JIS"}) {
    bool utf8 = true;
    EXPECT_TRUE(readInputEncoding(value, utf8) && !utf8) << value;
  }
  // Near misses: "utf-8 " and "cp9320" are one character too long, while "shift-jis" has the right
  // length but the wrong separator.
  for (const char* value : {"", "utf_8", "utf-16", "shift-jis", "latin1", "utf-8 ", "cp9320"}) {
    bool utf8 = false;
    EXPECT_FALSE(readInputEncoding(value, utf8)) << value;
  }
}

}  // namespace
}  // namespace tavrenso
