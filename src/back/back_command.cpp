// tavrenso-back's command line: long options apart, the rest by tavrenso's rules.

#include "back/back_command.h"

#include "setup/long_options.h"

namespace tavrenso {

namespace {
// Refused by readCommandLine as it refuses any byte that is no option letter.
constexpr char kNoLetter = '?';

// The rows of back's --long options, in the order of kBackOptions; any other "--" word is Unknown.
enum class BackOption { LineFeed, KeepPads, Help, Version, Unknown };
constexpr LongOption kBackOptions[] = {{"--lf"}, {"--keep-pads"}, {"--help"}, {"--version"}};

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
  for (const OptionWord& word : readLongOptions(words, kBackOptions)) {
    if (word.kind == OptionWord::Kind::Other) {
      const std::string& text = *word.word;
      command.words.push_back(!text.empty() && text[0] == '-' ? withoutForeignLetters(text) : text);
      continue;
    }
    switch (word.kind == OptionWord::Kind::Unknown ? BackOption::Unknown : static_cast<BackOption>(word.option)) {
      case BackOption::LineFeed: command.lineFeedOnly = true; break;
      case BackOption::KeepPads: command.line.keepPads = true; break;
      case BackOption::Help: command.ask = BackCommand::Ask::Help; return command;
      case BackOption::Version: command.ask = BackCommand::Ask::Version; return command;
      case BackOption::Unknown: command.ask = BackCommand::Ask::Usage; return command;
    }
  }
  return command;
}

}  // namespace tavrenso
