// The record scanner: the one pass over the input that cuts it into records and fields and
// hands every field to the item writers.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // With layouts: the layout that a line's first field picked (an index into Layouts::list), or
  // -1 when none took it (an error follows). Before the line's first field() call.
  virtual void layout(std::int32_t line, int layout) { static_cast<void>(line), static_cast<void>(layout); }
  // With layouts: a computed item (0-based index in its layout) of the line: the value the
  // conversion computed (decimal digits, "0" for zero) and the field as the line gave it (empty
  // when the line has none there). After its field() call, or, when the line ends before it,
  // before recordEnd. A value the item cannot hold or a given number that differs from it
  // makes the error that follows.
  virtual void computed(std::int32_t line, int item, std::string_view value, std::string_view given) {
    static_cast<void>(line), static_cast<void>(item), static_cast<void>(value), static_cast<void>(given);
  }

 protected:
  ~ConversionObserver() = default;
};

// The texts that a finding of a conversion shows (Finding::text and Finding::given point here).
struct FindingTexts {
  std::string text;
  std::string given;
};

// The finding with its texts copied into texts, so that they outlive what they pointed into.
Finding keepTexts(const Finding& finding, FindingTexts& texts);

// The running total of one computed item: the records counted, or the sum.
struct RunningTotal {
  std::uint64_t count = 0;
  // A sum: small plus the decimal digits, least significant first ("" for 0). Numbers add
  // into small while it holds them, and small goes into the digits when it would not.
  std::uint64_t small = 0;
  std::string digits;
};

// A computed item of a chunk of a parallel run whose value depends on the chunks before it: the
// first record of its layout in the chunk. The worker writes it as zeros; the writer, which
// knows the totals before the chunk, fills and checks it (fillComputedPatch).
struct ComputedPatch {
  std::uint64_t offset = 0;  // where its bytes start in the chunk's output
  std::int32_t line = 0;     // counted from the chunk's first line, as 0
  int item = 0;              // 0-based index in its layout
  int total = 0;             // index into LayoutTotals::totals
  bool sum = false;
  std::int32_t width = 0;
  RunningTotal delta;     // what the chunk's records before it added
  std::string given;      // its field as the line gave it ("" when none)
};

// The running totals of every computed item of a definition with layouts, one per item in
// layout order and item order, for a conversion that goes on from where another stopped (the
// pieces of a parallel run). Empty: all from zero.
struct LayoutTotals {
  std::vector<RunningTotal> totals;
  // A chunk of a parallel run, whose totals before it are not known: each value that depends
  // on them becomes a patch, and reset tells which totals started anew inside the chunk (their
  // value is the chunk's own from there), the others being what the chunk adds.
  bool deferred = false;
  std::vector<std::uint8_t> reset;
  std::vector<ComputedPatch> patches;
  bool gaveUp = false;  // deferred: a patched value is summed in turn; the chunk must be converted again
};

// The totals after a chunk that chunk's deferred conversion left: each total reset inside it
// is the chunk's own, the others add to it.
void carryTotals(LayoutTotals& running, const LayoutTotals& chunk);

// Fills a patch's bytes at to (its width, if positive) from the total before its chunk, after
// the checks of a sequential run: a given number must be the value, and the value must fit.
// Returns the finding that stops the run there (its line counted as the patch's), its texts
// in texts.
Finding fillComputedPatch(const ComputedPatch& patch, const RunningTotal& before, unsigned char* to,
                          FindingTexts& texts);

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
  // With layouts: the running totals to go on from and leave behind; nullptr: from zero.
  LayoutTotals* totals = nullptr;
  // The texts of the finding returned.
  FindingTexts texts = {};
};

// With --header, takes the input's first line away before its conversion: read through its
// line feed (or to the end of the data, a Ctrl-Z ending it there as everywhere) and dropped
// without a byte of it scanned, so that nothing in it can stop the run (a field too long, too
// many fields). The line counter then stands past it, so that messages still count it. A line
// feed ends the header wherever it stands, inside double quotes with -q too, as it ends every
// record; with -q and --cell-breaks the header is the first record, its line feeds inside
// double quotes and all. Call it before any byte is taken from the input; without --header it
// does nothing.
void skipHeader(Conversion& conversion);

// Converts the input to its end, or to the first error, which it returns (a read or write
// failure of the streams, a field too long, too many fields). With an observer, errors are
// reported to it and the scan goes on; the result is then the first of them. The streams
// are left open: what follows an error is the caller's to decide.
Finding convertRecords(Conversion& conversion, ConversionObserver* observer = nullptr);

}  // namespace tavrenso
