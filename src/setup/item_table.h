// The item definition table: one type letter and one width per item of every record.

#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/settings.h"
#include "textio/finding.h"
#include "textio/text_stream.h"

namespace tavrenso {

// One line of the definition file as the loader read it (at most 1024 bytes a piece: a
// longer line comes as several pieces, each read as a line of its own).
struct DefinitionLine {
  std::int32_t number;        // 1-based line of the file
  const unsigned char* text;  // NUL-terminated, with its LF if it had one
  std::size_t length;
  bool comment;               // starts with '#'
  int index;                  // the item slot it fills (0-based), or -1
  ItemDef item;               // as parsed
};

// Hears every line the loader reads, in order (the check lists them).
class DefinitionListener {
 public:
  virtual void line(const DefinitionLine& line) = 0;

 protected:
  ~DefinitionListener() = default;
};

// Reads the definition to its end and fills the table; returns what makes tavrenso stop (a
// read failure, a 257th item line, a bad type letter), in which case the table holds what
// was read up to there. The reader is left open.
Finding loadItemTable(TextReader& definitions, ItemTable& table, DefinitionListener* listener = nullptr);

// One item line, read as a type byte, a comma and a decimal width. Digits accumulate in
// 64 bits and wrap; the width is the low 32 bits, negated after a minus sign.
ItemDef parseItemLine(const unsigned char* line);

}  // namespace tavrenso
