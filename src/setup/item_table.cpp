// The item definition table: one type letter and one width per item of every record.

#include "setup/item_table.h"

#include <string>
#include <vector>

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

// The end of the width that readItemLine reads: past the comma, its white space, a sign and
// the digits; nullptr for a line without a comma after its type.
const unsigned char* afterWidth(const unsigned char* line) {
  if (line[0] == 0 || line[1] != ',') return nullptr;
  const unsigned char* p = line + 2;
  while (isWhiteSpace(*p)) ++p;
  if (*p == '-' || *p == '+') ++p;
  while (isDigit(*p)) ++p;
  return p;
}

bool startsWith(const unsigned char* p, std::string_view word) {
  for (const char c : word) {
    if (*p++ != static_cast<unsigned char>(c)) return false;
  }
  return true;
}

// A computed item as the loader keeps it until every layout is known.
struct PendingComputed {
  int layout;
  int item;
  ComputedItem::Kind kind;
  std::string name;
  std::string number;
  std::int32_t line;
};

// K of =sum NAME.K, 1-based; 0 for none, and a number too large for any layout stays too large.
int itemNumberOf(const std::string& digits) {
  int k = 0;
  for (const char c : digits) {
    k = k * 10 + (c - '0');
    if (k > kMaxItems) return kMaxItems + 1;
  }
  return k;
}

// Collects the errors of a layout definition: the first is returned, all go to the listener.
class DefinitionErrors {
 public:
  explicit DefinitionErrors(DefinitionListener* listener) : listener_(listener) {}
  void add(const Finding& finding) {
    if (!first_) first_ = finding;
    if (listener_ != nullptr) listener_->error(finding);
  }
  const Finding& first() const { return first_; }

 private:
  DefinitionListener* listener_;
  Finding first_;
};

}  // namespace

std::string_view layoutNameOf(const unsigned char* line) {
  if (line[0] != '[') return {};
  std::size_t n = 1;
  while (line[n] != ']' && line[n] != 0 && line[n] != '\r' && line[n] != '\n') ++n;
  if (line[n] != ']' || n == 1 || n - 1 > kMaxLayoutName) return {};
  std::size_t end = n + 1;
  if (line[end] == '\r') ++end;
  if (line[end] == '\n') ++end;
  if (line[end] != 0) return {};
  return viewOf(line + 1, line + n);
}

bool readComputedSpec(const unsigned char* line, ComputedSpec& spec) {
  spec = {};
  const unsigned char* p = afterWidth(line);
  if (p == nullptr) return true;
  while (isBlank(*p)) ++p;
  if (*p != '=') return true;
  ++p;
  if (startsWith(p, "count")) {
    spec.kind = ComputedItem::Kind::Count;
    p += 5;
  } else if (startsWith(p, "sum")) {
    spec.kind = ComputedItem::Kind::Sum;
    p += 3;
  } else {
    return false;
  }
  if (!isBlank(*p)) return false;
  while (isBlank(*p)) ++p;
  const unsigned char* end = p;
  while (*end != 0 && *end != '\n') ++end;
  while (end != p && (isBlank(end[-1]) || end[-1] == '\r')) --end;
  const unsigned char* nameEnd = end;
  if (spec.kind == ComputedItem::Kind::Sum) {
    const unsigned char* dot = end;
    while (dot != p && dot[-1] != '.') --dot;
    if (dot == p || dot == end) return false;
    for (const unsigned char* d = dot; d != end; ++d) {
      if (!isDigit(*d)) return false;
    }
    spec.number = viewOf(dot, end);
    nameEnd = dot - 1;
  }
  if (nameEnd == p || static_cast<std::size_t>(nameEnd - p) > kMaxLayoutName) return false;
  for (const unsigned char* c = p; c != nameEnd; ++c) {
    if (*c == ']') return false;
  }
  spec.name = viewOf(p, nameEnd);
  spec.present = true;
  return true;
}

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
    DefinitionLine seen{number, line, length, comment, -1, {}, -1, false, {}};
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

namespace tavrenso {

Finding loadDefinition(TextReader& definitions, ItemTable& table, Layouts& layouts, DefinitionListener* listener) {
  layouts = {};
  unsigned char line[kLineCapacity];
  int counter = 0;              // items before the first layout: the table's, as loadItemTable fills it
  std::int32_t firstItem = 0;   // the line of the first of them
  std::int32_t number = 0;
  bool lineEnded = true;
  DefinitionErrors errors(listener);
  std::vector<std::vector<std::int32_t>> itemLines;  // each layout's item lines, for its type errors
  std::vector<PendingComputed> pending;
  const auto closeLayout = [&] {
    if (!layouts.list.empty() && layouts.list.back().table.count == 0) {
      errors.add({&msg::kLayoutWithoutItems, layouts.list.back().line});
    }
  };
  for (std::size_t length; (length = definitions.readLine(line, kLineCapacity)) > 0;) {
    if (definitions.failed()) break;
    const bool startsLine = lineEnded;
    if (lineEnded) ++number;
    lineEnded = line[length - 1] == '\n';
    const bool comment = line[0] == '#';
    DefinitionLine seen{number, line, length, comment, -1, {}, -1, false, {}};
    seen.layout = static_cast<int>(layouts.list.size()) - 1;
    const std::string_view name = startsLine && !comment ? layoutNameOf(line) : std::string_view{};
    if (!name.empty()) {
      if (layouts.list.empty() && counter > 0) errors.add({&msg::kItemBeforeLayout, firstItem});
      closeLayout();
      for (const Layout& other : layouts.list) {
        if (other.name == name) {
          errors.add({&msg::kLayoutNameTwice, number});
          break;
        }
      }
      Layout& layout = layouts.list.emplace_back();
      layout.name = name;
      layout.line = number;
      if (name == "*" && layouts.fallback < 0) layouts.fallback = static_cast<int>(layouts.list.size()) - 1;
      itemLines.emplace_back();
      seen.layout = static_cast<int>(layouts.list.size()) - 1;
      seen.layoutLine = true;
    } else if (!comment && layouts.list.empty()) {
      // Before any layout line: today's table, today's limit.
      if (counter == kMaxItems) {
        table.count = counter;
        if (listener != nullptr) listener->line(seen);
        const Finding tooMany{&msg::kTooManyItems, number, 0, kMaxItems};
        if (listener != nullptr) listener->error(tooMany);
        return tooMany;
      }
      if (counter == 0) firstItem = number;
      seen.index = counter;
      seen.item = table.entries[static_cast<std::size_t>(counter++)] = readItemLine(line).item;
    } else if (!comment) {
      Layout& layout = layouts.list.back();
      if (layout.table.count == kMaxItems) {
        errors.add({&msg::kTooManyItems, number, 0, kMaxItems});
      } else {
        seen.index = layout.table.count;
        seen.item = layout.table.entries[static_cast<std::size_t>(layout.table.count++)] = readItemLine(line).item;
        itemLines.back().push_back(number);
        if (!readComputedSpec(line, seen.computed)) {
          errors.add({&msg::kComputedSyntax, number});
        } else if (seen.computed.present) {
          pending.push_back({seen.layout, seen.index, seen.computed.kind, std::string(seen.computed.name),
                             std::string(seen.computed.number), number});
        }
      }
    }
    if (listener != nullptr) listener->line(seen);
  }
  if (definitions.failed()) {
    const Finding failed{&msg::kDefinitionReadFailed, 0, 0, 0, definitions.name()};
    if (layouts.list.empty()) table.count = counter;
    if (listener != nullptr) listener->error(failed);
    return failed;
  }
  if (layouts.list.empty()) {
    table.count = counter;
    const Finding typeError = checkTypeLetters(table);
    if (typeError && listener != nullptr) listener->error(typeError);
    return typeError;
  }
  closeLayout();
  table.count = 0;
  for (std::size_t l = 0; l < layouts.list.size(); ++l) {
    ItemTable& items = layouts.list[l].table;
    for (int i = 0; i < items.count; ++i) {
      unsigned char& type = items.entries[static_cast<std::size_t>(i)].type;
      if (type >= 'a' && type <= 'z') type = static_cast<unsigned char>(type - 'a' + 'A');
      if (itemTypeOf(type) == nullptr) errors.add({&msg::kBadItemType, itemLines[l][static_cast<std::size_t>(i)], i + 1});
    }
  }
  for (const PendingComputed& p : pending) {
    int source = -1;
    for (std::size_t l = 0; l < layouts.list.size() && source < 0; ++l) {
      if (layouts.list[l].name == p.name) source = static_cast<int>(l);
    }
    Layout& own = layouts.list[static_cast<std::size_t>(p.layout)];
    ComputedItem computed{p.kind, p.item, source, -1};
    if (source < 0) {
      errors.add({&msg::kComputedUnknownLayout, p.line});
    } else if (source == p.layout) {
      errors.add({&msg::kComputedOwnLayout, p.line});
    } else if (own.table.entries[static_cast<std::size_t>(p.item)].type != '9') {
      errors.add({&msg::kComputedNotNumber, p.line});
    } else if (p.kind == ComputedItem::Kind::Sum) {
      const ItemTable& summed = layouts.list[static_cast<std::size_t>(source)].table;
      const int k = itemNumberOf(p.number);
      if (k < 1 || k > summed.count) {
        errors.add({&msg::kSummedItemOutOfRange, p.line});
      } else if (summed.entries[static_cast<std::size_t>(k - 1)].type != '9') {
        errors.add({&msg::kSummedNotNumber, p.line});
      } else {
        computed.sourceItem = k - 1;
      }
    }
    own.computed.push_back(computed);
  }
  return errors.first();
}

}  // namespace tavrenso
