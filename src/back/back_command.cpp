// tavrenso-back's command line: long options apart, the rest by tavrenso's rules.

#include "back/back_command.h"

namespace tavrenso {

namespace {
// Refused by readCommandLine as it refuses any byte that is no option letter.
constexpr char kNoLetter = '?';

std::string withoutForeignLetters(std::string word) {
  for (std::size_t i = 1; i < word.size(); ++i) {
    const char c = word[i];
    if (c == 'u' || c == 'U' || c == 'p' || c == 'P') word[i] = kNoLetter;
  }
  return word;
}
}  // namespace

BackCommand readBackCommand(const std::vector<std::string>& words) {
  BackCommand command;
  for (const std::string& word : words) {
    if (word.size() < 2 || word[0] != '-' || word[1] != '-') {
      command.words.push_back(!word.empty() && word[0] == '-' ? withoutForeignLetters(word) : word);
    } else if (word == "--lf") {
      command.lineFeedOnly = true;
    } else if (word == "--keep-pads") {
      command.line.keepPads = true;
    } else {
      command.ask = word == "--help" ? BackCommand::Ask::Help
                    : word == "--version" ? BackCommand::Ask::Version
                                          : BackCommand::Ask::Usage;
      return command;
    }
  }
  return command;
}

}  // namespace tavrenso
