// The --long options of a program of the family, read by one rule from a table of rows: a
// word that starts with "--" names a row exactly, or, for a row that takes a value, as
// "--x=V" or as "--x" followed by the value as the next word (whatever that word is).
// Every other word is left, in its order, for the command line's own rules.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "setup/settings.h"

namespace tavrenso {

struct LongOption {
  std::string_view name;  // with its dashes: "--json"
  bool takesValue = false;
};

struct OptionWord {
  enum class Kind {
    Other,    // no long option: a word for the command line's own rules
    Option,   // a row of the table
    Unknown,  // starts with "--" (or is "--") and names no row
  };
  Kind kind = Kind::Other;
  const std::string* word = nullptr;  // as it stands; for "--x V", the "--x"
  int option = -1;                    // Option: the row's index in the table
  std::string_view value;             // a value row's value, read from the words
  bool hasValue = false;              // false: a value row as the last word
};

// The value of --from: "utf-8" or "utf8" (utf8 true), "sjis", "cp932" or "shift_jis" (false),
// in any letter case. False for any other value.
bool readInputEncoding(std::string_view value, bool& utf8);

// The value of --record-end: "crlf", "lf" or "none", in any letter case. False for any other.
bool readRecordEnd(std::string_view value, RecordEnd& end);

// The words in their order, each value taken into its option's entry. The entries point into
// words, which must outlive them.
std::vector<OptionWord> readLongOptions(const std::vector<std::string>& words, std::span<const LongOption> table);

}  // namespace tavrenso
