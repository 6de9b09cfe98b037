// tavrenso-back's long options, taken out before tavrenso's word rules read the rest.

#include "back/back_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrenso {
namespace {

using Ask = BackCommand::Ask;
// Short names keep the rows narrow. A row that gives utf8 must also spell out the record end
// before it, even the default kCrLf, because values are matched by position.
constexpr RecordEnd kCrLf = RecordEnd::CrLf, kLf = RecordEnd::Lf, kNone = RecordEnd::None;

// Rows fill the members in declaration order, so a new member belongs at the end, with a default;
// elsewhere it would shift the values of existing rows.
struct CommandCase {
  const char* name;
  std::vector<std::string> words;
  Ask ask;
  // Reading stops at the word that decides Help, Version or Usage, so only earlier words are here:
  // "-f def --help in" leaves "-f", "def".
  std::vector<std::string> left;  // the words for tavrenso's rules
  // From here on, a row that leaves a value out still checks it, against the default.
  bool keepPads = false;
  RecordEnd recordEnd = RecordEnd::CrLf;
  // The mark stays true in the refused --bom row: it is weighed against the encoding only after
  // the last word, which also lets --bom come before --to=UTF8.
  bool utf8 = false, byteOrderMark = false;
};
// An option that takes a value uses up the next word: in "--to --help" the encoding is "--help",
// which is unknown, so the answer is Usage and not Help.
const CommandCase kCommandCases[] = {
    {"no long option", {"-q", "-f", "def", "in", "out"}, Ask::Run, {"-q", "-f", "def", "in", "out"}},
    {"long options anywhere", {"--lf", "-f", "def", "in", "--keep-pads", "out"}, Ask::Run, {"-f", "def", "in", "out"},
     true, kLf},
    {"--help asks for help alone", {"-f", "def", "--help", "in"}, Ask::Help, {"-f", "def"}},
    {"--version asks for the version", {"--version", "--help"}, Ask::Version, {}},
    {"an unknown long option asks for the usage", {"--lf", "--quote", "--help"}, Ask::Usage, {}, false, kLf},
    {"-- alone is an unknown long option", {"-f", "def", "--", "in", "out"}, Ask::Usage, {"-f", "def"}},
    {"long options are case-sensitive", {"--LF"}, Ask::Usage, {}},
    {"- alone is left to tavrenso's rules", {"-", "-f", "def"}, Ask::Run, {"-", "-f", "def"}},
    {"-u and -p are left to tavrenso's rules", {"-tU", "-p", "-qf", "def"}, Ask::Run, {"-tU", "-p", "-qf", "def"}},
    {"--to utf-8", {"--to", "utf-8", "-f", "def"}, Ask::Run, {"-f", "def"}, false, kCrLf, true},
    {"--to=UTF8 --bom", {"--bom", "--to=UTF8"}, Ask::Run, {}, false, kCrLf, true, true},
    {"--to Utf-8 --bom", {"--to", "Utf-8", "--bom"}, Ask::Run, {}, false, kCrLf, true, true},
    {"the last --to counts", {"--to", "utf8", "--to=Shift_JIS"}, Ask::Run, {}},
    {"--to sjis is the default", {"--to", "SJIS", "-q"}, Ask::Run, {"-q"}},
    {"--to cp932", {"--to=cp932"}, Ask::Run, {}},
    {"--to takes the next word, whatever it is", {"--to", "--help"}, Ask::Usage, {}},
    {"an unknown encoding asks for the usage", {"--to", "utf-16", "--help"}, Ask::Usage, {}},
    {"--to=: no encoding", {"--to="}, Ask::Usage, {}},
    {"--to as the last word asks for the usage", {"-f", "def", "--to"}, Ask::Usage, {"-f", "def"}},
    {"--bom without --to utf-8 asks for the usage", {"--bom", "-f", "def"}, Ask::Usage, {"-f", "def"}, false, kCrLf,
     false, true},
    {"--record-end none", {"--record-end", "none", "-f", "def"}, Ask::Run, {"-f", "def"}, false, kNone},
    {"--record-end=LF in any letter case", {"--record-end=LF"}, Ask::Run, {}, false, kLf},
    {"--record-end crlf is the default", {"--lf", "--record-end", "CrLf"}, Ask::Run, {}},
    {"the last of --lf and --record-end counts", {"--record-end=none", "--lf"}, Ask::Run, {}, false, kLf},
    {"an unknown record end asks for the usage", {"--record-end", "cr", "--help"}, Ask::Usage, {}},
    {"--record-end=: no record end", {"--record-end="}, Ask::Usage, {}},
    {"--record-end as the last word asks for the usage", {"-q", "--record-end"}, Ask::Usage, {"-q"}},
    {"--record-end takes the next word, whatever it is", {"--record-end", "--lf"}, Ask::Usage, {}},
    {"names are never changed", {"up", "-f", "pu"}, Ask::Run, {"up", "-f", "pu"}},
    {"an empty word stays", {"", "-f", "def"}, Ask::Run, {"", "-f", "def"}},
};

TEST(BackCommand, TakesOutLongOptions) {
  for (const CommandCase& c : kCommandCases) {
    // All rows share the expectations below, so a failure needs the row's name to be traced.
    SCOPED_TRACE(c.name);
    const BackCommand command = readBackCommand(c.words);
    EXPECT_EQ(c.ask, command.ask);
    EXPECT_EQ(c.left, command.words);
    EXPECT_EQ(c.keepPads, command.line.keepPads);
    // The CrLf row starts with --lf so that the default cannot hide a value that was ignored.
    EXPECT_EQ(c.recordEnd, command.recordEnd);
    // For sjis and cp932 alone, false is also the default; there Ask::Run is what shows the name
    // was accepted.
    EXPECT_EQ(c.utf8, command.utf8);
    EXPECT_EQ(c.byteOrderMark, command.byteOrderMark);
  }
}

}  // namespace
}  // namespace tavrenso
