// The --long options, read from a table.

#include "setup/long_options.h"

#include <algorithm>
#include <utility>

namespace tavrenso {

// Sorts a command line's words by a table of rows, and turns the values of two options into
// settings. One pass over the words gives an entry for each, except that a value standing as the
// next word is folded into its option's entry, so the result can be shorter than words. The two
// value readers share one comparison and write their out parameter only on a match, so what the
// caller had there survives a refused value.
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
    // Stands unless a row matches below: "--flag=1" stays unknown when the row --flag takes no
    // value.
    entry.kind = OptionWord::Kind::Unknown;
    for (std::size_t row = 0; row < table.size(); ++row) {
      const LongOption& option = table[row];
      const std::string_view text = word;
      if (text == option.name) {
        entry.kind = OptionWord::Kind::Option;
        entry.option = static_cast<int>(row);
        // The ++i steps over the value, so it is never read as an option itself. As the last word,
        // the option keeps hasValue false.
        if (option.takesValue && i + 1 < words.size()) {
          entry.value = words[++i];
          entry.hasValue = true;
        }
        break;
      }
      // The size test comes before the index, so there is a character after the name to compare
      // with '='.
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

namespace {
// value is name (lower case) in any letter case.
bool namesIn(std::string_view value, std::string_view name) {
  return value.size() == name.size() && std::equal(value.begin(), value.end(), name.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}
}  // namespace

bool readRecordEnd(std::string_view value, RecordEnd& end) {
  for (const auto& [name, form] : {std::pair{std::string_view("crlf"), RecordEnd::CrLf},
                                   std::pair{std::string_view("lf"), RecordEnd::Lf},
                                   std::pair{std::string_view("none"), RecordEnd::None}}) {
    if (namesIn(value, name)) {
      end = form;
      return true;
    }
  }
  return false;
}

bool readInputEncoding(std::string_view value, bool& utf8) {
  const auto is = [value](std::string_view name) { return namesIn(value, name); };
  if (is("utf-8") || is("utf8")) {
    utf8 = true;
    return true;
  }
  if (is("sjis") || is("cp932") || is("shift_jis")) {
    utf8 = false;
    return true;
  }
  return false;
}

}  // namespace tavrenso
