// The item definition table: one type letter and one width per item of every record.

#include "setup/item_table.h"

#include "setup/item_types.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

// A line of the definition file comes in pieces of at most this many bytes less one.
constexpr std::size_t kLineCapacity = 1025;

// The white space that may stand between the comma and the number, as C's isspace has it.
bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
// What stands between a type and a comma, or a number and a comment, to a person's eye.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::string_view viewOf(const unsigned char* begin, const unsigned char* end) {
  return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
}

// The text after the number at p that a person reads as part of it.
std::string_view ignoredAfter(const unsigned char* p) {
  const unsigned char* rest = p;
  while (isBlank(*rest)) ++rest;
  const bool glued = rest == p && *p != 0 && !isWhiteSpace(*p);
  if (!glued && (rest == p || !isDigit(*rest))) return {};
  const unsigned char* end = rest;
  while (*end != 0 && *end != '\n' && *end != '\r' && (!glued || !isWhiteSpace(*end))) ++end;
  return viewOf(p, end);
}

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

std::int64_t recordLength(const ItemTable& table, std::int64_t lineEnd) {
  std::int64_t length = lineEnd;
  for (int i = 0; i < table.count; ++i) {
    const std::int32_t width = table.entries[static_cast<std::size_t>(i)].width;
    if (width > 0) length += width;
  }
  return length;
}

ItemLine readItemLine(const unsigned char* line) {
  ItemLine read;
  if (line[0] == 0) return read;  // a line that starts with a NUL: the start values, X of width 0
  read.item.type = line[0];
  if (line[1] != ',') {
    std::size_t i = 1;
    while (isBlank(line[i])) ++i;
    read.blankBeforeComma = i > 1 && line[i] == ',';
    return read;
  }
  read.comma = true;
  const unsigned char* p = line + 2;
  while (isWhiteSpace(*p)) ++p;
  read.negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!isDigit(*p)) return read;
  read.anyDigit = true;
  while (*p == '0') ++p;
  const unsigned char* digits = p;
  std::uint64_t value = 0;
  for (; isDigit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  read.digits = viewOf(digits, p);
  auto low = static_cast<std::uint32_t>(value);
  if (read.negative) low = 0U - low;
  read.item.width = static_cast<std::int32_t>(low);
  // Ten digits at most hold no wrap of the 64-bit sum, and then the value tells.
  read.asWritten = read.digits.size() <= 10 && value <= (read.negative ? 2147483648ULL : 2147483647ULL);
  read.ignored = ignoredAfter(p);
  return read;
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
      seen.item = table.entries[static_cast<std::size_t>(counter++)] = readItemLine(line).item;
    }
    if (listener != nullptr) listener->line(seen);
  }
  table.count = counter;
  if (definitions.failed()) return {&msg::kDefinitionReadFailed, 0, 0, 0, definitions.name()};
  return checkTypeLetters(table);
}

}  // namespace tavrenso
