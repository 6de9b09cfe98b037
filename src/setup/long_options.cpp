// The --long options, read from a table.

#include "setup/long_options.h"

namespace tavrenso {

std::vector<OptionWord> readLongOptions(const std::vector<std::string>& words, std::span<const LongOption> table) {
  std::vector<OptionWord> read;
  read.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    OptionWord entry;
    entry.word = &word;
    if (!word.starts_with("--")) {
      read.push_back(entry);
      continue;
    }
    entry.kind = OptionWord::Kind::Unknown;
    for (std::size_t row = 0; row < table.size(); ++row) {
      const LongOption& option = table[row];
      const std::string_view text = word;
      if (text == option.name) {
        entry.kind = OptionWord::Kind::Option;
        entry.option = static_cast<int>(row);
        if (option.takesValue && i + 1 < words.size()) {
          entry.value = words[++i];
          entry.hasValue = true;
        }
        break;
      }
      if (option.takesValue && text.starts_with(option.name) && text.size() > option.name.size() &&
          text[option.name.size()] == '=') {
        entry.kind = OptionWord::Kind::Option;
        entry.option = static_cast<int>(row);
        entry.value = text.substr(option.name.size() + 1);
        entry.hasValue = true;
        break;
      }
    }
    read.push_back(entry);
  }
  return read;
}

}  // namespace tavrenso
