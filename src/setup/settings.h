// What is fixed for a run: the options and the item table. Filled during set-up and
// read-only afterwards, so every thread and every program of the family may share one.

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrenso {

inline constexpr int kMaxItems = 256;

struct ItemDef {
  unsigned char type = 'X';
  std::int32_t width = 0;
};

struct ItemTable {
  std::array<ItemDef, kMaxItems> entries{};
  int count = 0;
};

// What the --long options of tavrenso set, one member per option, beside the option letters'
// settings. tavrenso's reader fills it (src/tavrenso/run_tool.cpp), and so does every other
// program that takes the same options (the check), each from a row of its own table.
struct LongSettings {
  bool header = false;    // --header: the input's first line is column names, skipped unconverted
  bool fromUtf8 = false;  // --from utf-8: the input is UTF-8, read as code page 932
  // --cell-breaks TEXT: with -q, a line end inside double quotes continues its field and is
  // written into it as TEXT (which may be empty). Without it every line feed ends a record.
  std::optional<std::string> cellBreaks;
  // --replace TEXT (with --from utf-8): the code page 932 character written for each character
  // without a code, with a notice; empty: such a character stops the run.
  std::string replacement;
};

struct Settings {
  unsigned char delimiter = ',';  // -c (the default) or -t
  bool quoted = false;            // -q: double quotes enclose field text
  bool upperCase = false;         // -u: single-byte a-z to A-Z
  bool pauseOnError = false;      // -p: a key press ends a run after a conversion error
  LongSettings longOptions;
  ItemTable table;
};

}  // namespace tavrenso
