// What is fixed for a run: the options and the item table. Filled during set-up and
// read-only afterwards, so every thread and every program of the family may share one.

#pragma once

#include <array>
#include <cstdint>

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

struct Settings {
  unsigned char delimiter = ',';  // -c (the default) or -t
  bool quoted = false;            // -q: double quotes enclose field text
  bool upperCase = false;         // -u: single-byte a-z to A-Z
  bool pauseOnError = false;      // -p: a key press ends a run after a conversion error
  ItemTable table;
};

}  // namespace tavrenso
