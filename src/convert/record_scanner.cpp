// Reads the input and hands each finished field to the item writers.
// Scan states: Plain      outside quotes (start, and after every field end)
//              Quoted     inside quotes
//              QuoteSeen  inside quotes, right after a quote not yet stored

#include "convert/record_scanner.h"

#include <array>
#include <cstring>

#include "convert/byte_search.h"
#include "convert/conversion_failure.h"
#include "convert/item_writers.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

enum class ScanState { Plain, Quoted, QuoteSeen };

class Scanner {
 public:
  explicit Scanner(Run& run)
      : run_(run),
        delimiter_(run.options.delimiter),
        quoteMode_(run.options.quoteMode == 'Y'),
        plainStops_(delimiter_, '\n', quoteMode_ ? '"' : '\n', '\r'),
        quotedStops_('"', '\n', '\r', '\r'),
        fieldStops_(delimiter_, quoteMode_),
        count_(run.table.count) {
    const bool upperMode = run.options.upperMode == 'Y';
    for (std::size_t i = 0; i < shortItems_.size(); ++i) shortItems_[i] = ShortItem::of(run.table.entries[i], upperMode);
  }

  // Consumes one block of delivered bytes.
  void scan(unsigned char* p, unsigned char* end, bool mayHoldNul) {
    while (p != end) {
      if (state_ == ScanState::Plain && fieldLength_ == 0 && !mayHoldNul) {
        p = scanWholeFields(p, end);
        if (p == end) return;
      }
      if (state_ != ScanState::QuoteSeen) {
        unsigned char* stop = (state_ == ScanState::Plain ? plainStops_ : quotedStops_).find(p, end);
        if (stop != p) storeRun(p, static_cast<std::size_t>(stop - p));
        p = stop;
        if (p == end) return;
      }
      handle(*p++);
    }
  }

  // The common case: fields that stand whole in the block, unquoted, go to their writers
  // where they stand, without a copy (a writer terminates its field over the byte that
  // ended it). Returns where this stops: at the end of the block, or at the first field
  // that needs the byte-by-byte rules (a quote, a field too long, one that spans blocks).
  unsigned char* scanWholeFields(unsigned char* p, unsigned char* end) {
    // Locals, not members: every byte stored into the output buffer may alias a member,
    // which would make the compiler reload each of them per field. The output cursor is a
    // local too, handed back to the writer around every call that writes.
    TextWriter& out = run_.outputFile;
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
          // or the line end. Anything else (a doubled quote, text after the quote, no
          // closing quote in the block) takes the byte-by-byte rules. Inside, only the
          // others count.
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
      if (toLimit - to < static_cast<std::ptrdiff_t>(2 * ShortItem::kMaxWidth) ||
          !items[index].write(to, field, length)) {
        out.moveCursor(to);
        writeItem(run_, index, field, length, false);
        to = out.cursor();
      }
      p = stop + 1;
      if (c == delimiter && index + 1 < count) {  // the next field of the same line
        ++index;
        continue;
      }
      leave(p);
      afterField(c);  // a line end, or one field too many
      index = itemIndex_;
      to = out.cursor();
    }
  }

  // A last line that lacks its line feed is completed as if one followed, so no delivered
  // byte is lost; the end of the data after a line feed adds nothing.
  void finish() {
    if (lineHasBytes_) endField('\n');
  }

 private:
  void handle(unsigned char c) {
    if (c == '\r') return;  // dropped wherever it stands, as if it had never been read
    lineHasBytes_ = true;
    if (c == delimiter_ && state_ != ScanState::Quoted) {  // classes tested in this order
      endField(c);
    } else if (c == '\n') {
      endField(c);  // ends the record in every state
    } else if (c == '"' && quoteMode_) {
      onQuote();
    } else {
      storeByte(c);
      if (state_ == ScanState::QuoteSeen) state_ = ScanState::Quoted;
    }
  }

  void onQuote() {
    if (state_ == ScanState::Plain) {
      state_ = ScanState::Quoted;
    } else if (state_ == ScanState::Quoted) {
      state_ = ScanState::QuoteSeen;
    } else {
      // A doubled quote may not become the field's 1025th byte.
      if (fieldLength_ >= kMaxFieldLength) failTooLong(msg::kFieldTooLong.sjis);
      field_[fieldLength_++] = '"';
      state_ = ScanState::Quoted;
    }
  }

  // The buffer takes one byte past the limit, so that a field of 1025 bytes is refused at
  // its end and a 1026th byte when it arrives, each with its own message.
  void storeByte(unsigned char c) {
    if (fieldLength_ == kFieldBufferSize) failTooLong(msg::kFieldTooLong.sjis);
    field_[fieldLength_++] = c;
  }

  void storeRun(const unsigned char* bytes, std::size_t n) {
    lineHasBytes_ = true;
    if (n > kFieldBufferSize - fieldLength_) failTooLong(msg::kFieldTooLong.sjis);
    std::memcpy(field_.data() + fieldLength_, bytes, n);
    fieldLength_ += n;
  }

  void endField(unsigned char c) {
    state_ = ScanState::Plain;
    if (fieldLength_ > kMaxFieldLength) failTooLong(msg::kFieldTooLongAtEnd.sjis);
    const std::size_t length = fieldLength_;
    fieldLength_ = 0;
    writeField(field_.data(), length, c, true);
  }

  // The field has passed its length test; c is the byte that ended it.
  void writeField(unsigned char* field, std::size_t length, unsigned char c, bool mayHoldNul) {
    writeItem(run_, itemIndex_, field, length, mayHoldNul);
    afterField(c);
  }

  void afterField(unsigned char c) {
    if (c == delimiter_) ++itemIndex_;
    if (itemIndex_ >= count_) {
      failConversion(run_, msg::kTooManyFields.sjis, {run_.lineNumber, count_});
    }
    if (c == '\n') endRecord();
  }

  void endRecord() {
    for (int i = itemIndex_ + 1; i < count_; ++i) writeBlankItem(run_, i);
    run_.outputFile.writeByte('\n');
    // Wraps like the 32-bit counter it is rather than overflowing on a 2^31-line input.
    run_.lineNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(run_.lineNumber) + 1U);
    itemIndex_ = 0;
    lineHasBytes_ = false;
  }

  [[noreturn]] void failTooLong(const char* message) {
    failConversion(run_, message, {run_.lineNumber, itemIndex_ + 1, static_cast<int>(kMaxFieldLength)});
  }

  Run& run_;
  const unsigned char delimiter_;
  const bool quoteMode_;
  const ByteSet plainStops_;   // delimiter, LF, CR, and the quote when it is special
  const ByteSet quotedStops_;  // quote, LF and CR
  const FieldStops fieldStops_;
  const int count_;
  std::array<ShortItem, kMaxItems> shortItems_;
  ScanState state_ = ScanState::Plain;
  std::size_t fieldLength_ = 0;
  int itemIndex_ = 0;
  bool lineHasBytes_ = false;
  std::array<unsigned char, kFieldBufferSize> field_;
};

}  // namespace

int convertRecords(Run& run) {
  run.inputFile.keepCarriageReturns();
  run.inputFile.setFailure(&failInputRead, &run);
  run.outputFile.setFailure(&failOutputWrite, &run);
  Scanner scanner(run);
  TextReader& input = run.inputFile;
  while (input.refill()) {
    unsigned char* end = input.end();
    unsigned char* begin = input.next();
    input.skipTo(end);  // the block is consumed whole; an error ends the run anyway
    scanner.scan(begin, end, input.blockMayHoldNul());
  }
  scanner.finish();
  input.close();
  if (!run.outputFile.close()) failOutputWrite(&run);
  return 0;
}

}  // namespace tavrenso
