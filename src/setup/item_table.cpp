// The item definition table: one type letter and one width per item of every record.

#include "setup/item_table.h"

#include <cstring>

#include "setup/command_line.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

// A line of the definition file comes in pieces of at most this many bytes less one.
constexpr std::size_t kLineCapacity = 1025;

bool isScanSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

[[noreturn]] void failDefinitionRead(void* context) {
  Run& run = *static_cast<Run*>(context);
  run.standardError.writeMessage(msg::kDefinitionReadFailed, {run.definitionFile.name()});
  endSetup(run);
}

void checkTypeLetters(Run& run) {
  for (int i = 0; i < run.table.count; ++i) {
    unsigned char& type = run.table.entries[static_cast<std::size_t>(i)].type;
    if (type >= 'a' && type <= 'z') type = static_cast<unsigned char>(type - 'a' + 'A');
    if (std::strchr("9MNXZ", type) == nullptr || type == 0) {
      run.standardError.writeMessage(msg::kBadItemType, {i + 1});
      endSetup(run);
    }
  }
}

}  // namespace

ItemDef parseItemLine(const unsigned char* line) {
  ItemDef item;
  if (line[0] == 0) return item;  // reads as an empty line: the slot keeps its fill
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

void loadItemTable(Run& run) {
  run.definitionFile.setFailure(&failDefinitionRead, &run);
  unsigned char line[kLineCapacity];
  int counter = 0;
  while (run.definitionFile.readLine(line, kLineCapacity) > 0) {
    if (line[0] == '#') continue;
    if (counter == kMaxItems) {
      run.standardError.writeMessage(msg::kTooManyItems, {kMaxItems});
      endSetup(run);
    }
    run.table.entries[static_cast<std::size_t>(counter++)] = parseItemLine(line);
  }
  run.table.count = counter;
  run.definitionFile.close();
  checkTypeLetters(run);
}

}  // namespace tavrenso
