// Splitting of a one-string command line into words.

#include "setup/command_words.h"

#include <gtest/gtest.h>

#include "codepage/sjis.h"

namespace tavrenso {
namespace {

// Stands in for a single-byte code page: with it splitCommandLine takes no pair of bytes whole, so
// a byte such as 0x83 is an ordinary character and the byte after it is examined on its own.
bool noLeadBytes(unsigned char) { return false; }

using Words = std::vector<std::string>;

// The line is a std::string built from a literal, so a row's text would end at its first NUL. The
// words are what the splitter must return in full, empty ones included.
struct SplitCase {
  const char* name;
  std::string line;
  Words words;
};

// In the row for a doubled backslash before a quote, the first backslash is followed by another
// and kept, the second pairs with the quote into a literal one, and the stretch stays open, so the
// blank and b join the word. One literal is broken in two after \x5c because a hex escape takes in
// every hex digit that follows, and the a of "a b" is one.
const SplitCase kSplitCases[] = {
    // separators
    {"empty line", "", {}},
    {"blanks only", " \t  ", {}},
    {"spaces and TABs in runs", " -f\t def  \t in out ", {"-f", "def", "in", "out"}},
    // quoted stretches
    {"quotes hold blanks", "\"my defs.txt\" in", {"my defs.txt", "in"}},
    {"a stretch joins the text around it", "a\"b c\"d e", {"ab cd", "e"}},
    {"two stretches in one word", "\"a b\"\"c d\"", {"a bc d"}},
    {"an unclosed stretch runs to the end", "in \"out file\t x", {"in", "out file\t x"}},
    {"quotes alone make an empty word", "-f \"\" in", {"-f", "", "in"}},
    {"two empty words", "\"\" \"\"", {"", ""}},
    {"empty quotes inside a word vanish", "a\"\"b", {"ab"}},
    {"a lone quote at the end", "in \"", {"in", ""}},
    // backslashes
    {"backslash quote outside a stretch", "a\\\"b", {"a\"b"}},
    {"backslash quote opens no stretch", "\\\"a b", {"\"a", "b"}},
    {"backslash quote inside a stretch", "\"a\\\" b\" c", {"a\" b", "c"}},
    {"backslash quote closes no stretch", "\"a\\\"\" b", {"a\"", "b"}},
    {"a path keeps its backslashes", "C:\\data\\in.txt", {"C:\\data\\in.txt"}},
    {"a doubled backslash stays doubled", "a\\\\b", {"a\\\\b"}},
    {"a doubled backslash before a quote", "\"a\\\\\" b", {"a\\\" b"}},
    {"a trailing backslash stays", "dir\\ x", {"dir\\", "x"}},
    {"a backslash at the end", "dir\\", {"dir\\"}},
    // wildcards
    {"wildcards stay as they are", "*.csv in?.txt", {"*.csv", "in?.txt"}},
    // double-byte characters: the second byte of \x83\x5c (ソ) and \x95\x5c (表) is a
    // backslash; \x82\xa0 \x81\x40 \x82\xa2 is あ, a full-width space, い
    {"ソ before a quote is no backslash quote", "\"\x83\x5c\" b", {"\x83\x5c", "b"}},
    {"表 before a quote closes the stretch", "\"\x95\x5c\"x\" y\" z", {"\x95\x5cx y", "z"}},
    {"ソ before a quote outside a stretch", "\x83\x5c\"a b\"", {"\x83\x5c" "a b"}},
    {"表 then backslash quote", "\x95\x5c\\\"", {"\x95\x5c\""}},
    {"a double-byte space is no separator", "\x82\xa0\x81\x40\x82\xa2 x",
     {"\x82\xa0\x81\x40\x82\xa2", "x"}},
    {"half-width katakana are single bytes", "\xb1\x5c\"a b\"", {"\xb1\"a", "b"}},
    {"a lead byte at the very end", "a \x83", {"a", "\x83"}},
};

// Comparing whole vectors checks number and order as well as text, so a lost empty word fails its
// row. A failed EXPECT_EQ does not stop the loop, and the trace says which row it was.
TEST(CommandWords, SplitsEachCaseExactly) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.words, splitCommandLine(c.line, isLeadByte));
  }
}

// The bytes are 83 5C 22 20 62. Here 83 stands alone, 5C 22 becomes a literal quote and the blank
// separates. With 83 as a lead byte, 83 5C would go as a pair and the quote would open a stretch
// holding the blank and b, giving one word.
TEST(CommandWords, SingleByteCodePageTakesTrailBackslashes) {
  // Without a double-byte code page, 0x5C is a backslash wherever it stands.
  EXPECT_EQ((Words{"\x83\"", "b"}), splitCommandLine("\x83\\\" b", noLeadBytes));
}

// The rest begins with the blank that ended the name, since afterProgramName stops on it without
// stepping over it. It is empty when the name reaches the end of the line.
struct ProgramNameCase {
  const char* name;
  std::string line;
  std::string rest;
};

// In the backslash quote row the second quote closes the stretch, so the next blank ends the name.
// Read as an escape, it would leave the stretch open to the end and the rest empty.
const ProgramNameCase kProgramNameCases[] = {
    {"plain name", "tavrenso.exe -f def in out", " -f def in out"},
    {"name alone", "tavrenso.exe", ""},
    {"quoted path with a space", "\"C:\\Program Files\\tavrenso.exe\" -f d", " -f d"},
    {"quoted name alone", "\"tavrenso.exe\"", ""},
    {"quotes around part of the path", "\"C:\\my tools\"\\tavrenso.exe in", " in"},
    {"TAB ends the name", "tavrenso\tin", "\tin"},
    {"backslash quote is no escape in the name", "\"C:\\x\\\" in", " in"},
    {"the rest keeps its quotes", "t \"a b\"", " \"a b\""},
};

TEST(CommandWords, SkipsTheProgramName) {
  for (const ProgramNameCase& c : kProgramNameCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rest, afterProgramName(c.line));
  }
}

// Chains the two functions as a Windows start would: the blank left before -fq starts no word, so
// no empty one appears in front.
TEST(CommandWords, WholeWindowsLineGivesTheWordsAfterTheName) {
  // Kept in a named string because afterProgramName returns a view into it, which the splitter
  // then reads.
  const std::string line = "\"C:\\tools\\tavrenso.exe\" -fq \"\x95\x5c.txt\" in\\\"1 \"out put\"";
  EXPECT_EQ((Words{"-fq", "\x95\x5c.txt", "in\"1", "out put"}),
            splitCommandLine(afterProgramName(line), isLeadByte));
}

}  // namespace
}  // namespace tavrenso
