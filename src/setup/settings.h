// What is fixed for a run: the options and the item table. Filled during set-up and
// read-only afterwards, so every thread and every program of the family may share one.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The bytes of a [NAME] line between its brackets, at most.
inline constexpr std::size_t kMaxLayoutName = 16;

// The bytes after each record that tavrenso writes (tavrenso --record-end; tavrenso-back
// --record-end and --lf).
enum class RecordEnd : std::uint8_t { CrLf, Lf, None };

// An item whose value the conversion computes: " =count NAME" or " =sum NAME.K" after its width,
// over the records of layout NAME since the last record of the item's own layout.
struct ComputedItem {
  enum class Kind : std::uint8_t { Count, Sum };
  Kind kind = Kind::Count;
  int item = 0;         // 0-based index of the computed item in its own layout (always a 9 item)
  int source = 0;       // index into Layouts::list of the layout counted or summed
  int sourceItem = -1;  // Sum: 0-based index (K - 1) of the summed 9 item in the source layout
};

// One record type of a file of several: the lines whose first field is its name.
struct Layout {
  std::string name;                    // the bytes between [ and ]; "*" for the fallback
  ItemTable table;                     // up to kMaxItems items, today's rules
  std::vector<ComputedItem> computed;  // in item order
  std::int32_t line = 0;               // the definition line of [NAME]
};

struct Layouts {
  std::vector<Layout> list;  // definition order; empty: no layout lines (Settings::table holds the items)
  int fallback = -1;         // index of [*] in list, or -1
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
  RecordEnd recordEnd = RecordEnd::CrLf;  // --record-end crlf|lf|none: the bytes after each record
};

struct Settings {
  unsigned char delimiter = ',';  // -c (the default) or -t
  bool quoted = false;            // -q: double quotes enclose field text
  bool upperCase = false;         // -u: single-byte a-z to A-Z
  bool pauseOnError = false;      // -p: a key press ends a run after a conversion error
  LongSettings longOptions;
  ItemTable table;  // with layouts: empty (count 0), each layout holds its own
  Layouts layouts;
};

}  // namespace tavrenso
