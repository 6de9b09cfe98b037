// tavrenso-back's command line: its long options are taken out first; the other words are
// read by tavrenso's own rules, so that both programs take the same -f DEF IN OUT in any order.

#pragma once

#include <string>
#include <vector>

#include "back/record_lines.h"

namespace tavrenso {

struct BackCommand {
  enum class Ask { Run, Help, Version, Usage };
  Ask ask = Ask::Run;
  // The words for readCommandLine, long options taken out: tavrenso's letters, -u (which
  // changes nothing on the way back) and -p (the pause after an error) among them.
  std::vector<std::string> words;
  LineOptions line;            // --keep-pads
  RecordEnd recordEnd = RecordEnd::CrLf;  // --record-end crlf|lf|none; --lf: lf
  bool utf8 = false;           // --to utf-8 (utf8, any case); --to sjis, cp932 or shift_jis: false
  bool byteOrderMark = false;  // --bom: EF BB BF before the first line, with --to utf-8 only
};

// Long options are the words that start with "--": --lf, --record-end END (or --record-end=END),
// --keep-pads, --to ENCODING (or --to=ENCODING), --bom, --help, --version. The first --help or
// --version asks for that alone; any other such word (-- alone too), an encoding that --to or
// an end that --record-end does not know, either of them without its value and --bom without
// --to utf-8 ask for the usage text, and words after the first such word are not looked at.
// Of --lf and --record-end the last one counts.
BackCommand readBackCommand(const std::vector<std::string>& words);

}  // namespace tavrenso
