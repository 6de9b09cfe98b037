// The record scanner: the one pass over the input that cuts it into records and fields and
// hands every field to the item writers.

#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/conversion_sink.h"
#include "setup/settings.h"
#include "textio/finding.h"
#include "textio/text_stream.h"

namespace tavrenso {

// Hears what the scanner meets, for a program that reports instead of converting (the
// check). A conversion without one pays nothing for it: the scanner is compiled twice.
class ConversionObserver {
 public:
  // A field about to be written as item index (0-based) of the line: its bytes as the
  // scanner collected them, quotes taken off, before any writer has looked at them.
  virtual void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) = 0;
  // A record has been written. fields: how many the line supplied; quoteOpen: the line ended
  // inside quotes; lineFeed: false for a last line that had none.
  virtual void recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) = 0;
  // An error that would end tavrenso there. The scanner then skips what is left of the line
  // and goes on with the next one, so one pass finds every error.
  virtual void error(const Finding& finding) = 0;
  // With -q, a double quote of item index's field that the scanner drops without it opening or
  // closing the field or standing doubled: one inside the quotes followed by anything else
  // (opensQuotes false), or one after the field's first byte, which opens quotes there (true).
  // Its field follows. Most observers need not hear it.
  virtual void quoteDropped(std::int32_t line, int index, bool opensQuotes) {
    static_cast<void>(line), static_cast<void>(index), static_cast<void>(opensQuotes);
  }

 protected:
  ~ConversionObserver() = default;
};

struct Conversion {
  const Settings& settings;
  TextReader& input;
  ConversionSink& sink;
  // Only the last piece of an input completes a last line that lacks its line feed.
  bool inputEndsHere = true;
  // Bytes already taken from the input (a chunk of a parallel run), converted before the
  // reader's blocks. Like a block of the reader's, they must be followed by
  // TextReader::kReadSlack readable bytes, and the scanner may change them.
  unsigned char* taken = nullptr;
  std::size_t takenLength = 0;
  // The characters written as the replacement (--replace) in the bytes that the reader did not
  // decode itself: the taken ones, then the reader's unless it decodes (it then lists its
  // own). Their offsets count from replacementsFrom at the first of those bytes.
  const TextReader::Replacement* replacements = nullptr;
  std::size_t replacementCount = 0;
  std::uint64_t replacementsFrom = 0;
};

// With --header, takes the input's first line away before its conversion: read through its
// line feed (or to the end of the data, a Ctrl-Z ending it there as everywhere) and dropped
// without a byte of it scanned, so that nothing in it can stop the run (a field too long, too
// many fields). The line counter then stands past it, so that messages still count it. A line
// feed ends the header wherever it stands, inside double quotes with -q too, as it ends every
// record; with -q and --cell-breaks the header is the first record, its line feeds inside
// double quotes and all. Call it before any byte is taken from the input; without --header it
// does nothing. With an observer, a character inside the header that stops the decoding of
// UTF-8 input is reported to it as an error, and the header is skipped behind it.
void skipHeader(Conversion& conversion, ConversionObserver* observer = nullptr);

// Converts the input to its end, or to the first error, which it returns (a read or write
// failure of the streams, a field too long, too many fields). With an observer, errors are
// reported to it and the scan goes on (behind a character that stops the decoding of UTF-8
// input too, as if it had not been there); the result is then the first of them. The streams
// are left open: what follows an error is the caller's to decide.
Finding convertRecords(Conversion& conversion, ConversionObserver* observer = nullptr);

}  // namespace tavrenso
