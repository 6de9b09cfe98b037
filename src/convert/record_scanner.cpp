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

// Observed: an observer hears every field, record end and error, and an error skips the
// rest of its line instead of ending the scan. Compiled apart, so that a conversion without
// an observer carries none of it.
template <bool Observed>
class RecordScanner {
 public:
  RecordScanner(const Settings& settings, ConversionSink& sink, ConversionObserver* observer)
      : table_(settings.table),
        sink_(sink),
        observer_(observer),
        delimiter_(settings.delimiter),
        quoteMode_(settings.quoted),
        upperCase_(settings.upperCase),
        cellBreaks_(settings.quoted && settings.longOptions.cellBreaks.has_value()),
        breakText_(cellBreaks_ ? settings.longOptions.cellBreaks->data() : ""),
        breakLength_(cellBreaks_ ? settings.longOptions.cellBreaks->size() : 0),
        plainStops_(delimiter_, '\n', quoteMode_ ? '"' : '\n', '\r'),
        quotedStops_('"', '\n', '\r', '\r'),
        fieldStops_(delimiter_, quoteMode_),
        count_(settings.table.count) {
    for (std::size_t i = 0; i < shortItems_.size(); ++i) shortItems_[i] = ShortItem::of(table_.entries[i], upperCase_);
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
    const ShortItem* items = shortItems_.data();
    const unsigned char delimiter = delimiter_;
    const int count = count_;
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
      if constexpr (Observed) observer_->field(sink_.lineNumber, index, field, length);
      if (toLimit - to < static_cast<std::ptrdiff_t>(2 * ShortItem::kMaxWidth) ||
          !items[index].write(to, field, length)) {
        out.moveCursor(to);
        if (!writeItem(table_.entries[static_cast<std::size_t>(index)], index, upperCase_, field, length, false,
                       sink_)) {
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
    if constexpr (Observed) observer_->field(sink_.lineNumber, itemIndex_, field_.data(), length);
    if (!writeItem(table_.entries[static_cast<std::size_t>(itemIndex_)], itemIndex_, upperCase_, field_.data(), length,
                   true, sink_)) {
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
      if (!writeBlankItem(table_.entries[static_cast<std::size_t>(i)], sink_.output)) {
        fail({&msg::kBlankItemTypeInvalid}, true);
        return;
      }
    }
    sink_.output.writeByte('\n');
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
      if (!first_) first_ = finding;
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

  const ItemTable& table_;
  ConversionSink& sink_;
  ConversionObserver* const observer_;
  const unsigned char delimiter_;
  const bool quoteMode_;
  const bool upperCase_;
  const bool cellBreaks_;  // -q and --cell-breaks
  const char* const breakText_;
  const std::size_t breakLength_;
  const ByteSet plainStops_;   // delimiter, LF, CR, and the quote when it is special
  const ByteSet quotedStops_;  // quote, LF and CR
  const FieldStops fieldStops_;
  const int count_;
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

template <bool Observed>
[[gnu::noinline]] void scanAll(RecordScanner<Observed>& scanner, const Conversion& conversion) {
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

template <bool Observed>
Finding convert(Conversion& conversion, ConversionObserver* observer) {
  TextReader& input = conversion.input;
  TextWriter& output = conversion.sink.output;
  input.keepCarriageReturns();
  output.setFailure(&stopAtWriteFailure, &output);
  RecordScanner<Observed> scanner(conversion.settings, conversion.sink, observer);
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
    result = stopped.finding;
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
  return observer == nullptr ? convert<false>(conversion, nullptr) : convert<true>(conversion, observer);
}

}  // namespace tavrenso
