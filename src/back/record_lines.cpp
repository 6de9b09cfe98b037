// Record lines: one fixed-length record back into one delimited line.

#include "back/record_lines.h"

#include <algorithm>
#include <cstring>

#include "textio/messages.h"
#include "convert/width_tables.h"

namespace tavrenso {

namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kCtrlZ = 0x1A;
constexpr unsigned char kQuote = '"';
constexpr std::uint64_t kEightSpaces = 0x2020202020202020ULL;

bool eightSpaces(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word == kEightSpaces;
}

// Pads are long runs as a rule (a 40-byte address column holding 12 bytes): eight bytes a step.
unsigned char* skipSpacesBack(unsigned char* begin, unsigned char* end) {
  while (end - begin >= 8 && eightSpaces(end - 8)) end -= 8;
  while (end > begin && end[-1] == ' ') --end;
  return end;
}

unsigned char* skipSpaces(unsigned char* begin, unsigned char* end) {
  while (end - begin >= 8 && eightSpaces(begin)) begin += 8;
  while (begin < end && *begin == ' ') ++begin;
  return begin;
}

// The end of an N item's text. tavrenso writes the text, then full-width spaces, then one
// single-byte space when the width is odd: taken off in the opposite order, and only as whole
// characters, so that the 81 40 inside 83 81 40 (a character, then @) stays.
std::size_t fullWidthTextLength(const unsigned char* item, std::size_t width) {
  std::size_t keep = 0;
  for (std::size_t i = 0; i < width;) {
    if (isLeadByte(item[i]) && i + 1 < width) {
      if (item[i] != 0x81 || item[i + 1] != 0x40) keep = i + 2;
      i += 2;
    } else {
      if (item[i] != ' ' || i + 1 != width) keep = i + 1;  // a lone lead byte at the end stays too
      ++i;
    }
  }
  return keep;
}

}  // namespace

ItemText trimItem(unsigned char type, unsigned char* item, std::size_t width) {
  unsigned char* const end = item + width;
  switch (type) {
    case 'M':
    case 'X': {
      unsigned char* const last = skipSpacesBack(item, end);
      return {item, last, last == item};
    }
    case 'N': {
      unsigned char* const last = item + fullWidthTextLength(item, width);
      return {item, last, last == item};
    }
    case 'Z': {
      unsigned char* const first = skipSpaces(item, end);
      return {first, end, first == end};
    }
    case '9': {
      if (skipSpaces(item, end) == end) return {item, item, true};  // the blank form: no number at all
      unsigned char* first = item;
      while (end - first > 1 && *first == '0') ++first;
      return {first, end, false};
    }
    default:
      return {item, end, false};
  }
}

std::int64_t itemBytesOf(const ItemTable& table) {
  std::int64_t bytes = 0;
  for (int i = 0; i < table.count; ++i) {
    bytes += std::max<std::int32_t>(table.entries[static_cast<std::size_t>(i)].width, 0);
  }
  return bytes;
}

LineMaker::LineMaker(const Settings& settings, LineOptions options)
    : delimiter_(settings.delimiter),
      quoted_(settings.quoted),
      keepPads_(options.keepPads),
      stops_(kLineFeed, kCarriageReturn, kCtrlZ, settings.quoted ? kQuote : settings.delimiter) {
  count_ = settings.table.count;
  for (int i = 0; i < count_; ++i) {
    const ItemDef& def = settings.table.entries[static_cast<std::size_t>(i)];
    items_[i] = {def.type, static_cast<std::size_t>(std::max<std::int32_t>(def.width, 0))};
  }
  itemBytes_ = static_cast<std::size_t>(itemBytesOf(settings.table));
  // Each byte of an item may be a doubled quote; each field has two quotes and a delimiter.
  line_ = std::make_unique<unsigned char[]>(2 * itemBytes_ + 3 * static_cast<std::size_t>(count_) + 1);
}

unsigned char* LineMaker::writeField(unsigned char* to, const ItemText& text, bool checked, int index,
                                     LineProblem& problem) const {
  if (quoted_) *to++ = kQuote;
  unsigned char* from = text.begin;
  while (from != text.end) {
    unsigned char* const stop = checked ? stops_.find(from, text.end) : text.end;
    const auto n = static_cast<std::size_t>(stop - from);
    std::memcpy(to, from, n);
    to += n;
    if (stop == text.end) break;
    if (*stop != kQuote || !quoted_) {
      problem = {*stop == delimiter_ && !quoted_ ? &msg::kDelimiterInItem : &msg::kLineBreakInItem, index + 1};
      return to;
    }
    *to++ = kQuote;  // a quote in a quoted field is written twice
    *to++ = kQuote;
    from = stop + 1;
  }
  if (quoted_) *to++ = kQuote;
  return to;
}

unsigned char* LineMaker::writeEmptyField(unsigned char* to, int index) {
  if (quoted_) {
    *to++ = kQuote;
    *to++ = kQuote;
  }
  const Item& item = items_[index];
  if (item.type == '9' && item.width > 0) emptied_[emptiedCount_++] = index + 1;
  return to;
}

LineProblem LineMaker::make(unsigned char* record) {
  LineProblem problem;
  emptiedCount_ = 0;
  // Most records hold no byte that needs a look: one search over the whole record spares one
  // per field.
  const bool checked = stops_.find(record, record + itemBytes_) != record + itemBytes_;
  unsigned char* to = line_.get();
  int firstBlank = count_;  // blank items since the last field written: left off unless one follows
  unsigned char* item = record;
  for (int i = 0; i < count_; item += items_[i].width, ++i) {
    const ItemText text = keepPads_ ? ItemText{item, item + items_[i].width, false}
                                    : trimItem(items_[i].type, item, items_[i].width);
    if (text.blank) {
      if (i == 0) {
        to = writeEmptyField(to, 0);  // a line always has a first field
      } else if (firstBlank == count_) {
        firstBlank = i;
      }
      continue;
    }
    for (int k = firstBlank; k < i; ++k) {
      *to++ = delimiter_;
      to = writeEmptyField(to, k);
    }
    firstBlank = count_;
    if (i > 0) *to++ = delimiter_;
    to = writeField(to, text, checked, i, problem);
    if (problem) return problem;
  }
  length_ = static_cast<std::size_t>(to - line_.get());
  return problem;
}

}  // namespace tavrenso
