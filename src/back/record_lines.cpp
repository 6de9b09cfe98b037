// Record lines: one fixed-length record back into one delimited line.

#include "back/record_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "codepage/sjis.h"
#include "convert/item_writers.h"
#include "setup/item_table.h"
#include "setup/item_types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrenso {

namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kCtrlZ = 0x1A;
constexpr unsigned char kQuote = '"';

// Pads are runs as a rule (a 40-byte address column holding 12 bytes): sixteen bytes a step
// where SSE2 is there (every x86-64). An item of up to sixteen bytes is looked at in one step as
// the sixteen bytes that end (or start) with it, as long as those lie inside the record
// [low, high); its neighbours' bits are masked off.
#if defined(__SSE2__)
inline unsigned othersThan(const unsigned char* p, unsigned char c) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c))))) & 0xFFFFU;
}
#endif

// The end of [begin, end) without its trailing bytes c.
inline unsigned char* skipBack(const unsigned char* low, unsigned char* begin, unsigned char* end, unsigned char c) {
#if defined(__SSE2__)
  const auto size = end - begin;
  if (size <= 16 && end - low >= 16) {
    const unsigned others = othersThan(end - 16, c) & (0xFFFFU << (16 - size)) & 0xFFFFU;
    return others == 0 ? begin : end - 16 + (32 - __builtin_clz(others));
  }
  while (end - begin >= 16) {
    if (const unsigned others = othersThan(end - 16, c)) return end - 16 + (32 - __builtin_clz(others));
    end -= 16;
  }
#else
  (void)low;
#endif
  while (end > begin && end[-1] == c) --end;
  return end;
}

// The start of [begin, end) without its leading bytes c.
inline unsigned char* skip(unsigned char* begin, unsigned char* end, const unsigned char* high, unsigned char c) {
#if defined(__SSE2__)
  const auto size = end - begin;
  if (size <= 16 && high - begin >= 16) {
    const unsigned others = othersThan(begin, c) & ((1U << size) - 1);
    return others == 0 ? end : begin + __builtin_ctz(others);
  }
  while (end - begin >= 16) {
    if (const unsigned others = othersThan(begin, c)) return begin + __builtin_ctz(others);
    begin += 16;
  }
#else
  (void)high;
#endif
  while (begin < end && *begin == c) ++begin;
  return begin;
}

// The end of the text of an item padded with full-width spaces. tavrenso writes the text,
// then full-width spaces, then the pad's single byte when the width is odd: taken off in the
// opposite order, and only as whole characters, so that the 81 40 inside 83 81 40 (a
// character, then @) stays.
std::size_t fullWidthTextLength(const unsigned char* item, std::size_t width, unsigned char odd) {
  std::size_t keep = 0;
  for (std::size_t i = 0; i < width;) {
    if (isLeadByte(item[i]) && i + 1 < width) {
      if (item[i] != kFullWidthSpace[0] || item[i + 1] != kFullWidthSpace[1]) keep = i + 2;
      i += 2;
    } else {
      if (item[i] != odd || i + 1 != width) keep = i + 1;  // a lone lead byte at the end stays too
      ++i;
    }
  }
  return keep;
}

// How an item's pad comes off, as its type's row says; types whose rows say the same share one.
struct Trim {
  Alignment alignment;
  Filler pad;
  Filler blank;

  constexpr bool operator==(const Trim&) const = default;
};

struct Trims {
  std::array<Trim, kItemTypes.size()> list{};
  std::size_t count = 0;

  constexpr std::size_t indexOf(const Trim& trim) const {
    std::size_t i = 0;
    while (i < count && !(list[i] == trim)) ++i;
    return i;
  }
};

constexpr Trim trimOf(const ItemType& type) { return {type.alignment, type.pad, type.blank}; }

// Tested in this order, the commonest first: text padded after it, numbers, then full width
// (in the rows' own order a record of mostly text columns takes more tests).
constexpr int testOrder(const Trim& trim) {
  if (trim.pad.fullWidth) return 3;
  if (trim.alignment == Alignment::Left) return 0;
  return trim.pad == trim.blank ? 2 : 1;
}

inline constexpr Trims kTrims = [] {
  Trims trims;
  for (int order = 0; order <= 3; ++order) {
    for (const ItemType& type : kItemTypes) {
      const Trim trim = trimOf(type);
      if (testOrder(trim) == order && trims.indexOf(trim) == trims.count) trims.list[trims.count++] = trim;
    }
  }
  return trims;
}();

// An item is trimmed by the bit of its trim: tested one by one, they cost conditional
// branches, which the fixed order of a record's types lets the processor predict; a switch on
// the type letter compiles to a table jump, an indirect branch per item, which it predicts far
// worse (bench/README.md).
static_assert(kTrims.list.size() <= 8, "a bit for each trim");

std::uint8_t trimBitsOf(unsigned char letter) {
  const ItemType* type = itemTypeOf(letter);
  return type == nullptr ? 0 : static_cast<std::uint8_t>(1U << kTrims.indexOf(trimOf(*type)));
}

// The item [item, end) inside the record [low, high) without its pad, the pad's bytes constant.
// A pad of the blank form's byte (spaces) comes off whole, and an item of nothing else is blank;
// any other pad (zeros) is part of what the item says: an item of nothing but pad keeps one
// byte of it, and only the blank form is blank.
template <std::size_t kIndex>
[[gnu::always_inline]] inline ItemText trimmedAs(unsigned char* item, unsigned char* end, const unsigned char* low,
                                                 const unsigned char* high) {
  constexpr const Trim& kTrim = kTrims.list[kIndex];
  constexpr unsigned char kPad = kTrim.pad.byte;
  constexpr bool kLeft = kTrim.alignment == Alignment::Left;
  if constexpr (kTrim.pad.fullWidth) {
    static_assert(kLeft && kTrim.blank == kTrim.pad, "a full-width pad stands after the text and is the blank form");
    unsigned char* const last = item + fullWidthTextLength(item, static_cast<std::size_t>(end - item), kPad);
    return {item, last, last == item};
  } else if constexpr (kTrim.pad == kTrim.blank) {
    if constexpr (kLeft) {
      unsigned char* const last = skipBack(low, item, end, kPad);
      return {item, last, last == item};
    } else {
      unsigned char* const first = skip(item, end, high, kPad);
      return {first, end, first == end};
    }
  } else {
    static_assert(!kTrim.blank.fullWidth, "a full-width blank form is the pad");
    constexpr unsigned char kBlank = kTrim.blank.byte;
    if (item == end || (*item == kBlank && skip(item, end, high, kBlank) == end)) return {item, item, true};
    if constexpr (kLeft) {
      return {item, skipBack(low, item + 1, end, kPad), false};  // the first byte stays
    } else {
      return {skip(item, end - 1, high, kPad), end, false};  // the last byte stays, a zero too
    }
  }
}

// The item [item, end) inside the record [low, high), trimmed as the bits say from the k-th
// trim on; no bit: whole. Inlined into each of the line loops: as a call it costs them dearly
// (bench/README.md).
template <std::size_t k = 0>
[[gnu::always_inline]] inline ItemText trimmed(std::uint8_t bits, unsigned char* item, unsigned char* end,
                                               const unsigned char* low, const unsigned char* high) {
  if constexpr (k == kTrims.count) {
    return {item, end, false};
  } else {
    if ((bits & (1U << k)) != 0) return trimmedAs<k>(item, end, low, high);
    return trimmed<k + 1>(bits, item, end, low, high);
  }
}

// True when [p, end) may hold a byte of the stop set: LF, CR and Ctrl-Z, all below 0x20 like a
// TAB, and the one other stop (a comma or a quote). Any byte below 0x20 counts, so that one
// unsigned comparison covers four stops; a record with another control byte merely takes the
// exact search. Thirty-two bytes a step where SSE2 is there.
inline bool mayHoldStop(const unsigned char* p, const unsigned char* end, unsigned char other) {
#if defined(__SSE2__)
  const __m128i belowSpace = _mm_set1_epi8(0x1F);
  const __m128i otherStop = _mm_set1_epi8(static_cast<char>(other));
  const auto hits = [&](const unsigned char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, belowSpace), belowSpace), _mm_cmpeq_epi8(v, otherStop));
  };
  for (; end - p >= 32; p += 32) {
    if (_mm_movemask_epi8(_mm_or_si128(hits(p), hits(p + 16))) != 0) return true;
  }
  if (end - p >= 16) {
    if (_mm_movemask_epi8(_mm_or_si128(hits(p), hits(end - 16))) != 0) return true;
    return false;
  }
#endif
  for (; p != end; ++p) {
    if (*p < 0x20 || *p == other) return true;
  }
  return false;
}

// Copies n bytes with two fixed-size moves when n is at most 32 (most fields): no branch on the
// length, which changes from field to field. Reads and writes up to 32 bytes from either start.
inline unsigned char* copyField(unsigned char* to, const unsigned char* from, std::size_t n) {
  if (n <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + 16, from + 16, 16);
  } else {
    std::memcpy(to, from, n);
  }
  return to + n;
}

}  // namespace

ItemText trimItem(unsigned char type, unsigned char* item, std::size_t width) {
  return trimmed(trimBitsOf(type), item, item + width, item, item + width);
}

LineMaker::LineMaker(const Settings& settings, LineOptions options)
    : LineMaker(settings, settings.table, nullptr, options) {}

LineMaker::LineMaker(const Settings& settings, const ItemTable& table, const std::string* name, LineOptions options)
    : delimiter_(settings.delimiter),
      quoted_(settings.quoted),
      stops_(kLineFeed, kCarriageReturn, kCtrlZ, settings.quoted ? kQuote : settings.delimiter) {
  count_ = table.count;
  if (name != nullptr && count_ > 0) setName(*name);
  for (int i = 0; i < count_; ++i) {
    const ItemDef& def = table.entries[static_cast<std::size_t>(i)];
    const ItemType* type = itemTypeOf(def.type);
    // --keep-pads: no type's trim, so every item is written whole and none is blank.
    items_[i] = {options.keepPads ? std::uint8_t{0} : trimBitsOf(def.type), type != nullptr && type->pad != type->blank,
                 static_cast<std::size_t>(std::max<std::int32_t>(def.width, 0))};
  }
  for (int i = 0; i < count_; ++i) wide_ = wide_ || items_[i].width > kMaxFieldLength;
  itemBytes_ = static_cast<std::size_t>(recordLength(table, 0));
  // Each byte of an item may be a doubled quote; each field has two quotes and a delimiter.
  maxLineLength_ = 2 * itemBytes_ + 3 * static_cast<std::size_t>(count_) + nameLength_;
  line_ = std::make_unique<unsigned char[]>(maxLineLength_ + kMakeSlack);
}

void LineMaker::setName(std::string_view name) {
  named_ = true;
  unsigned char* to = nameField_;
  if (quoted_) *to++ = kQuote;
  for (const char c : name.substr(0, kMaxLayoutName)) {  // the loader takes no longer name
    const auto byte = static_cast<unsigned char>(c);
    if (nameProblem_ == nullptr && (byte == kLineFeed || byte == kCarriageReturn || byte == kCtrlZ)) {
      nameProblem_ = &msg::kLineBreakInItem;
    } else if (nameProblem_ == nullptr && !quoted_ && byte == delimiter_) {
      nameProblem_ = &msg::kDelimiterInItem;
    }
    if (quoted_ && byte == kQuote) *to++ = kQuote;
    *to++ = byte;
  }
  if (quoted_) *to++ = kQuote;
  nameLength_ = static_cast<std::size_t>(to - nameField_);
  std::memset(to, 0, sizeof nameField_ - nameLength_);
}

// Out of the line loops, which it would make too large to be inlined where they are chosen.
unsigned char* LineMaker::writeName(unsigned char* to, Finding& problem) const {
  if (nameProblem_ != nullptr) {
    problem = {nameProblem_, 0, 1};
    return to;
  }
  return copyField(to, nameField_, nameLength_);
}

// A field that holds a byte of the stop set: each quote doubled under -q, any other such byte
// a problem.
unsigned char* LineMaker::writeCheckedField(unsigned char* to, const ItemText& text, int index,
                                            Finding& problem) const {
  for (unsigned char* from = text.begin;;) {
    unsigned char* const stop = stops_.find(from, text.end);
    to = copyField(to, from, static_cast<std::size_t>(stop - from));
    if (stop == text.end) return to;
    if (*stop != kQuote || !quoted_) {
      problem = {*stop == delimiter_ && !quoted_ ? &msg::kDelimiterInItem : &msg::kLineBreakInItem, 0, index + 1};
      return to;
    }
    *to++ = kQuote;  // a quote in a quoted field is written twice
    *to++ = kQuote;
    from = stop + 1;
  }
}

template <bool kQuoted>
unsigned char* LineMaker::writeEmptyField(unsigned char* to, int index) {
  if (kQuoted) {
    *to++ = kQuote;
    *to++ = kQuote;
  }
  const Item& item = items_[index];
  if (item.padsEmpty && item.width > 0) emptied_[emptiedCount_++] = index + 1;
  return to;
}

template <bool kQuoted, bool kChecked>
unsigned char* LineMaker::writeText(unsigned char* to, const ItemText& text, int index, Finding& problem) const {
  if (kQuoted) *to++ = kQuote;
  if (kChecked) {
    // tavrenso reads a field of the item's own bytes, a doubled quote once: longer than it
    // takes, it would stop there.
    if (static_cast<std::size_t>(text.end - text.begin) > kMaxFieldLength) {
      problem = {&msg::kItemTooLong, 0, index + 1};
      return to;
    }
    to = writeCheckedField(to, text, index, problem);
  } else {
    to = copyField(to, text.begin, static_cast<std::size_t>(text.end - text.begin));
  }
  if (kQuoted) *to++ = kQuote;
  return to;
}

// Compiled four times over, for -q or not and for a record that needs its bytes looked at or
// not: the per-field tests that these decide would otherwise weigh on the loop. What the
// loop reads of the maker is copied first: every byte stored through to may alias it.
template <bool kQuoted, bool kChecked>
unsigned char* LineMaker::makeLine(unsigned char* record, unsigned char* to, Finding& problem) {
  emptiedCount_ = 0;
  const int count = count_;
  if (count == 0) return to;
  const unsigned char delimiter = delimiter_;
  const Item* const items = items_;
  const unsigned char* const high = record + itemBytes_;
  unsigned char* item = record + items[0].width;
  if (named_) {  // once a record, and the same way every time: a branch that costs nothing
    to = writeName(to, problem);
    if (problem) return to;
  } else {
    const ItemText first = trimmed(items[0].trim, record, item, record, high);
    to = first.blank ? writeEmptyField<kQuoted>(to, 0) : writeText<kQuoted, kChecked>(to, first, 0, problem);
    if (kChecked && problem) return to;
  }
  int blanks = 0;  // blank items since the last field written: left off unless a field follows
  for (int i = 1; i < count; ++i) {
    unsigned char* const end = item + items[i].width;
    const ItemText text = trimmed(items[i].trim, item, end, record, high);
    item = end;
    if (text.blank) {
      ++blanks;
      continue;
    }
    for (; blanks > 0; --blanks) {
      *to++ = delimiter;
      to = writeEmptyField<kQuoted>(to, i - blanks);
    }
    *to++ = delimiter;
    to = writeText<kQuoted, kChecked>(to, text, i, problem);
    if (kChecked && problem) return to;
  }
  return to;
}

unsigned char* LineMaker::make(unsigned char* record, unsigned char* to, Finding& problem) {
  // Most records hold no byte that needs a look: one search over the whole record spares one
  // per field. A table with an item wider than a field that tavrenso reads has every record's
  // texts measured (tested after the search, which costs the common tables nothing more).
  const bool checked = mayHoldStop(record, record + itemBytes_, quoted_ ? kQuote : delimiter_) || wide_;
  if (quoted_) {
    return checked ? makeLine<true, true>(record, to, problem) : makeLine<true, false>(record, to, problem);
  }
  return checked ? makeLine<false, true>(record, to, problem) : makeLine<false, false>(record, to, problem);
}

int LineMaker::itemAt(const unsigned char* line, std::size_t offset) const {
  // The delimiter, the quote, CR and LF are no trail bytes: each stands for itself.
  int item = 1;
  bool inQuotes = false;
  for (std::size_t i = 0; i < offset; ++i) {
    if (quoted_ && line[i] == kQuote) {
      inQuotes = !inQuotes;  // a doubled quote turns twice
    } else if (line[i] == delimiter_ && !inQuotes) {
      ++item;
    }
  }
  return item;
}

Finding LineMaker::make(unsigned char* record) {
  Finding problem;
  length_ = static_cast<std::size_t>(make(record, line_.get(), problem) - line_.get());
  return problem;
}

}  // namespace tavrenso
