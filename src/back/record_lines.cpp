// Record lines: one fixed-length record back into one delimited line.

#include "back/record_lines.h"

#include <algorithm>
#include <cstring>

#include "convert/width_tables.h"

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

// What each type takes off, as bits: tested one by one, they cost conditional branches, which
// the fixed order of a record's types lets the processor predict; a switch on the type letter
// compiles to a table jump, an indirect branch per item, which it predicts far worse
// (bench/README.md).
enum TrimBits : std::uint8_t {
  kTrailingSpaces = 1,  // M, X
  kLeadingSpaces = 2,   // Z
  kLeadingZeros = 4,    // 9
  kFullWidthPads = 8,   // N
};

std::uint8_t trimBitsOf(unsigned char type) {
  switch (type) {
    case 'M': case 'X': return kTrailingSpaces;
    case 'Z': return kLeadingSpaces;
    case '9': return kLeadingZeros;
    case 'N': return kFullWidthPads;
    default: return 0;
  }
}

// The item [item, end) inside the record [low, high), trimmed as the bits say. Inlined into
// each of the line loops: as a call it costs them dearly (bench/README.md).
[[gnu::always_inline]] inline ItemText trimmed(std::uint8_t bits, unsigned char* item, unsigned char* end,
                                               const unsigned char* low, const unsigned char* high) {
  if ((bits & kTrailingSpaces) != 0) {
    unsigned char* const last = skipBack(low, item, end, ' ');
    return {item, last, last == item};
  }
  if ((bits & kLeadingZeros) != 0) {
    if (item == end || (*item == ' ' && skip(item, end, high, ' ') == end)) {
      return {item, item, true};  // the blank form: no number at all
    }
    return {skip(item, end - 1, high, '0'), end, false};  // the last byte stays, a zero too
  }
  if ((bits & kLeadingSpaces) != 0) {
    unsigned char* const first = skip(item, end, high, ' ');
    return {first, end, first == end};
  }
  if ((bits & kFullWidthPads) != 0) {
    unsigned char* const last = item + fullWidthTextLength(item, static_cast<std::size_t>(end - item));
    return {item, last, last == item};
  }
  return {item, end, false};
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
      stops_(kLineFeed, kCarriageReturn, kCtrlZ, settings.quoted ? kQuote : settings.delimiter) {
  count_ = settings.table.count;
  for (int i = 0; i < count_; ++i) {
    const ItemDef& def = settings.table.entries[static_cast<std::size_t>(i)];
    // --keep-pads: no type's trim, so every item is written whole and none is blank.
    items_[i] = {options.keepPads ? std::uint8_t{0} : trimBitsOf(def.type), def.type == '9',
                 static_cast<std::size_t>(std::max<std::int32_t>(def.width, 0))};
  }
  itemBytes_ = static_cast<std::size_t>(itemBytesOf(settings.table));
  // Each byte of an item may be a doubled quote; each field has two quotes and a delimiter.
  maxLineLength_ = 2 * itemBytes_ + 3 * static_cast<std::size_t>(count_);
  line_ = std::make_unique<unsigned char[]>(maxLineLength_ + kMakeSlack);
}

// A field that holds a byte of the stop set: each quote doubled under -q, any other such byte
// a problem.
unsigned char* LineMaker::writeCheckedField(unsigned char* to, const ItemText& text, int index,
                                            LineProblem& problem) const {
  for (unsigned char* from = text.begin;;) {
    unsigned char* const stop = stops_.find(from, text.end);
    to = copyField(to, from, static_cast<std::size_t>(stop - from));
    if (stop == text.end) return to;
    if (*stop != kQuote || !quoted_) {
      problem = {*stop == delimiter_ && !quoted_ ? &msg::kDelimiterInItem : &msg::kLineBreakInItem, index + 1};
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
  if (item.number && item.width > 0) emptied_[emptiedCount_++] = index + 1;
  return to;
}

template <bool kQuoted, bool kChecked>
unsigned char* LineMaker::writeText(unsigned char* to, const ItemText& text, int index, LineProblem& problem) const {
  if (kQuoted) *to++ = kQuote;
  if (kChecked) {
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
unsigned char* LineMaker::makeLine(unsigned char* record, unsigned char* to, LineProblem& problem) {
  emptiedCount_ = 0;
  const int count = count_;
  if (count == 0) return to;
  const unsigned char delimiter = delimiter_;
  const Item* const items = items_;
  const unsigned char* const high = record + itemBytes_;
  unsigned char* item = record + items[0].width;
  const ItemText first = trimmed(items[0].trim, record, item, record, high);
  to = first.blank ? writeEmptyField<kQuoted>(to, 0) : writeText<kQuoted, kChecked>(to, first, 0, problem);
  if (kChecked && problem) return to;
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

unsigned char* LineMaker::make(unsigned char* record, unsigned char* to, LineProblem& problem) {
  // Most records hold no byte that needs a look: one search over the whole record spares one
  // per field.
  const bool checked = mayHoldStop(record, record + itemBytes_, quoted_ ? kQuote : delimiter_);
  if (quoted_) {
    return checked ? makeLine<true, true>(record, to, problem) : makeLine<true, false>(record, to, problem);
  }
  return checked ? makeLine<false, true>(record, to, problem) : makeLine<false, false>(record, to, problem);
}

LineProblem LineMaker::make(unsigned char* record) {
  LineProblem problem;
  length_ = static_cast<std::size_t>(make(record, line_.get(), problem) - line_.get());
  return problem;
}

}  // namespace tavrenso
