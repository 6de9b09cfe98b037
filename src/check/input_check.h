// The input as the check sees it: it listens to the very scanner and item writers that
// convert (what they tell their observer and their notices, passed on by the relay) and
// tells what the conversion would cut, blank, scrub, drop or change.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings.h"
#include "check/relay.h"
#include "check/report.h"
#include "convert/record_scanner.h"
#include "setup/item_types.h"

namespace tavrenso::check {

// How many findings of each kind are listed; the rest are only counted.
class Tally {
 public:
  explicit Tally(std::uint64_t max) : max_(max) {}
  // Counts one finding of the kind; true when it is to be listed.
  bool take(Kind kind) {
    const std::uint64_t seen = ++counts_[kind];
    return max_ == 0 || seen <= max_;
  }
  void add(Kind kind, std::uint64_t count) { counts_[kind] += count; }
  void remove(Kind kind, std::uint64_t count) { counts_[kind] -= count; }
  const std::array<std::uint64_t, kKinds>& counts() const { return counts_; }
  std::uint64_t max() const { return max_; }

 private:
  std::uint64_t max_;
  std::array<std::uint64_t, kKinds> counts_{};
};

struct ByteClasses {
  bool ascii;   // no byte beyond 0x7F
  bool nul;     // a NUL may stand in it (always so when it is not ASCII)
  bool digits;  // nothing but 0-9
};

// What the check of one chunk of a parallel run found, for the input's check to take up in
// input order (InputCheck::merge).
struct ChunkFindings {
  // In input order: those its own tally listed, the first of each kind.
  std::vector<CheckFinding> findings;
  // Before which of them the chunk showed that the input cannot be UTF-8; none: SIZE_MAX.
  std::size_t notUtf8At = SIZE_MAX;
  // What they may take in all, and take: each its own size and the bytes of its texts.
  std::size_t byteCap = SIZE_MAX;
  std::size_t bytes = 0;
  bool overflowed = false;  // more were listed than a chunk keeps
};

class InputCheck final : public RelayListener {
 public:
  // input: read as the conversion reads it, for what its decoder of UTF-8 counts.
  InputCheck(const Settings& settings, const TextReader& input, Report& report, Tally& tally, std::uint64_t showRecords);
  // The check of one chunk of a parallel run, past the input's first line and its header
  // hints, that keeps its findings in chunk rather than reporting them: report is never
  // written to. Its lines are numbered as the input's.
  InputCheck(const Settings& settings, const TextReader& input, Report& report, Tally& tally, ChunkFindings& chunk);

  void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) override;
  void recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) override;
  void error(const Finding& finding, std::uint64_t position) override;
  void notice(std::int32_t line, std::int32_t item) override;
  void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) override;
  void quoteDropped(std::int32_t line, int index, bool opensQuotes) override;
  void layout(std::int32_t line, int layout) override;
  void computed(std::int32_t line, int item, std::string_view value, std::string_view given) override;

  // A chunk's check after its chunk: what a line left waiting is settled as the lines after it
  // would settle it. False: something waits that only they can settle.
  bool endChunk();
  // Whether this, the input's check, can take up the chunk's check (after the chunks before it)
  // as if it had heard the chunk itself.
  bool canMerge(const InputCheck& chunk) const;
  // Takes it up: its findings in order, each listed as this check's tally lists it, its counts,
  // its items and what runs on across lines. position: the bytes the conversion had written
  // before the chunk.
  void merge(InputCheck& chunk, std::uint64_t position);
  // A parallel run decodes UTF-8 in pieces, each with a decoder of its own: input is the reader
  // whose decoder now reads (a piece's, or the input's again), and addDecoded keeps what one
  // that is done with counted (the byte order mark it dropped, the neighbours it wrote), as
  // the one decoder of a run on one thread would have counted it.
  void readFrom(const TextReader& input) { input_ = &input; }
  void addDecoded(const Utf8Decoder& decoder);
  // The line of the last character that stopped the decoding, 0 while none has, as a chunk's
  // check starts.
  std::int32_t decodingStopLine() const { return decodingStopLine_; }

  // After the conversion: what only the end of the input shows. lineNumber: the sink's at the
  // end; position: the bytes the conversion wrote in all.
  void finish(TextReader& input, std::int32_t lineNumber, std::uint64_t position);

  // The items of layout index (of the definition's layouts; 0 of a definition without them).
  const std::array<ItemSummary, kMaxItems>& items(int layout = 0) const { return layouts_[static_cast<std::size_t>(layout)].items; }
  // The lines that layout index took, and those that no layout took.
  std::uint64_t layoutLines(int layout) const { return layouts_[static_cast<std::size_t>(layout)].lines; }
  std::uint64_t noLayoutLines() const { return noLayout_.lines; }
  ComputedCounts computedCounts() const;
  bool stops() const { return stopped_; }
  std::int32_t stopLine() const { return stopLine_; }
  bool readFailed() const { return readFailed_; }
  std::uint64_t records() const { return stopped_ ? recordsAtStop_ : records_; }
  std::uint64_t outputBytes() const { return stopped_ ? bytesAtStop_ : bytesAtEnd_; }
  bool anyFinding() const { return anyFinding_; }

 private:
  // index: the item's, or -1 for a finding of the line or the input.
  void report(std::int32_t line, int index, FindingDetails details);
  // A tallied finding into the report, or held while the input may still be UTF-8.
  void listFinding(CheckFinding f);
  void reportDroppedBom();
  void decodingStop(const Finding& finding, int index);
  // Findings kept while the input may still read as UTF-8, and let go in order once it cannot.
  void releaseHeld();
  // Counts a finding that only describes bytes of UTF-8 read as Shift-JIS, once tallied.
  void countMisread(Kind kind, int index, const unsigned char* field, std::size_t length);
  // Kept out of field(), whose plain path then saves and restores next to no registers,
  // a large part of its cost per field otherwise (bench/README.md).
  [[gnu::noinline]] void fullField(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                                   const ByteClasses& classes);
  void watch();
  std::size_t unusualField(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                           const ByteClasses& classes);
  // skip: bytes at the start that are known already (a byte order mark).
  std::size_t checkEncoding(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                            std::size_t skip);
  void checkUtf8(std::int32_t line, const unsigned char* text, std::size_t length, std::size_t skip);
  void checkCut(std::int32_t line, int index, const unsigned char* field, std::size_t length,
                const unsigned char* text, std::size_t textLength, Cut::Form form);
  void checkNumber(std::int32_t line, int index, const unsigned char* text, std::size_t length, std::size_t textLength);
  void checkHalfWidth(std::int32_t line, int index, const unsigned char* text, std::size_t length, std::size_t textLength);
  void checkFullWidth(std::int32_t line, int index, const unsigned char* text, std::size_t length, std::size_t textLength);
  void scrubbed();
  // index: the item's, or -1 for a character of a line that no layout's items hold.
  void reportReplaced(std::int32_t line, int index, char32_t codePoint);
  // The characters replaced in a line's first field, once its layout is known (index 0) or
  // when none will be (-1).
  void releaseReplaced(int index);
  void strayQuotes(std::int32_t line, int index, const unsigned char* text, std::size_t length);
  void watchHints(std::int32_t line, int index, const unsigned char* text, std::size_t length);
  void hintsAtRecordEnd(std::int32_t line, int fields);
  void show(int index, const unsigned char* text, std::size_t length);
  void showRecordEnd(std::int32_t line, int fields);
  void showBlank(int index);
  void showComputed(int item, std::string_view value);
  std::string written(int index, const unsigned char* text, std::size_t length) const;

  // What the plain path of field() needs of each item.
  struct PlainItem {
    std::size_t widthPlusOne = 0;  // for M, 9 and Z, written as the field's own bytes; 0 for the rest
    bool numeric = false;          // 9 or Z
    bool computed = false;         // written from its value, not from its field
  };
  // One layout's items as field() reads them, and what the summary counts of them. A
  // definition without layouts has one, of Settings::table.
  struct LayoutItems {
    const ItemTable* table = nullptr;
    std::array<PlainItem, kMaxItems> plain{};
    std::array<const ItemType*, kMaxItems> types{};  // each item's row
    std::array<ItemSummary, kMaxItems> items{};
    std::uint64_t lines = 0;
  };
  void addLayout(const ItemTable& table, const std::vector<ComputedItem>& computed = {});
  // What a computed item of the current layout computes, as the definition says it.
  std::string computes(int index) const;
  // tavrenso's error for a line no layout takes, or a computed value not as given.
  void layoutError(const Finding& finding, const Error& stop);
  void useLayout(LayoutItems& layout);

  const Settings& settings_;
  const TextReader* input_;
  Report& report_;
  Tally& tally_;
  ChunkFindings* chunk_ = nullptr;  // a chunk's check: its findings go here
  std::vector<LayoutItems> layouts_;
  LayoutItems noLayout_;  // the lines no layout takes, of no items
  ItemTable noItems_;
  // The layout of the line being read.
  int layout_ = -1;  // -1: none took it, or a definition without layouts
  std::int32_t layoutLine_ = 0;
  const ItemTable* table_ = nullptr;
  ItemSummary* items_ = nullptr;
  const PlainItem* plainItems_ = nullptr;
  const ItemType* const* types_ = nullptr;
  bool watching_ = true;
  // The computed values: those of an empty field, those given, and of these the ones that
  // tavrenso stops at.
  std::uint64_t computedFilled_ = 0;
  std::uint64_t computedGiven_ = 0;
  std::uint64_t computedNotAsGiven_ = 0;

  std::uint64_t records_ = 0;
  std::uint64_t recordEnds_ = 0;  // every record end, after a stop too (records_ stops there)
  bool stopped_ = false;
  bool firstStopDecodes_ = false;  // the first stop is a character that stops the decoding
  bool readFailed_ = false;
  std::int32_t stopLine_ = 0;
  std::uint64_t recordsAtStop_ = 0;
  std::uint64_t bytesAtStop_ = 0;
  std::uint64_t bytesAtEnd_ = 0;
  bool anyFinding_ = false;

  // The line being read.
  std::size_t lastFieldLength_ = 0;
  std::size_t singles_ = 0;  // bytes of the field that are characters by themselves
  bool firstField_ = true;
  std::int32_t lastLine_ = 0;
  bool lastHadLineFeed_ = true;

  // An X field with double-byte characters, kept until its writer's notices have come.
  std::array<unsigned char, 1025> pendingX_{};
  std::size_t pendingXLength_ = 0;
  std::int32_t pendingXLine_ = 0;
  int pendingXIndex_ = -1;
  std::uint64_t pendingXNotices_ = 0;

  // Characters replaced in the first field of a line whose layout that field is still to pick.
  std::vector<Utf8::Character> waitingReplaced_;

  // Quotes the scanner dropped from the field it is reading.
  std::int32_t strayLine_ = 0;
  int strayIndex_ = -1;
  bool strayOpens_ = false;
  std::int64_t strayCount_ = 0;

  // Is the input UTF-8 after all? Until it cannot be, the findings are held: when it is, the
  // report says so first and leaves out those that only describe its bytes misread.
  bool utf8Possible_;
  bool utf8NonAscii_ = false;
  bool bom_ = false;
  std::uint64_t withoutCp932Form_ = 0;
  std::vector<Utf8::Character> withoutCp932List_;  // the first few
  bool holding_;
  std::vector<CheckFinding> held_;
  std::array<std::uint64_t, kKinds> misread_{};          // tallied findings of misread bytes, by kind
  std::array<std::uint64_t, kMaxItems> misreadCuts_{};  // ... and the cuts among them, by item
  std::int32_t decodingStopLine_ = 0;  // the line of the last character that stopped the decoding
  bool bomNoted_ = false;  // --from utf-8: the dropped byte order mark is told before any finding
  // What decoders done with counted (addDecoded), and the chunks taken up.
  bool decodedBom_ = false;
  std::array<std::uint64_t, kCp932NeighbourCount> decodedNeighbours_{};
  bool decodingStopped_ = false;  // decodingStopLine_ is a line's

  // Hints.
  bool tabHint_ = true;
  std::uint64_t tabLines_ = 0;
  bool lineHasTab_ = false;
  bool lineHasComma_ = false;
  std::uint64_t quotedLooking_ = 0;
  std::int32_t quotedLine_ = 0;
  int quotedItem_ = 0;
  bool headerNoDigits_ = true;  // line 1: every field non-empty and without a digit
  bool line2Digits_ = false;
  int headerFields_ = 0;
  std::string headerText_;

  // --show
  std::uint64_t showRecords_;
  std::uint64_t shown_ = 0;
  ShownRecord showing_;
};

}  // namespace tavrenso::check
