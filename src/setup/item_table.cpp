// The item definition table: one type letter and one width per item of every record.

#include "setup/item_table.h"

#include "setup/item_types.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

// A line of the definition file comes in pieces of at most this many bytes less one.
constexpr std::size_t kLineCapacity = 1025;

bool isScanSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Type letters are read in either case; the first that is no type is refused.
Finding checkTypeLetters(ItemTable& table) {
  for (int i = 0; i < table.count; ++i) {
    unsigned char& type = table.entries[static_cast<std::size_t>(i)].type;
    if (type >= 'a' && type <= 'z') type = static_cast<unsigned char>(type - 'a' + 'A');
    if (itemTypeOf(type) == nullptr) return {&msg::kBadItemType, 0, i + 1};
  }
  return {};
}

}  // namespace

ItemDef parseItemLine(const unsigned char* line) {
  ItemDef item;
  if (line[0] == 0) return item;  // a line that starts with a NUL: the start values, X of width 0
  item.type = line[0];
  if (line[1] != ',') return item;
  const unsigned char* p = line + 2;
  while (isScanSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return item;
  std::uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  auto low = static_cast<std::uint32_t>(value);
  if (negative) low = 0U - low;
  item.width = static_cast<std::int32_t>(low);
  return item;
}

Finding loadItemTable(TextReader& definitions, ItemTable& table, DefinitionListener* listener) {
  unsigned char line[kLineCapacity];
  int counter = 0;
  std::int32_t number = 0;
  bool lineEnded = true;  // the piece before ended its line: this one starts a new line
  for (std::size_t length; (length = definitions.readLine(line, kLineCapacity)) > 0;) {
    if (definitions.failed()) break;  // a piece cut short by the failure is not an item line
    if (lineEnded) ++number;
    lineEnded = line[length - 1] == '\n';
    const bool comment = line[0] == '#';
    DefinitionLine seen{number, line, length, comment, -1, {}};
    if (!comment) {
      if (counter == kMaxItems) {
        table.count = counter;
        if (listener != nullptr) listener->line(seen);
        return {&msg::kTooManyItems, number, 0, kMaxItems};
      }
      seen.index = counter;
      seen.item = table.entries[static_cast<std::size_t>(counter++)] = parseItemLine(line);
    }
    if (listener != nullptr) listener->line(seen);
  }
  table.count = counter;
  if (definitions.failed()) return {&msg::kDefinitionReadFailed, 0, 0, 0, definitions.name()};
  return checkTypeLetters(table);
}

}  // namespace tavrenso
