// The layouts of a definition as tavrenso-back reads them: each record's layout told by its
// first bytes, and each layout's lines made by a line maker of its own.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "back/record_lines.h"
#include "setup/settings.h"
#include "textio/finding.h"

namespace tavrenso {

// A record's first bytes are its layout's first item, which tavrenso wrote from the line's
// first field: for a named layout the name itself. So each named layout is told by its form,
// the first item as tavrenso writes it from the name (padded, cut and converted by the item's
// type, upper-cased under -u), and a record of no such form is one of [*], when the definition
// has it. tavrenso takes into [*] any line that names no layout, so its first item may hold
// anything: a [*] record that starts with a named layout's form is read as that layout, since
// nothing in its bytes says otherwise.
class RecordLayouts {
 public:
  static constexpr int kNoLayout = -1;  // no named layout's form, and no [*]
  static constexpr int kCutShort = -2;  // the data ends inside what may be a named layout's form

  // settings.layouts holds at least one layout, each of records no longer than kMaxRecordLength;
  // each record ends in endLength bytes.
  RecordLayouts(const Settings& settings, LineOptions options, std::size_t endLength);

  // The first two layouts that a record's first bytes cannot tell apart, in definition order:
  // two named layouts, one's form the other's or the start of it (an empty form included); or
  // [*] beside a named layout of an empty form, which every record starts with. The finding
  // names the later layout's definition line and both names (text and given); none: nothing.
  Finding ambiguity() const;

  // The most bytes that find() looks at: the longest form.
  std::size_t lookLength() const { return lookLength_; }
  // The layout of the record that starts at bytes[0..seen), its index in the definition's list:
  // seen is lookLength() unless the data ends sooner, and is then all the data left.
  int find(const unsigned char* bytes, std::size_t seen) const;

  // For a record of [*]: the named layout whose name its first field would be (the first item
  // as tavrenso-back writes it), which tavrenso would then take the line into; else nullptr.
  const Layout* namedByFallback(unsigned char* record) const;

  LineMaker& lines(int layout) { return makers_[static_cast<std::size_t>(layout)]; }
  // The bytes of the layout's items in a record, its record end not counted.
  std::size_t itemBytes(int layout) const { return makers_[static_cast<std::size_t>(layout)].itemBytes(); }
  // The index of [*] in the definition's list, or -1.
  int fallback() const { return layouts_.fallback; }
  // The longest line of any layout (LineMaker::maxLineLength).
  std::size_t maxLineLength() const;
  // The longest record of any layout, its end counted.
  std::size_t longestRecord() const;

 private:
  const Layouts& layouts_;
  bool keepPads_;
  std::vector<std::string> forms_;  // each layout's; the fallback's stays empty and unused
  std::vector<int> named_;          // the layouts but [*], in definition order
  std::vector<LineMaker> makers_;
  std::size_t endLength_;
  std::size_t lookLength_ = 0;
};

// The longest record of the definition's layouts, its record end of endLength bytes counted.
std::int64_t longestRecord(const Layouts& layouts, std::int64_t endLength);

}  // namespace tavrenso
