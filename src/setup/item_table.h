// The item definition table: one type letter and one width per item of every record.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/settings.h"
#include "textio/finding.h"
#include "textio/text_stream.h"

namespace tavrenso {

// " =count NAME" or " =sum NAME.K" after an item line's width, as written. The views point
// into the line.
struct ComputedSpec {
  bool present = false;  // the line holds one (in a layout only: elsewhere the text is ignored)
  ComputedItem::Kind kind = ComputedItem::Kind::Count;
  std::string_view name;    // NAME
  std::string_view number;  // Sum: K's digits as written
};

// One line of the definition file as the loader read it (at most 1024 bytes a piece: a
// longer line comes as several pieces, each read as a line of its own).
struct DefinitionLine {
  std::int32_t number;        // 1-based line of the file
  const unsigned char* text;  // NUL-terminated, with its LF if it had one
  std::size_t length;
  bool comment;               // starts with '#'
  int index;                  // the item slot it fills (0-based, in its layout), or -1
  ItemDef item;               // as parsed
  int layout = -1;            // the layout the line belongs to (index into Layouts::list), or -1
  bool layoutLine = false;    // the line is [NAME] and starts that layout
  ComputedSpec computed;      // an item line of a layout: its computed item, if it has one
};

// Hears every line the loader reads, in order (the check lists them).
class DefinitionListener {
 public:
  virtual void line(const DefinitionLine& line) = 0;
  // Every error loadDefinition meets, in the order it meets them (the first is the one it
  // returns). The lines' errors come with the lines; those that need the whole file after them.
  virtual void error(const Finding& finding) { static_cast<void>(finding); }

 protected:
  ~DefinitionListener() = default;
};

// Reads the definition to its end and fills the table; returns what makes tavrenso stop (a
// read failure, a 257th item line, a bad type letter), in which case the table holds what
// was read up to there. The reader is left open.
Finding loadItemTable(TextReader& definitions, ItemTable& table, DefinitionListener* listener = nullptr);

// Reads a definition that may hold several layouts. Without a [NAME] line it loads the table
// exactly as loadItemTable does, and layouts stays empty. With one, every item line belongs to
// the layout above it, table is left empty, and the definition is refused (the first error is
// returned, each with its definition line) for: an item line before the first layout, a layout
// without items, a name given twice, more than kMaxItems items in a layout, a bad type letter,
// a computed item that is badly written, not a 9 item, or names its own layout or none, and a
// summed item out of its layout's range or not a 9 item. With a listener the read goes on to
// the end, and every error is also told to the listener.
Finding loadDefinition(TextReader& definitions, ItemTable& table, Layouts& layouts,
                       DefinitionListener* listener = nullptr);

// A [NAME] line (NUL-terminated): "[", 1 to kMaxLayoutName bytes without "]", "]", then the
// line's end. Returns NAME, or an empty view for any other line.
std::string_view layoutNameOf(const unsigned char* line);

// What follows an item line's width: " =count NAME" or " =sum NAME.K" (blanks before the "="
// and between the word and NAME; trailing blanks dropped), or no "=" at all (present false).
// False: an "=" stands there but the text is neither.
bool readComputedSpec(const unsigned char* line, ComputedSpec& spec);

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
