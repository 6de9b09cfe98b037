// Record lines: the items of one fixed-length record turned back into one delimited line that
// tavrenso reads as the same record. Pure: bytes in, bytes out.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "convert/byte_search.h"
#include "setup/settings.h"
#include "textio/finding.h"
#include "textio/messages.h"

namespace tavrenso {

// What a line carries of one item: [begin, end) of the item's bytes. Blank: the item is the form
// tavrenso writes for a field that a line did not supply (spaces; full-width spaces for N).
struct ItemText {
  unsigned char* begin;
  unsigned char* end;
  bool blank;
};

// The item's bytes without the pad that tavrenso puts beside a field of its type (its row in
// setup/item_types.h), on the side the alignment leaves:
//   a pad of the blank form's byte (M, X: trailing spaces; Z: leading): all of it, and an item
//         of nothing else is blank
//   another pad (9: leading zeros): all but the last byte; an item of spaces is blank and
//         carries nothing
//   full-width (N): a final single-byte space, then trailing full-width spaces (81 40); only
//         whole characters count, walked from the item's first byte by lead bytes
// The bytes in between are never changed.
ItemText trimItem(unsigned char type, unsigned char* item, std::size_t width);

// The longest record tavrenso-back takes, its line end counted: a whole record is held in
// memory, and its line in twice as much.
inline constexpr std::int64_t kMaxRecordLength = 1 << 20;

// What tavrenso-back writes besides the settings of the command line.
struct LineOptions {
  bool keepPads = false;  // every item whole: no trimming, no blank item left off
};

// What a line's making may read past its record's items and write past its end.
inline constexpr std::size_t kMakeSlack = 32;

// Makes one line per record: into the caller's memory (the output's buffer, which spares a copy
// per record) or into a buffer of its own, sized once for the table's longest line.
class LineMaker {
 public:
  // The table's records must be no longer than kMaxRecordLength.
  LineMaker(const Settings& settings, LineOptions options);
  // The lines of a table of its own (a layout's), the settings giving the rest. With a name,
  // the first field is that name, whatever the first item holds: tavrenso takes a line into its
  // layout by a first field equal to the name, which the first item's bytes may not give back
  // (a cut, a pad, a conversion). It is quoted under -q; a byte of it that tavrenso would not
  // read back as it is makes every line a problem of item 1, as such a byte of an item would.
  LineMaker(const Settings& settings, const ItemTable& table, const std::string* name, LineOptions options);

  // The bytes of the table's items in a record, its line end not counted.
  std::size_t itemBytes() const { return itemBytes_; }
  // The longest line a record can give: every item byte a doubled quote.
  std::size_t maxLineLength() const { return maxLineLength_; }

  // Makes the line of record[0..itemBytes()) at to, which has room for maxLineLength() +
  // kMakeSlack bytes, and returns its end. Fields are copied with fixed-size moves, which may
  // read up to kMakeSlack bytes past the record's items (the reader's blocks have 64 bytes of
  // slack) and write as far past the line. The line: the fields joined by the delimiter, with
  // no line end. Blank items at the end are left off (the first field always stands); each
  // field is quoted under -q, its quotes doubled. A byte that tavrenso would not read back as
  // it is (LF, CR, Ctrl-Z; the delimiter without -q) or a field longer than tavrenso reads
  // (kMaxFieldLength bytes, a doubled quote counted once) is a problem (its message and item;
  // the caller names the record), and what stands at to is then no line.
  unsigned char* make(unsigned char* record, unsigned char* to, Finding& problem);
  // The same into the maker's own buffer, read by line() and length().
  Finding make(unsigned char* record);
  const unsigned char* line() const { return line_.get(); }
  std::size_t length() const { return length_; }

  // The 1-based item whose field holds line[offset], in a line that this maker made.
  int itemAt(const unsigned char* line, std::size_t offset) const;

  // The blank items that the last line carries as empty fields, which tavrenso will fill with
  // their pad (a 9 of spaces, filled with zeros): their 1-based numbers, in order.
  const std::int32_t* emptiedNumbers() const { return emptied_; }
  int emptiedCount() const { return emptiedCount_; }

 private:
  struct Item {
    std::uint8_t trim;  // what its type takes off; 0 under --keep-pads
    bool padsEmpty;     // an empty field comes back as the pad, not as the blank form (9's zeros)
    std::size_t width;  // a negative width counts as 0
  };
  template <bool kQuoted, bool kChecked>
  [[gnu::always_inline]] inline unsigned char* makeLine(unsigned char* record, unsigned char* to, Finding& problem);
  template <bool kQuoted, bool kChecked>
  unsigned char* writeText(unsigned char* to, const ItemText& text, int index, Finding& problem) const;
  unsigned char* writeCheckedField(unsigned char* to, const ItemText& text, int index, Finding& problem) const;
  template <bool kQuoted>
  unsigned char* writeEmptyField(unsigned char* to, int index);
  void setName(std::string_view name);
  [[gnu::noinline]] unsigned char* writeName(unsigned char* to, Finding& problem) const;

  Item items_[kMaxItems];
  int count_ = 0;
  std::size_t itemBytes_ = 0;
  std::size_t maxLineLength_ = 0;
  unsigned char delimiter_;
  bool quoted_;
  bool wide_ = false;   // an item wider than kMaxFieldLength: every record's texts are measured
  bool named_ = false;  // the first field is the name's, made once
  ByteSet stops_;  // LF, CR, Ctrl-Z, and the quote under -q or else the delimiter
  std::unique_ptr<unsigned char[]> line_;
  std::size_t length_ = 0;
  std::int32_t emptied_[kMaxItems];
  int emptiedCount_ = 0;
  std::size_t nameLength_ = 0;            // nameField_'s bytes
  const Message* nameProblem_ = nullptr;  // why the name cannot be written as a field
  unsigned char nameField_[2 * kMaxLayoutName + 2 + 32];  // quotes doubled and around; room to copy 32
};

}  // namespace tavrenso
