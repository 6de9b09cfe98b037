// Reads the input and hands each finished field to the item writers.
// Scan states: Plain      outside quotes (start, and after every field end)
//              Quoted     inside quotes
//              QuoteSeen  inside quotes, right after a quote not yet stored
// With --cell-breaks (and -q) a line feed met in Quoted continues the field, its text stored
// in place of the line end, and the record keeps the line number of its first line; the line
// counter moves past all of its lines when it ends. Everywhere else a line feed ends the record.

#include "convert/record_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "convert/byte_search.h"
#include "convert/item_writers.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

enum class ScanState { Plain, Quoted, QuoteSeen };

// The state after byte c (no line feed) for a reader that passes over a record unscanned (the
// rest of a failed one in an observed scan, a header) but with --cell-breaks must know where
// its quotes stand: handle()'s rules for the bytes that move between the states (with -q).
ScanState stateAfter(ScanState state, unsigned char c, unsigned char delimiter) {
  if (c == '"') return state == ScanState::Quoted ? ScanState::QuoteSeen : ScanState::Quoted;
  if (state != ScanState::QuoteSeen || c == '\r') return state;
  return c == delimiter ? ScanState::Plain : ScanState::Quoted;
}

// Walks [p, end) from state by those rules, counting the line feeds that stand inside quotes, to
// the line feed that ends the record: returns it, or end when the record goes on past end.
unsigned char* recordEnd(unsigned char* p, unsigned char* end, ScanState& state, std::uint32_t& quotedLineFeeds,
                         unsigned char delimiter) {
  for (; p != end; ++p) {
    if (*p != '\n') {
      state = stateAfter(state, *p, delimiter);
    } else if (state == ScanState::Quoted) {
      ++quotedLineFeeds;
    } else {
      return p;
    }
  }
  return end;
}

// The character that ended the input's decoding, as the message that names it.
Finding decodingFinding(const Utf8Step& stop, std::int32_t line, std::int32_t item) {
  if (stop.stop == Utf8Stop::NoCp932Form) {
    return {&msg::kNoCodeForCharacter, line, item, static_cast<std::int64_t>(stop.codePoint)};
  }
  return {&msg::kInvalidUtf8, line, item, bytesAsNumber(stop.bytes.data(), stop.byteCount)};
}

// Thrown to stop a conversion at its first error; convertRecords hands it back as a value.
struct Stopped {
  Finding finding;
};

// Adds the decimal number text[0..n) (most significant digit first) to digits (least first).
void addDigits(std::string& digits, const unsigned char* text, std::size_t n) {
  while (n > 0 && *text == '0') ++text, --n;
  if (digits.size() < n) digits.resize(n, '0');
  int carry = 0;
  std::size_t i = 0;
  for (; i < n; ++i) {
    const int d = (digits[i] - '0') + (text[n - 1 - i] - '0') + carry;
    digits[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  for (; carry != 0 && i < digits.size(); ++i) {
    const int d = (digits[i] - '0') + carry;
    digits[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  if (carry != 0) digits.push_back('1');
}

// small into the digits.
void flushSmall(RunningTotal& total) {
  unsigned char text[20];
  std::size_t n = sizeof text;
  for (std::uint64_t v = total.small; v != 0; v /= 10) text[--n] = static_cast<unsigned char>('0' + v % 10);
  addDigits(total.digits, text + n, sizeof text - n);
  total.small = 0;
}

void addSmall(RunningTotal& total, std::uint64_t value) {
  if (total.small > UINT64_MAX - value) flushSmall(total);
  total.small += value;
}

void addTotal(RunningTotal& to, const RunningTotal& from) {
  to.count += from.count;
  addSmall(to, from.small);
  if (from.digits.empty()) return;
  std::string text(from.digits.rbegin(), from.digits.rend());
  addDigits(to.digits, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A total's value as written: decimal digits, most significant first, "0" for zero.
void totalText(const RunningTotal& total, bool sum, std::string& text) {
  text.clear();
  if (!sum) {
    std::uint64_t n = total.count;
    do {
      text.push_back(static_cast<char>('0' + n % 10));
      n /= 10;
    } while (n != 0);
    std::reverse(text.begin(), text.end());
    return;
  }
  RunningTotal whole = total;
  flushSmall(whole);
  std::size_t n = whole.digits.size();
  while (n > 0 && whole.digits[n - 1] == '0') --n;
  text.assign(whole.digits.rend() - static_cast<std::ptrdiff_t>(n), whole.digits.rend());
  if (text.empty()) text = "0";
}

// Whether text[0..n), n from 1 to 8, is all digits, and their value, eight bytes at a time:
// reads eight bytes at text, which the reader's slack and the field buffer hold.
[[gnu::always_inline]] inline bool shortDigits(const unsigned char* text, std::size_t n, std::uint64_t& value) {
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL;
  std::uint64_t x;
  std::memcpy(&x, text, 8);
  // The first byte is the most significant digit: the n bytes go to the end, zeros before them.
  const auto shift = static_cast<unsigned>(8 * (8 - n));
  if (shift != 0) x = (x << shift) | (kZeros >> (64 - shift));
  if ((x & kHigh) != kZeros || ((x + 0x0606060606060606ULL) & kHigh) != kZeros) return false;
  x -= kZeros;
  x = ((x * 2561) >> 8) & 0x00FF00FF00FF00FFULL;
  x = ((x * 6553601) >> 16) & 0x0000FFFF0000FFFFULL;
  value = (x * 42949672960001ULL) >> 32;
  return true;
}

// The same for n from 1 to 16: reads eight bytes at text, and from 9 on the last eight too.
[[gnu::always_inline]] inline bool digitsValue(const unsigned char* text, std::size_t n, std::uint64_t& value) {
  if (n <= 8) return shortDigits(text, n, value);
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  const bool digits = shortDigits(text, n - 8, high) && shortDigits(text + n - 8, 8, low);
  value = high * 100000000 + low;
  return digits;
}

bool isBlankByte(unsigned char c) { return c == ' ' || c == '\t'; }

// Whether a computed item's field agrees with its value: empty or blanks, or the same number
// with any leading zeros and blanks around it.
bool givenAgrees(std::string_view value, const unsigned char* given, std::size_t length) {
  std::size_t begin = 0;
  std::size_t end = length;
  while (begin < end && isBlankByte(given[begin])) ++begin;
  while (end > begin && isBlankByte(given[end - 1])) --end;
  if (begin == end) return true;
  while (begin + 1 < end && given[begin] == '0') ++begin;
  if (end - begin != value.size()) return false;
  return std::memcmp(given + begin, value.data(), value.size()) == 0;
}

// The digits a value needs: none for zero.
std::size_t significantDigits(std::string_view value) { return value == "0" ? 0 : value.size(); }

// Every layout's items as the scanner needs them, and where each computed item's total and
// each summed item's totals stand.
struct LayoutPlan {
  enum : std::uint8_t { kComputed = 1, kSummed = 2 };
  struct Entry {
    const ItemTable* table;
    std::size_t itemsAt;  // its items' rows in items, special and computedTotal
    int totalsBegin;      // its computed items' totals, in item order
    int totalsEnd;
    std::vector<int> counting;  // the totals that count its records
  };
  std::vector<Entry> layouts;
  std::vector<ShortItem> items;          // not short for a computed or summed item,
  std::vector<ShortItem> plainItems;     // ... which here are as any other
  std::vector<std::uint8_t> special;     // kComputed, kSummed
  std::vector<int> computedTotal;        // a computed item's total
  std::vector<std::vector<int>> summing;  // a summed item's totals that add it,
  std::vector<std::uint32_t> summingAt;   // ... flat: row r's are summingTotals[summingAt[r]..summingAt[r + 1])
  std::vector<int> summingTotals;
  std::vector<int> soleTotal;            // a summed item's one total, -1 if it has several or none
  std::vector<bool> sums;                // per total: a sum, not a count
  std::vector<std::int32_t> widths;      // per total: its item's width
  std::vector<std::size_t> itemOfTotal;  // per total: its row
  int fallback = -1;
  // The layouts by the first byte of their names: the first, then each one's next.
  std::array<int, 256> firstByName{};
  std::vector<int> nextByName;

  LayoutPlan(const Layouts& definition, bool upperCase) {
    fallback = definition.fallback;
    firstByName.fill(-1);
    nextByName.assign(definition.list.size(), -1);
    for (std::size_t l = definition.list.size(); l-- > 0;) {
      const auto first = static_cast<unsigned char>(definition.list[l].name[0]);
      nextByName[l] = firstByName[first];
      firstByName[first] = static_cast<int>(l);
    }
    int totals = 0;
    for (const Layout& layout : definition.list) {
      Entry entry{&layout.table, items.size(), totals, totals + static_cast<int>(layout.computed.size()), {}};
      totals = entry.totalsEnd;
      layouts.push_back(entry);
      for (int i = 0; i < layout.table.count; ++i) items.push_back(ShortItem::of(layout.table.entries[static_cast<std::size_t>(i)], upperCase));
    }
    plainItems = items;
    // A line's first field leaves the scan's short way, for its layout to be picked.
    for (const Entry& entry : layouts) items[entry.itemsAt] = {};
    special.assign(items.size(), 0);
    computedTotal.assign(items.size(), -1);
    summing.resize(items.size());
    sums.assign(static_cast<std::size_t>(totals), false);
    widths.assign(static_cast<std::size_t>(totals), 0);
    itemOfTotal.assign(static_cast<std::size_t>(totals), 0);
    for (std::size_t l = 0; l < definition.list.size(); ++l) {
      const Layout& layout = definition.list[l];
      for (std::size_t j = 0; j < layout.computed.size(); ++j) {
        const ComputedItem& computed = layout.computed[j];
        const int total = layouts[l].totalsBegin + static_cast<int>(j);
        const std::size_t row = layouts[l].itemsAt + static_cast<std::size_t>(computed.item);
        special[row] |= kComputed;
        computedTotal[row] = total;
        items[row] = {};
        sums[static_cast<std::size_t>(total)] = computed.kind == ComputedItem::Kind::Sum;
        widths[static_cast<std::size_t>(total)] = layout.table.entries[static_cast<std::size_t>(computed.item)].width;
        itemOfTotal[static_cast<std::size_t>(total)] = row;
        Entry& source = layouts[static_cast<std::size_t>(computed.source)];
        if (computed.kind == ComputedItem::Kind::Count) {
          source.counting.push_back(total);
        } else {
          const std::size_t summed = source.itemsAt + static_cast<std::size_t>(computed.sourceItem);
          special[summed] |= kSummed;
          summing[summed].push_back(total);
          items[summed] = {};
        }
      }
    }
  }
  std::size_t totalCount() const { return sums.size(); }

  void flatten() {
    summingAt.assign(1, 0);
    soleTotal.clear();
    for (const std::vector<int>& totals : summing) {
      summingTotals.insert(summingTotals.end(), totals.begin(), totals.end());
      summingAt.push_back(static_cast<std::uint32_t>(summingTotals.size()));
      soleTotal.push_back(totals.size() == 1 ? totals[0] : -1);
    }
  }
};

// Observed: an observer hears every field, record end and error, and an error skips the
// rest of its line instead of ending the scan. Compiled apart, so that a conversion without
// an observer carries none of it. Extended: the definition has layouts or the records end in
// other bytes than CR LF; Layered: the definition has layouts, each line's first field picking
// the table its items are written by. Each compiled apart, so that a conversion pays only for
// what it uses.
template <bool Observed, bool Extended, bool Layered>
class RecordScanner {
  static_assert(Extended || !Layered);

 public:
  RecordScanner(const Settings& settings, ConversionSink& sink, ConversionObserver* observer, LayoutTotals& totals,
                FindingTexts& kept)
      : table_(&settings.table),
        sink_(sink),
        observer_(observer),
        delimiter_(settings.delimiter),
        quoteMode_(settings.quoted),
        upperCase_(settings.upperCase),
        cellBreaks_(settings.quoted && settings.longOptions.cellBreaks.has_value()),
        recordEnd_(settings.longOptions.recordEnd),
        breakText_(cellBreaks_ ? settings.longOptions.cellBreaks->data() : ""),
        breakLength_(cellBreaks_ ? settings.longOptions.cellBreaks->size() : 0),
        plainStops_(delimiter_, '\n', quoteMode_ ? '"' : '\n', '\r'),
        quotedStops_('"', '\n', '\r', '\r'),
        fieldStops_(delimiter_, quoteMode_),
        count_(settings.table.count),
        kept_(kept) {
    if constexpr (!Layered) {
      for (std::size_t i = 0; i < shortItems_.size(); ++i) shortItems_[i] = ShortItem::of(table_->entries[i], upperCase_);
      items_ = shortItems_.data();
      special_ = noneSpecial_.data();
    } else {
      plan_ = std::make_unique<LayoutPlan>(settings.layouts, upperCase_);
      plan_->flatten();
      layoutList_ = &settings.layouts.list;
      totals_ = &totals;
      const std::size_t n = plan_->totalCount();
      if (totals.totals.size() != n) totals.totals.assign(n, {});
      if (totals.deferred) totals.reset.assign(n, 0);
      values_.resize(n);
      pending_.assign(n, 0);
      deltas_.resize(n);
      useLayout(0);  // until the first line picks its own
    }
  }

  // Consumes one block of delivered bytes.
  void scan(unsigned char* p, unsigned char* end, bool mayHoldNul) {
    while (p != end) {
      if (Observed && skipping_) {
        p = cellBreaks_ ? skipRestOfRecord(p, end) : skipRestOfLine(p, end);
        continue;
      }
      if (state_ == ScanState::Plain && fieldLength_ == 0 && !mayHoldNul) {
        p = scanWholeFields(p, end);
        if constexpr (Layered && !Observed) {
          if (pickField_ != nullptr) {
            pickFirstField();
            continue;  // the line's fields from its first, by the layout picked
          }
        }
        if (p == end) return;
        if (Observed && skipping_) continue;
      }
      if (state_ != ScanState::QuoteSeen) {
        unsigned char* stop = (state_ == ScanState::Plain ? plainStops_ : quotedStops_).find(p, end);
        if (stop != p) storeRun(p, static_cast<std::size_t>(stop - p));
        p = stop;
        if (p == end) return;
        if (Observed && skipping_) continue;
      }
      handle(*p++);
    }
  }

  // The common case: fields that stand whole in the block go to their writers where they
  // stand, without a copy (a writer terminates its field over the byte that ended it).
  // Returns where this stops: at the end of the block, or at the first field that needs
  // the byte-by-byte rules (a quote inside a field, a field too long, one that spans
  // blocks). This must take every field exactly as handle() would, byte by byte: the
  // scanner's differential test (every input at block size 1, which takes next to no fast
  // path, against larger blocks) and the fuzzer's re-runs at other sizes hold them together.
  unsigned char* scanWholeFields(unsigned char* p, unsigned char* end) {
    // Locals, not members: every byte stored into the output buffer may alias a member,
    // which would make the compiler reload each of them per field. The output cursor is a
    // local too, handed back to the writer around every call that writes.
    TextWriter& out = sink_.output;
    const ShortItem* items = Extended ? items_ : shortItems_.data();
    const unsigned char delimiter = delimiter_;
    int count = count_;  // Extended: the line's layout's, once its first field has picked it
    int index = itemIndex_;
    unsigned char* to = out.cursor();
    unsigned char* const toLimit = out.limit();
    const auto leave = [&](unsigned char* at) {
      out.moveCursor(to);
      itemIndex_ = index;
      if (index > 0) lineHasBytes_ = true;  // a delimiter has ended a field of this line
      return at;
    };
    // The stops of 64 bytes at a time as bits: each field then costs a bit scan, not a
    // search of its own. The reader's slack makes the 64-byte reads safe past the end.
    unsigned char* base = p;
    FieldStops::Masks stops = fieldStops_.at(base, p, end);
    const auto nextChunk = [&] {
      base += 64;
      if (base >= end) return false;
      stops = fieldStops_.at(base, p, end);  // p may stand past base, behind a CR LF
      return true;
    };
    for (;;) {
      while (stops.all == 0) {
        if (!nextChunk()) return leave(p);
      }
      const int at = __builtin_ctzll(stops.all);
      const std::uint64_t lowest = stops.all & (0 - stops.all);
      unsigned char* stop = base + at;
      unsigned char* field = p;
      auto length = static_cast<std::size_t>(stop - p);
      unsigned char c = delimiter;
      if ((stops.others & lowest) == 0) {
        stops.all ^= lowest;  // a delimiter, the common case: nothing more to look at
      } else {
        c = *stop;
        if (c == '\r') {
          // CR LF ends the line like LF alone; a CR anywhere else is dropped from inside
          // its field, which takes the byte-by-byte rules.
          if (stop + 1 == end || stop[1] != '\n') return leave(p);
          ++stop;
          c = '\n';
        } else if (c == '"') {
          // A quoted field: whole when its closing quote stands right before the delimiter
          // or the line end (a CR LF too). Anything else (text before the opening quote, a
          // doubled quote, text after the closing one, no closing quote in the block) takes
          // the byte-by-byte rules. Inside the quotes only the others count. (Kept inline:
          // as a function of its own it cost more on unquoted input; bench/README.md.)
          if (length != 0) return leave(p);
          stops.others &= ~FieldStops::bitsBelow(at + 1);
          while (stops.others == 0) {
            if (!nextChunk()) return leave(p);
          }
          unsigned char* close = base + __builtin_ctzll(stops.others);
          if (*close != '"' || close + 1 == end) return leave(p);
          stop = close + 1;
          if (*stop == '\r' && stop + 1 < end && stop[1] == '\n') ++stop;
          c = *stop;
          if (c != delimiter && c != '\n') return leave(p);
          field = p + 1;
          length = static_cast<std::size_t>(close - field);
        }
        // Go on behind the byte that ended the field.
        stops.all &= ~FieldStops::bitsBelow(stop + 1 - base);
        stops.others &= stops.all;
      }
      if (length > kMaxFieldLength) return leave(p);
      if constexpr (Layered && Observed) {
        if (index == 0) {
          if (!pickLayout(field, length)) {
            p = stop + 1;
            leave(p);
            failNoLayout(field, length, c == '\n');
            if (skipping_) return p;
            index = itemIndex_;
            to = out.cursor();
            continue;
          }
          items = items_;
          count = count_;
        }
      }
      if constexpr (Observed) observer_->field(sink_.lineNumber, index, field, length);
      if (toLimit - to < static_cast<std::ptrdiff_t>(2 * ShortItem::kMaxWidth) ||
          !items[index].write(to, field, length)) {
        out.moveCursor(to);
        if constexpr (Layered && !Observed) {
          // A line's first field always comes here (its short item is empty), and so the loop
          // tests nothing more per field than without layouts (bench/README.md).
          if (index == 0) {
            if (picked_) {
              picked_ = false;  // scan() has picked this line's layout, and the items above are its
            } else if (repeatsPlainLayout(field, length)) {
              // The layout of the line before, which computes nothing: only its count moves.
              if (plainCount_ != nullptr) ++*plainCount_;
            } else {
              // Picked by scan(), which comes back here with the new layout's items.
              pickField_ = field;
              pickLength_ = length;
              itemIndex_ = 0;
              return p;
            }
          }
        }
        if (Extended && special_[index] == LayoutPlan::kSummed) {
          // Added to its totals, then written as any item is.
          if (!addSummedField(index, field, length)) {
            itemIndex_ = index;
            return p;  // only an observed scan comes back, and it skips the line from here
          }
          if (toLimit - to >= static_cast<std::ptrdiff_t>(2 * ShortItem::kMaxWidth) &&
              plainItems_[index].write(to, field, length)) {
            out.moveCursor(to);
          } else if (!writeItem(table_->entries[static_cast<std::size_t>(index)], index, upperCase_, field, length,
                                false, sink_)) {
            itemIndex_ = index;
            return failInvalidType(p);
          }
        } else if (Extended && special_[index] != 0) {
          if (!writeSpecial(index, field, length, false, false)) {
            itemIndex_ = index;
            return p;  // only an observed scan comes back, and it skips the line from here
          }
        } else if (Layered && index == 0 && toLimit - to >= static_cast<std::ptrdiff_t>(2 * ShortItem::kMaxWidth) &&
                   plainItems_[0].write(to, field, length)) {
          out.moveCursor(to);
        } else if (!writeItem(table_->entries[static_cast<std::size_t>(index)], index, upperCase_, field, length,
                              false, sink_)) {
          itemIndex_ = index;
          return failInvalidType(p);
        }
        to = out.cursor();
      }
      p = stop + 1;
      if (c == delimiter && index + 1 < count) {  // the next field of the same line
        ++index;
        continue;
      }
      leave(p);
      afterField(c);  // a line end, or one field too many
      if (Observed && skipping_) return p;
      index = itemIndex_;
      to = out.cursor();
    }
  }

  // Kept out of line: the fast path's registers are worth more than this rare call.
  [[gnu::noinline, gnu::cold]] unsigned char* failInvalidType(unsigned char* p) {
    fail({&msg::kItemTypeInvalid}, false);
    return p;  // only an observed scan comes back, and it skips the line from here
  }

  // A last line that lacks its line feed is completed as if one followed, so no delivered
  // byte is lost; the end of the data after a line feed adds nothing.
  void finish() {
    if (Observed && skipping_) return;  // the rest of a failed line: nothing to complete
    if (lineHasBytes_) {
      completing_ = true;
      endField('\n');
    }
  }

  // A character written as the replacement stands next, in the item that the next byte goes
  // to. Its notice comes before those of the X item it may stand in, which come at the item's
  // end.
  void replaced(char32_t codePoint) {
    if (Observed && skipping_) return;  // the rest of a failed line writes nothing
    sink_.notices.replaced(sink_.lineNumber, itemIndex_ + 1, codePoint);
  }

  // The first error an observed scan met.
  const Finding& firstError() const { return first_; }

  // The character that ended the input's decoding, named where it stands: after every byte
  // scanned so far, in the line and item that the next byte would have gone to.
  Finding decodingFinding(const Utf8Step& stop) const { return tavrenso::decodingFinding(stop, sink_.lineNumber, itemIndex_ + 1); }

  // Observed: the observer hears of the character as of any other error, and the scan goes on
  // behind it, as if it had not been there.
  void decodingStopped(const Utf8Step& stop) {
    const Finding finding = decodingFinding(stop);
    observer_->error(finding);
    if (!first_) first_ = finding;
  }

 private:
  void handle(unsigned char c) {
    if (c == '\r') return;  // dropped wherever it stands, as if it had never been read
    lineHasBytes_ = true;
    if (c == delimiter_ && state_ != ScanState::Quoted) {  // classes tested in this order
      endField(c);
    } else if (c == '\n') {
      if (state_ == ScanState::Quoted && cellBreaks_) {
        continueField();
        return;
      }
      endField(c);  // ends the record in every other state
    } else if (c == '"' && quoteMode_) {
      onQuote();
    } else {
      storeByte(c);
      if (state_ == ScanState::QuoteSeen) {
        if constexpr (Observed) observer_->quoteDropped(sink_.lineNumber, itemIndex_, false);
        state_ = ScanState::Quoted;
      }
    }
  }

  void onQuote() {
    if (state_ == ScanState::Plain) {
      if constexpr (Observed) {
        if (fieldLength_ > 0) observer_->quoteDropped(sink_.lineNumber, itemIndex_, true);
      }
      state_ = ScanState::Quoted;
    } else if (state_ == ScanState::Quoted) {
      state_ = ScanState::QuoteSeen;
    } else if (fieldLength_ >= kMaxFieldLength) {
      failTooLong(msg::kFieldTooLong, false);  // a doubled quote may not become the 1025th byte
    } else {
      field_[fieldLength_++] = '"';
      state_ = ScanState::Quoted;
    }
  }

  // The buffer takes one byte past the limit, so that a field of 1025 bytes is refused at
  // its end and a 1026th byte when it arrives, each with its own message.
  void storeByte(unsigned char c) {
    if (fieldLength_ == kFieldBufferSize) {
      failTooLong(msg::kFieldTooLong, false);
      return;
    }
    field_[fieldLength_++] = c;
  }

  void storeRun(const unsigned char* bytes, std::size_t n) {
    lineHasBytes_ = true;
    if (n > kFieldBufferSize - fieldLength_) {
      failTooLong(msg::kFieldTooLong, false);
      return;
    }
    std::memcpy(field_.data() + fieldLength_, bytes, n);
    fieldLength_ += n;
  }

  // A line end inside the quotes, with --cell-breaks: the field goes on, the break's text in
  // it, counted against the field's limit like every byte of it.
  void continueField() {
    ++breaks_;
    storeRun(reinterpret_cast<const unsigned char*>(breakText_), breakLength_);
  }

  void endField(unsigned char c) {
    // With --cell-breaks only the end of the data can end a record inside quotes: its field
    // ends there, nothing of it lost, and no line follows.
    if (c == '\n') quoteOpen_ = state_ == ScanState::Quoted && !cellBreaks_;
    state_ = ScanState::Plain;
    if (fieldLength_ > kMaxFieldLength) {
      failTooLong(msg::kFieldTooLongAtEnd, c == '\n');
      return;
    }
    const std::size_t length = fieldLength_;
    fieldLength_ = 0;
    if constexpr (Extended) {
      if (itemIndex_ == 0 && Layered && !pickLayout(field_.data(), length)) {
        failNoLayout(field_.data(), length, c == '\n');
        return;
      }
    }
    if constexpr (Observed) observer_->field(sink_.lineNumber, itemIndex_, field_.data(), length);
    if (Extended && special_[itemIndex_] != 0) {
      if (!writeSpecial(itemIndex_, field_.data(), length, true, c == '\n')) return;
    } else if (!writeItem(table_->entries[static_cast<std::size_t>(itemIndex_)], itemIndex_, upperCase_, field_.data(),
                          length, true, sink_)) {
      fail({&msg::kItemTypeInvalid}, c == '\n');
      return;
    }
    afterField(c);
  }

  // c is the byte that ended the field just written.
  void afterField(unsigned char c) {
    if (c == delimiter_) ++itemIndex_;
    if (itemIndex_ >= count_) {
      fail({&msg::kTooManyFields, sink_.lineNumber, itemIndex_ + 1, count_}, c == '\n');
      return;
    }
    if (c == '\n') endRecord();
  }

  void endRecord() {
    for (int i = itemIndex_ + 1; i < count_; ++i) {
      if (Extended && special_[i] != 0) {
        if (!writeSpecial(i, nullptr, 0, false, true)) return;
      } else if (!writeBlankItem(table_->entries[static_cast<std::size_t>(i)], sink_.output)) {
        fail({&msg::kBlankItemTypeInvalid}, true);
        return;
      }
    }
    if (!Extended || recordEnd_ == RecordEnd::CrLf) {
      sink_.output.writeByte('\n');  // stored as CR LF
    } else if (recordEnd_ == RecordEnd::Lf) {
      static constexpr unsigned char kLineFeed = '\n';
      sink_.output.writeText(&kLineFeed, 1);  // the byte itself, past the line end's translation
    }
    if constexpr (Observed) observer_->recordEnd(sink_.lineNumber, itemIndex_ + 1, quoteOpen_, !completing_);
    nextLine();
  }

  void nextLine() {
    // Wraps like the 32-bit counter it is rather than overflowing on a 2^31-line input.
    // The record's line feed, and those inside its quotes with --cell-breaks.
    sink_.lineNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(sink_.lineNumber) + 1U + breaks_);
    breaks_ = 0;
    itemIndex_ = 0;
    lineHasBytes_ = false;
    quoteOpen_ = false;
  }

  // The items of layout l from here on.
  void useLayout(std::size_t l) {
    layout_ = static_cast<int>(l);
    pickedName_ = &(*layoutList_)[l].name;
    const LayoutPlan::Entry& entry = plan_->layouts[l];
    table_ = entry.table;
    count_ = entry.table->count;
    itemsAt_ = entry.itemsAt;
    items_ = plan_->items.data() + entry.itemsAt;
    plainItems_ = plan_->plainItems.data() + entry.itemsAt;
    special_ = plan_->special.data() + entry.itemsAt;
    soleTotal_ = plan_->soleTotal.data() + entry.itemsAt;
  }

  // The line's first field names its layout, or the fallback takes it; false: none does. A
  // layout's computed values are fixed here, before its record adds to any total: they count
  // the records since the last one of their own layout, which starts their totals anew.
  bool pickLayout(const unsigned char* field, std::size_t length) {
    const std::vector<Layout>& list = *layoutList_;
    int picked = plan_->fallback;
    const auto named = [&](int l) {
      const std::string& name = list[static_cast<std::size_t>(l)].name;
      return name.size() == length && std::equal(field, field + length, name.data(), [](unsigned char a, char b) {
               return a == static_cast<unsigned char>(b);
             });
    };
    if (named(layout_)) {
      picked = layout_;  // most lines are of the layout of the line before
    } else if (length != 0 && length <= kMaxLayoutName) {
      for (int l = plan_->firstByName[field[0]]; l >= 0; l = plan_->nextByName[static_cast<std::size_t>(l)]) {
        if (named(l)) {
          picked = l;
          break;
        }
      }
    }
    if constexpr (Observed) observer_->layout(sink_.lineNumber, picked);
    if (picked < 0) return false;
    const auto l = static_cast<std::size_t>(picked);
    if (picked != layout_) useLayout(l);
    const LayoutPlan::Entry& entry = plan_->layouts[l];
    // The next line of the same layout may take the short way when this one computes nothing
    // and counts in one total at most.
    plainRepeat_ = entry.totalsBegin == entry.totalsEnd && entry.counting.size() <= 1;
    plainCount_ = entry.counting.empty() ? nullptr : &totals_->totals[static_cast<std::size_t>(entry.counting[0])].count;
    for (int t = entry.totalsBegin; t < entry.totalsEnd; ++t) {
      const auto at = static_cast<std::size_t>(t);
      RunningTotal& total = totals_->totals[at];
      if (totals_->deferred && totals_->reset[at] == 0) {
        pending_[at] = 1;
        deltas_[at] = total;
        totals_->reset[at] = 1;
      } else {
        pending_[at] = 0;
        totalText(total, plan_->sums[at], values_[at]);
      }
      total.count = 0;
      total.small = 0;
      total.digits.clear();
    }
    for (const int t : entry.counting) ++totals_->totals[static_cast<std::size_t>(t)].count;
    return true;
  }

  // Not Observed: the first field that scanWholeFields left for its layout to be picked here.
  [[gnu::noinline]] void pickFirstField() {
    const unsigned char* const field = pickField_;
    pickField_ = nullptr;
    if (!pickLayout(field, pickLength_)) failNoLayout(field, pickLength_, false);  // throws
    picked_ = true;
  }

  // The line's first field names the layout of the line before, which is plain (see pickLayout),
  // or names none while the line before was the fallback's.
  bool repeatsPlainLayout(const unsigned char* field, std::size_t length) const {
    if (!plainRepeat_) return false;
    if (layout_ == plan_->fallback) {
      return length == 0 || length > kMaxLayoutName || plan_->firstByName[field[0]] < 0;
    }
    if (length != pickedName_->size()) return false;
    const char* name = pickedName_->data();
    for (std::size_t i = 0; i < length; ++i) {
      if (field[i] != static_cast<unsigned char>(name[i])) return false;
    }
    return true;
  }

  [[gnu::noinline, gnu::cold]] void failNoLayout(const unsigned char* field, std::size_t length, bool atLineEnd) {
    errorText_.assign(reinterpret_cast<const char*>(field), length);
    fail({&msg::kNoLayoutForLine, sink_.lineNumber, 0, 0, nullptr, errorText_.c_str()}, atLineEnd);
  }

  // A computed item, or one that a sum adds up, of the line's layout: field nullptr when the
  // line ended before it. False: the error has been met.
  bool writeSpecial(int index, unsigned char* field, std::size_t length, bool mayHoldNul, bool atLineEnd) {
    const std::size_t row = itemsAt_ + static_cast<std::size_t>(index);
    if ((plan_->special[row] & LayoutPlan::kComputed) != 0) return writeComputed(index, row, field, length, atLineEnd);
    if (!addSummed(index, field, length, mayHoldNul, atLineEnd)) return false;
    const ItemDef& item = table_->entries[static_cast<std::size_t>(index)];
    if (field == nullptr ? !writeBlankItem(item, sink_.output)
                         : !writeItem(item, index, upperCase_, field, length, mayHoldNul, sink_)) {
      fail({field == nullptr ? &msg::kBlankItemTypeInvalid : &msg::kItemTypeInvalid}, atLineEnd);
      return false;
    }
    return true;
  }

  [[gnu::noinline, gnu::cold]] bool failNotDigits(int index, bool atLineEnd) {
    fail({&msg::kSummedNotDigits, sink_.lineNumber, index + 1}, atLineEnd);
    return false;
  }

  // addSummed for a field that stands whole in the block: a number of at most 16 digits that
  // adds into one total, the common case, without the general walk. Out of the scan loop, whose
  // registers a larger body there would cost.
  [[gnu::noinline]] bool addSummedField(int index, const unsigned char* field, std::size_t length) {
    const auto at = static_cast<std::size_t>(index);
    const std::int32_t width = table_->entries[at].width;
    const int sole = soleTotal_[at];
    const std::size_t n = std::min(length, static_cast<std::size_t>(width));
    std::uint64_t value = 0;
    if (width > 0 && sole >= 0 && n - 1 < 16 && digitsValue(field, n, value)) {
      RunningTotal& total = totals_->totals[static_cast<std::size_t>(sole)];
      if (total.small <= UINT64_MAX - value) {
        total.small += value;
        return true;
      }
    }
    return addSummed(index, field, length, false, false);
  }

  // Adds a summed item to its totals: the bytes a sum adds are the item as written, the field
  // cut to the width behind its zeros, or, for a field the line lacks (field nullptr), the blank
  // form's spaces. False: they are no number, and the error has been met.
  [[gnu::noinline]] bool addSummed(int index, const unsigned char* field, std::size_t length, bool mayHoldNul,
                                   bool atLineEnd) {
    const std::int32_t width = table_->entries[static_cast<std::size_t>(index)].width;
    if (width <= 0) return true;  // nothing written, nothing added
    if (field == nullptr) return failNotDigits(index, atLineEnd);
    const std::size_t text =
        mayHoldNul ? static_cast<std::size_t>(std::find(field, field + length, 0) - field) : length;
    const std::size_t n = std::min(text, static_cast<std::size_t>(width));
    std::uint64_t value = 0;
    if (n - 1 < 8) {
      if (!shortDigits(field, n, value)) return failNotDigits(index, atLineEnd);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        const auto digit = static_cast<unsigned>(field[i] - '0');
        if (digit > 9) return failNotDigits(index, atLineEnd);
        value = value * 10 + digit;  // what wraps past 19 digits is not used
      }
    }
    const std::size_t row = itemsAt_ + static_cast<std::size_t>(index);
    const int* totals = plan_->summingTotals.data();
    for (std::uint32_t t = plan_->summingAt[row]; t != plan_->summingAt[row + 1]; ++t) {
      RunningTotal& total = totals_->totals[static_cast<std::size_t>(totals[t])];
      if (n <= 19) {
        addSmall(total, value);
      } else {
        addDigits(total.digits, field, n);
      }
    }
    return true;
  }

  // Kept out of line: one record of a group has computed items, the others none.
  [[gnu::noinline]] bool writeComputed(int index, std::size_t row, unsigned char* field, std::size_t length,
                                       bool atLineEnd) {
    const ItemDef& item = table_->entries[static_cast<std::size_t>(index)];
    const auto total = static_cast<std::size_t>(plan_->computedTotal[row]);
    if (pending_[total] != 0) {
      writePatch(index, total, field, length, item.width);
      if (!plan_->summing[row].empty()) totals_->gaveUp = true;
      return true;
    }
    const std::string& value = values_[total];
    const std::string_view given =
        field == nullptr ? std::string_view{} : std::string_view{reinterpret_cast<const char*>(field), length};
    if constexpr (Observed) observer_->computed(sink_.lineNumber, index, value, given);
    if (!givenAgrees(value, field, length)) {
      errorGiven_.assign(given);
      fail({&msg::kComputedMismatch, sink_.lineNumber, index + 1, 0, nullptr, value.c_str(), errorGiven_.c_str()},
           atLineEnd);
      return false;
    }
    const std::int64_t room = item.width > 0 ? item.width : 0;
    if (static_cast<std::int64_t>(significantDigits(value)) > room) {
      fail({&msg::kComputedTooWide, sink_.lineNumber, index + 1, item.width, nullptr, value.c_str()}, atLineEnd);
      return false;
    }
    if (room > 0) {
      sink_.output.writeRun('0', room - static_cast<std::int64_t>(value.size()));
      sink_.output.writeText(reinterpret_cast<const unsigned char*>(value.data()), value.size());
      // The value as written is what a sum of it adds.
      for (const int t : plan_->summing[row]) {
        addDigits(totals_->totals[static_cast<std::size_t>(t)].digits,
                  reinterpret_cast<const unsigned char*>(value.data()), value.size());
      }
    }
    return true;
  }

  // Deferred: the value depends on the totals before the chunk. Zeros hold its place; the
  // writer fills and checks them.
  void writePatch(int index, std::size_t total, const unsigned char* field, std::size_t length, std::int32_t width) {
    ComputedPatch& patch = totals_->patches.emplace_back();
    patch.offset = sink_.output.position();
    patch.line = sink_.lineNumber;
    patch.item = index;
    patch.total = static_cast<int>(total);
    patch.sum = plan_->sums[total];
    patch.width = width;
    patch.delta = deltas_[total];
    if (field != nullptr) patch.given.assign(reinterpret_cast<const char*>(field), length);
    if (width > 0) sink_.output.writeRun('0', width);
  }

  void failTooLong(const Message& message, bool atLineEnd) {
    fail({&message, sink_.lineNumber, itemIndex_ + 1, static_cast<std::int32_t>(kMaxFieldLength)}, atLineEnd);
  }

  // Ends a plain conversion (throws). An observed one hears of the error and goes on with
  // the next line: at once when the error came at the line's end, else after skipping what
  // is left of it. Callers return straight after calling this.
  void fail(const Finding& finding, bool atLineEnd) {
    if constexpr (!Observed) {
      throw Stopped{finding};
    } else {
      observer_->error(finding);
      if (!first_) first_ = keepTexts(finding, kept_);
      // With --cell-breaks the skip must know whether it starts inside quotes, where a line
      // feed does not end the record. A failure inside a field stands in Quoted or at a byte
      // that leads back to it (a doubled quote, a byte after a quote).
      state_ = cellBreaks_ && state_ != ScanState::Plain ? ScanState::Quoted : ScanState::Plain;
      fieldLength_ = 0;
      if (atLineEnd) {
        nextLine();
      } else {
        skipping_ = true;
      }
    }
  }

  unsigned char* skipRestOfLine(unsigned char* p, unsigned char* end) {
    auto* lineFeed = static_cast<unsigned char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (lineFeed == nullptr) return end;
    skipping_ = false;
    nextLine();
    return lineFeed + 1;
  }

  // With --cell-breaks, what is left of a failed record, its line feeds inside quotes and
  // all. Rare (an observed scan, after an error): byte by byte.
  unsigned char* skipRestOfRecord(unsigned char* p, unsigned char* end) {
    unsigned char* const lineFeed = recordEnd(p, end, state_, breaks_, delimiter_);
    if (lineFeed == end) return end;
    state_ = ScanState::Plain;
    skipping_ = false;
    nextLine();
    return lineFeed + 1;
  }

  const ItemTable* table_;  // Extended: the table of the line's layout
  ConversionSink& sink_;
  ConversionObserver* const observer_;
  const unsigned char delimiter_;
  const bool quoteMode_;
  const bool upperCase_;
  const bool cellBreaks_;  // -q and --cell-breaks
  const RecordEnd recordEnd_;
  const char* const breakText_;
  const std::size_t breakLength_;
  const ByteSet plainStops_;   // delimiter, LF, CR, and the quote when it is special
  const ByteSet quotedStops_;  // quote, LF and CR
  const FieldStops fieldStops_;
  int count_;  // Extended: the items of the line's layout
  FindingTexts& kept_;  // the texts of the first error
  std::array<ShortItem, kMaxItems> shortItems_;
  ScanState state_ = ScanState::Plain;
  std::size_t fieldLength_ = 0;
  int itemIndex_ = 0;
  std::uint32_t breaks_ = 0;  // line feeds inside the quotes of this record (--cell-breaks)
  bool lineHasBytes_ = false;
  bool quoteOpen_ = false;   // the line ended inside quotes
  bool completing_ = false;  // the last line, which had no line feed
  bool skipping_ = false;    // observed: the rest of a line that failed
  Finding first_;
  // Layered only, but for items_ and special_, which every Extended scanner reads.
  std::unique_ptr<LayoutPlan> plan_;
  std::array<std::uint8_t, kMaxItems> noneSpecial_{};  // without layouts no item is computed or summed
  const std::vector<Layout>* layoutList_ = nullptr;
  const ShortItem* items_ = nullptr;         // the line's layout's items,
  const ShortItem* plainItems_ = nullptr;    // ... the same with its summed ones short too,
  const std::uint8_t* special_ = nullptr;    // ... which of them are computed or summed,
  const int* soleTotal_ = nullptr;           // ... a summed one's one total,
  std::size_t itemsAt_ = 0;                  // ... and where they stand in the plan
  const std::string* pickedName_ = nullptr;  // the name of the last line's layout,
  std::uint64_t* plainCount_ = nullptr;      // ... the one total it counts in, if plainRepeat_
  LayoutTotals* totals_ = nullptr;
  std::vector<std::string> values_;          // per total: the value of the line's computed item
  std::vector<std::uint8_t> pending_;        // per total, deferred: the value depends on the chunks before
  std::vector<RunningTotal> deltas_;         // ... and what this chunk added before it
  std::string errorText_;                    // the texts of the error being met
  std::string errorGiven_;
  int layout_ = 0;             // the layout of the last line picked (0 at the start)
  bool plainRepeat_ = false;   // ... computes nothing and counts in one total at most
  bool picked_ = false;        // not Observed: the next first field's layout has been picked,
  const unsigned char* pickField_ = nullptr;  // ... or this first field's is to be
  std::size_t pickLength_ = 0;
  std::array<unsigned char, kFieldBufferSize> field_;
};

[[noreturn]] void stopAtWriteFailure(void* context) {
  const auto& output = *static_cast<const TextWriter*>(context);
  throw Stopped{{&msg::kOutputWriteFailed, 0, 0, 0, output.name()}};
}

// Out of line, and so outside the try block of its caller: inside it the scanner's loop
// costs more (bench/README.md).
// The characters written as the replacement in a stretch of bytes, in order: the scan stops
// before each, so that it is named in the line and item it stands in. A test per stretch of
// bytes, none per byte.
struct ReplacementMarks {
  const TextReader::Replacement* next = nullptr;
  const TextReader::Replacement* end = nullptr;
  unsigned char* base = nullptr;  // the byte at offset `from`
  std::uint64_t from = 0;

  // Where the scan of a stretch that ends at last stops: before the next mark, or at last.
  unsigned char* stop(unsigned char* last) const { return next == end ? last : base + (next->offset - from); }
  // The marks of [begin, last) from list[0..count), whose offsets count from `at` at begin: those
  // before begin are behind the scan (taken before, or in a header).
  void enter(const TextReader::Replacement* list, std::size_t count, unsigned char* begin, unsigned char* last,
             std::uint64_t at) {
    base = begin;
    from = at;
    const auto length = static_cast<std::uint64_t>(last - begin);
    next = std::lower_bound(list, list + count, at, [](const auto& r, std::uint64_t o) { return r.offset < o; });
    end = std::lower_bound(next, list + count, at + length, [](const auto& r, std::uint64_t o) { return r.offset < o; });
  }
};

template <bool Observed, bool Extended, bool Layered>
[[gnu::noinline]] void scanAll(RecordScanner<Observed, Extended, Layered>& scanner, const Conversion& conversion) {
  TextReader& input = conversion.input;
  // The bytes taken before, then the reader's blocks: one call of scan, which keeps it
  // inlined here (a second call costs more; bench/README.md).
  unsigned char* begin = conversion.taken;
  unsigned char* end = begin + conversion.takenLength;
  bool mayHoldNul = begin != end && std::memchr(begin, 0, conversion.takenLength) != nullptr;
  // The conversion's own marks: over the taken bytes, then over a reader's that does not decode.
  std::uint64_t given = conversion.replacementsFrom;  // the offset of block, on that count
  unsigned char* block = begin;
  ReplacementMarks marks;
  if (conversion.replacementCount != 0) {
    marks.enter(conversion.replacements, conversion.replacementCount, begin, end, given);
  }
  while (begin != end || input.refill()) {
    if (begin == end) {
      given += static_cast<std::uint64_t>(end - block);
      end = input.end();
      begin = input.next();
      input.skipTo(end);  // the block is consumed whole
      mayHoldNul = input.blockMayHoldNul();
      block = begin;
      if (!input.replacements().empty()) {
        marks.enter(input.replacements().data(), input.replacements().size(), begin, end, input.offsetOf(begin));
      } else if (conversion.replacementCount != 0 && !input.decodesUtf8()) {
        marks.enter(conversion.replacements, conversion.replacementCount, begin, end, given);
      } else {
        marks.next = marks.end;
      }
    }
    unsigned char* const stop = marks.stop(end);
    scanner.scan(begin, stop, mayHoldNul);
    if (stop != end) {
      scanner.replaced(marks.next->codePoint);
      ++marks.next;
    }
    begin = stop;
  }
}

template <bool Observed, bool Extended, bool Layered>
Finding convert(Conversion& conversion, ConversionObserver* observer) {
  TextReader& input = conversion.input;
  TextWriter& output = conversion.sink.output;
  input.keepCarriageReturns();
  output.setFailure(&stopAtWriteFailure, &output);
  LayoutTotals fromZero;
  RecordScanner<Observed, Extended, Layered> scanner(conversion.settings, conversion.sink, observer,
                                           conversion.totals != nullptr ? *conversion.totals : fromZero,
                                           conversion.texts);
  Finding result;
  try {
    scanAll(scanner, conversion);
    if constexpr (Observed) {
      // One pass lists every character that stops the decoding, not only the first.
      const Conversion rest{conversion.settings, input, conversion.sink};
      while (!input.failed() && input.decodingStop() != nullptr) {
        scanner.decodingStopped(*input.decodingStop());
        input.continueBehindStop();
        scanAll(scanner, rest);
      }
    }
    if (input.failed()) throw Stopped{{&msg::kInputReadFailed, 0, 0, 0, input.name()}};
    if (const Utf8Step* stop = input.decodingStop()) throw Stopped{scanner.decodingFinding(*stop)};
    if (conversion.inputEndsHere) scanner.finish();
  } catch (const Stopped& stopped) {
    if (observer != nullptr) observer->error(stopped.finding);
    result = keepTexts(stopped.finding, conversion.texts);
  }
  output.setFailure(nullptr, nullptr);
  if constexpr (Observed) {
    if (scanner.firstError()) return scanner.firstError();
  }
  return result;
}

// With --cell-breaks, the first record however many lines it takes: a line feed inside double
// quotes continues it, by the scan states' rules. Returns the line feeds read, through the one
// that ends it (none if the data ended first).
std::uint32_t skipQuotedRecord(TextReader& input, unsigned char delimiter) {
  ScanState state = ScanState::Plain;
  std::uint32_t quotedLineFeeds = 0;
  while (input.refill()) {
    unsigned char* const lineFeed = recordEnd(input.next(), input.end(), state, quotedLineFeeds, delimiter);
    if (lineFeed != input.end()) {
      input.skipTo(lineFeed + 1);
      return quotedLineFeeds + 1;
    }
    input.skipTo(input.end());
  }
  return 0;
}

}  // namespace

void skipHeader(Conversion& conversion, ConversionObserver* observer) {
  const Settings& settings = conversion.settings;
  if (!settings.longOptions.header) return;
  TextReader& input = conversion.input;
  input.keepCarriageReturns();  // as the conversion of the rest of its block will
  ConversionSink& sink = conversion.sink;
  const auto skip = [&]() -> std::uint32_t {
    if (settings.quoted && settings.longOptions.cellBreaks) return skipQuotedRecord(input, settings.delimiter);
    return input.skipLine() ? 1 : 0;
  };
  std::uint32_t lines = skip();
  // Observed: a character that stops the decoding inside the header is an error of its first
  // item, and the header is skipped to its end behind it, as a scan goes on behind it.
  while (observer != nullptr && lines == 0 && input.decodingStop() != nullptr) {
    observer->error(decodingFinding(*input.decodingStop(), sink.lineNumber, 1));
    input.continueBehindStop();
    lines = skip();
  }
  sink.lineNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(sink.lineNumber) + lines);
}

Finding convertRecords(Conversion& conversion, ConversionObserver* observer) {
  const Settings& settings = conversion.settings;
  if (settings.layouts.list.empty() && settings.longOptions.recordEnd == RecordEnd::CrLf) {
    return observer == nullptr ? convert<false, false, false>(conversion, nullptr)
                               : convert<true, false, false>(conversion, observer);
  }
  if (settings.layouts.list.empty()) {
    return observer == nullptr ? convert<false, true, false>(conversion, nullptr)
                               : convert<true, true, false>(conversion, observer);
  }
  return observer == nullptr ? convert<false, true, true>(conversion, nullptr)
                             : convert<true, true, true>(conversion, observer);
}

Finding keepTexts(const Finding& finding, FindingTexts& texts) {
  Finding kept = finding;
  // Each copied before either is changed: a finding's texts may already stand in texts.
  std::string text = finding.text == nullptr ? std::string() : std::string(finding.text);
  std::string given = finding.given == nullptr ? std::string() : std::string(finding.given);
  texts.text = std::move(text);
  texts.given = std::move(given);
  if (finding.text != nullptr) kept.text = texts.text.c_str();
  if (finding.given != nullptr) kept.given = texts.given.c_str();
  return kept;
}

void carryTotals(LayoutTotals& running, const LayoutTotals& chunk) {
  if (running.totals.size() != chunk.totals.size()) running.totals.resize(chunk.totals.size());
  for (std::size_t t = 0; t < chunk.totals.size(); ++t) {
    if (chunk.reset[t] != 0) {
      running.totals[t] = chunk.totals[t];
    } else {
      addTotal(running.totals[t], chunk.totals[t]);
    }
  }
}

Finding fillComputedPatch(const ComputedPatch& patch, const RunningTotal& before, unsigned char* to,
                          FindingTexts& texts) {
  RunningTotal total = before;
  addTotal(total, patch.delta);
  std::string value;
  totalText(total, patch.sum, value);
  if (!givenAgrees(value, reinterpret_cast<const unsigned char*>(patch.given.data()), patch.given.size())) {
    texts.text = value;
    texts.given = patch.given;
    return {&msg::kComputedMismatch, patch.line, patch.item + 1, 0, nullptr, texts.text.c_str(), texts.given.c_str()};
  }
  const std::int64_t room = patch.width > 0 ? patch.width : 0;
  if (static_cast<std::int64_t>(significantDigits(value)) > room) {
    texts.text = value;
    return {&msg::kComputedTooWide, patch.line, patch.item + 1, patch.width, nullptr, texts.text.c_str()};
  }
  if (room > 0) std::copy(value.begin(), value.end(), to + room - static_cast<std::int64_t>(value.size()));
  return {};
}

}  // namespace tavrenso
