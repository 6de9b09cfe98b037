// The item definition table: one type letter and one width per item of every record.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The line end after every record that tavrenso writes: CR LF.
inline constexpr std::int64_t kCrLfLength = 2;

// The bytes of one record of the table: every item exactly its width, as its writer writes it
// (a negative width none; an odd width padded in full-width spaces ends in one single byte),
// then a line end of lineEnd bytes (0: the items alone).
std::int64_t recordLength(const ItemTable& table, std::int64_t lineEnd = kCrLfLength);

// One item line as it is written: what the loader takes of it, and how that stands beside
// what a person reads there.
struct ItemLine {
  ItemDef item;                   // as loaded (the type as written, upper-cased later)
  bool comma = false;             // a comma right after the type: else no width is read
  bool blankBeforeComma = false;  // the type, spaces or TABs, then a comma
  bool negative = false;          // a minus sign before the number
  bool anyDigit = false;          // a number after the comma, its white space and a sign: else width 0
  std::string_view digits;        // the number's digits, without leading zeros ("" for 0 or none)
  bool asWritten = true;          // the number fits in 32 bits, so the width is the number written
  // Text that reads as part of the number but that the width ignores: a letter, a point or a
  // sign right after it ("10x"), or another digit after blanks ("1 0"), up to the line end.
  // After blanks anything else is taken as a comment ("10 # phone").
  std::string_view ignored;
};

// Reads an item line (NUL-terminated, up to its first NUL) as a type byte, a comma and a
// decimal width. Digits accumulate in 64 bits and wrap; the width is the low 32 bits, negated
// after a minus sign. The views point into line.
ItemLine readItemLine(const unsigned char* line);

}  // namespace tavrenso
