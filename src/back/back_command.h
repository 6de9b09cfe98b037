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
  // The words for readCommandLine, long options taken out. The letters -u and -p, which ask
  // tavrenso for what cannot be undone or waited for here, stand as a letter no program knows,
  // so that they end the run where tavrenso ends at a bad letter.
  std::vector<std::string> words;
  LineOptions line;           // --keep-pads
  bool lineFeedOnly = false;  // --lf
};

// Long options are the words that start with "--": --lf, --keep-pads, --help, --version. The
// first --help or --version asks for that alone; any other such word (-- alone too) asks for
// the usage text, and words after it are not looked at.
BackCommand readBackCommand(const std::vector<std::string>& words);

}  // namespace tavrenso
