// tavrenso-back's command line: long options apart, the rest by tavrenso's rules.

#include "back/back_command.h"

#include <optional>
#include <string_view>

#include "setup/long_options.h"

namespace tavrenso {

namespace {
// The rows of back's --long options, in the order of kBackOptions; any other "--" word is Unknown.
enum class BackOption { LineFeed, RecordEnd, KeepPads, To, Bom, Help, Version, Unknown };
constexpr LongOption kBackOptions[] = {{"--lf"},  {"--record-end", true}, {"--keep-pads"}, {"--to", true},
                                       {"--bom"}, {"--help"},             {"--version"}};

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The encoding a --to value names, in any letter case: true for UTF-8, false for Shift-JIS.
std::optional<bool> utf8Named(std::string_view value) {
  for (const std::string_view name : {"utf-8", "utf8"}) {
    if (sameLetters(value, name)) return true;
  }
  for (const std::string_view name : {"sjis", "cp932", "shift_jis"}) {
    if (sameLetters(value, name)) return false;
  }
  return std::nullopt;
}
}  // namespace

BackCommand readBackCommand(const std::vector<std::string>& words) {
  BackCommand command;
  for (const OptionWord& word : readLongOptions(words, kBackOptions)) {
    if (word.kind == OptionWord::Kind::Other) {
      command.words.push_back(*word.word);
      continue;
    }
    switch (word.kind == OptionWord::Kind::Unknown ? BackOption::Unknown : static_cast<BackOption>(word.option)) {
      case BackOption::LineFeed: command.recordEnd = RecordEnd::Lf; break;
      case BackOption::RecordEnd:
        if (!word.hasValue || !readRecordEnd(word.value, command.recordEnd)) {  // tavrenso's names for them
          command.ask = BackCommand::Ask::Usage;
          return command;
        }
        break;
      case BackOption::KeepPads: command.line.keepPads = true; break;
      case BackOption::To: {
        const std::optional<bool> utf8 = word.hasValue ? utf8Named(word.value) : std::nullopt;
        if (!utf8) {
          command.ask = BackCommand::Ask::Usage;
          return command;
        }
        command.utf8 = *utf8;
        break;
      }
      case BackOption::Bom: command.byteOrderMark = true; break;
      case BackOption::Help: command.ask = BackCommand::Ask::Help; return command;
      case BackOption::Version: command.ask = BackCommand::Ask::Version; return command;
      case BackOption::Unknown: command.ask = BackCommand::Ask::Usage; return command;
    }
  }
  // A byte order mark belongs to UTF-8 alone: before Shift-JIS lines it would be three bytes of text.
  if (command.byteOrderMark && !command.utf8) command.ask = BackCommand::Ask::Usage;
  return command;
}

}  // namespace tavrenso
