// Reads the input and hands each finished field to the item writers.
// Scan states: Plain      outside quotes (start, and after every field end)
//              Quoted     inside quotes
//              QuoteSeen  inside quotes, right after a quote not yet stored

#include "convert/record_scanner.h"

#include <array>
#include <cstring>

#include "convert/conversion_failure.h"
#include "convert/item_writers.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

enum class ScanState { Plain, Quoted, QuoteSeen };

// Bytes that end a run of ordinary field bytes in a state: everything else is stored as
// it stands, so the scanner can copy such runs whole.
using StopTable = std::array<bool, 256>;

StopTable stopsFor(unsigned char delimiter, bool quotes) {
  StopTable stops{};
  if (delimiter != 0) stops[delimiter] = true;
  stops['\n'] = true;
  if (quotes) stops['"'] = true;
  return stops;
}

class Scanner {
 public:
  explicit Scanner(Run& run)
      : run_(run),
        delimiter_(run.options.delimiter),
        quoteMode_(run.options.quoteMode == 'Y'),
        stopsPlain_(stopsFor(delimiter_, quoteMode_)),
        stopsQuoted_(stopsFor(0, true)) {}

  // Consumes input[begin, end); the bytes were delivered by the reader.
  void scan(const unsigned char* p, const unsigned char* end) {
    while (p != end) {
      if (state_ != ScanState::QuoteSeen) {
        const StopTable& stops = state_ == ScanState::Plain ? stopsPlain_ : stopsQuoted_;
        const unsigned char* start = p;
        while (p != end && !stops[*p]) ++p;
        if (p != start) storeRun(start, static_cast<std::size_t>(p - start));
        if (p == end) return;
      }
      handle(*p++);
    }
  }

  // A last line that lacks its line feed is completed as if one followed, so no delivered
  // byte is lost; the end of the data after a line feed adds nothing.
  void finish() {
    if (lineHasBytes_) endField('\n');
  }

 private:
  void handle(unsigned char c) {
    lineHasBytes_ = true;
    if (c == delimiter_ && state_ != ScanState::Quoted) {  // classes tested in this order
      endField(c);
    } else if (c == '\n') {
      endField(c);  // ends the record in every state
    } else if (c == '"' && quoteMode_) {
      onQuote();
    } else {
      storeByte(c);
      state_ = state_ == ScanState::Plain ? ScanState::Plain : ScanState::Quoted;
    }
  }

  void onQuote() {
    if (state_ == ScanState::Plain) {
      state_ = ScanState::Quoted;
    } else if (state_ == ScanState::Quoted) {
      state_ = ScanState::QuoteSeen;
    } else {
      // A doubled quote may not become the field's 1025th byte.
      if (fieldLength_ >= kMaxFieldLength) failTooLong(msg::kFieldTooLong);
      field_[fieldLength_++] = '"';
      state_ = ScanState::Quoted;
    }
  }

  // The buffer takes one byte past the limit, so that a field of 1025 bytes is refused at
  // its end and a 1026th byte when it arrives, each with its own message.
  void storeByte(unsigned char c) {
    if (fieldLength_ == kFieldBufferSize) failTooLong(msg::kFieldTooLong);
    field_[fieldLength_++] = c;
  }

  void storeRun(const unsigned char* bytes, std::size_t n) {
    lineHasBytes_ = true;
    if (n > kFieldBufferSize - fieldLength_) failTooLong(msg::kFieldTooLong);
    std::memcpy(field_.data() + fieldLength_, bytes, n);
    fieldLength_ += n;
  }

  void endField(unsigned char c) {
    state_ = ScanState::Plain;
    if (fieldLength_ > kMaxFieldLength) failTooLong(msg::kFieldTooLongAtEnd);
    writeItem(run_, itemIndex_, field_.data(), fieldLength_);
    fieldLength_ = 0;
    if (c == delimiter_) ++itemIndex_;
    if (itemIndex_ >= run_.table.count) {
      failConversion(run_, msg::kTooManyFields, {run_.lineNumber, run_.table.count});
    }
    if (c == '\n') endRecord();
  }

  void endRecord() {
    for (int i = itemIndex_ + 1; i < run_.table.count; ++i) writeBlankItem(run_, i);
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
  const StopTable stopsPlain_;
  const StopTable stopsQuoted_;
  ScanState state_ = ScanState::Plain;
  std::size_t fieldLength_ = 0;
  int itemIndex_ = 0;
  bool lineHasBytes_ = false;
  std::array<unsigned char, kFieldBufferSize> field_;
};

}  // namespace

int convertRecords(Run& run) {
  run.inputFile.setFailure(&failInputRead, &run);
  run.outputFile.setFailure(&failOutputWrite, &run);
  Scanner scanner(run);
  TextReader& input = run.inputFile;
  while (input.refill()) {
    const unsigned char* end = input.end();
    const unsigned char* begin = input.next();
    input.skipTo(end);  // the block is consumed whole; an error ends the run anyway
    scanner.scan(begin, end);
  }
  scanner.finish();
  input.close();
  if (!run.outputFile.close()) failOutputWrite(&run);
  return 0;
}

}  // namespace tavrenso
