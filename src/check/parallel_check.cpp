// The check's part of the chunk pipeline: its units are lines, cut after a line feed. The
// reader counts each chunk's line feeds, so that a worker numbers the chunk's lines as the
// input's (its sink starts at the chunk's first line, and the scanner's counter wraps as on
// one thread): every line a finding names, and the lines 1 and 2 that the hints look at, are
// the one-thread run's. The writer, the calling thread, converts a chunk with the input's own
// check where that check stands somewhere a chunk's check cannot start from (InputCheck::
// canMerge: a --show record still to come, the first lines, more findings than a chunk
// keeps...), or where the worker's line count is not the reader's; the last chunk too, which
// meets the end of the input.
//
// UTF-8 input (--from utf-8) is cut as it stands, as for tavrenso's conversion: the reader
// delivers the data's raw bytes from the first, and each chunk is decoded where it is
// converted, with a decoder of its own, whose counts the chunk's check keeps for the input's
// (the header is skipped in the first chunk's conversion, so that its decoder is the one
// that reads it). A chunk's check starts as if no character had stopped the decoding yet:
// one that holds the line of the last that did goes to the writer.

#include "check/parallel_check.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "convert/chunk_pipeline.h"
#include "convert/record_scanner.h"

namespace tavrenso::check {

namespace {

// A slot holds its chunk's input and its findings, which take up to as many bytes again (or
// kMinFindingBytes, for small chunks); a chunk whose findings would take more is converted
// again on the writer.
constexpr std::size_t kSlotPerInput = 2;
constexpr std::size_t kMinFindingBytes = std::size_t{64} << 10;

// What the scanner and the item writers tell, handed straight to a check on this thread.
class Listening final : public ConversionObserver, public NoticeSink {
 public:
  Listening(InputCheck& check, const TextWriter& output) : check_(check), output_(output) {}

  void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) override {
    check_.field(line, index, text, length);
  }
  void recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) override {
    check_.recordEnd(line, fields, quoteOpen, lineFeed);
  }
  void error(const Finding& finding) override { check_.error(finding, position()); }
  void notice(std::int32_t line, std::int32_t item) override { check_.notice(line, item); }
  void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) override {
    check_.replaced(line, item, codePoint);
  }
  void quoteDropped(std::int32_t line, int index, bool opensQuotes) override {
    check_.quoteDropped(line, index, opensQuotes);
  }
  void layout(std::int32_t line, int layout) override { check_.layout(line, layout); }
  void computed(std::int32_t line, int item, std::string_view value, std::string_view given) override {
    check_.computed(line, item, value, given);
  }

  // The bytes the conversion has written: those of the chunks taken up, then the output's.
  std::uint64_t position() const { return before_ + output_.position(); }
  void add(std::uint64_t bytes) { before_ += bytes; }

 private:
  InputCheck& check_;
  const TextWriter& output_;
  std::uint64_t before_ = 0;
};

struct CheckChunk : ChunkSlot {
  std::int32_t firstLine = 0;  // the sink's line number at its first line
  std::uint32_t lines = 0;     // its line feeds
  bool atDataStart = false;    // undecoded UTF-8: its first byte is the data's first
  // The worker's result.
  Tally tally{0};
  ChunkFindings found;
  std::unique_ptr<InputCheck> check;
  std::uint64_t outputBytes = 0;
};

// (chunk_pipeline.h names what each member does for the pipeline.)
class LineCheck {
 public:
  using Chunk = CheckChunk;

  LineCheck(Conversion& conversion, Listening& listening, InputCheck& check, Report& report, std::uint64_t max,
            std::size_t chunkBytes, ParallelStatistics* statistics, bool undecoded, bool atDataStart)
      : conversion_(conversion),
        listening_(listening),
        check_(check),
        report_(report),
        max_(max),
        findingBytes_(std::max(chunkBytes, kMinFindingBytes)),
        statistics_(statistics),
        carryLine_(conversion.sink.lineNumber),
        undecoded_(undecoded),
        atDataStart_(atDataStart),
        replacement_(conversion.input.replacement()) {
    conversion.input.keepCarriageReturns();
    if (undecoded && statistics != nullptr) ++statistics->undecoded;
  }

  // The reader's.
  std::size_t read(Chunk& /*chunk*/, unsigned char* to, std::size_t n) { return conversion_.input.readInto(to, n); }
  static bool holdsUnitEnd(const Chunk& /*chunk*/, const unsigned char* read, std::size_t n) {
    return std::memchr(read, '\n', n) != nullptr;
  }
  static std::size_t cut(const Chunk& chunk) { return afterLastLineFeed(chunk.input.get(), chunk.length); }
  void begin(Chunk& chunk) {
    chunk.firstLine = carryLine_;
    chunk.atDataStart = atDataStart_;
    atDataStart_ = false;
  }
  void carried(Chunk& chunk, std::size_t cut) {
    const unsigned char* bytes = chunk.input.get();
    chunk.lines = static_cast<std::uint32_t>(std::count(bytes, bytes + cut, '\n'));
    carryLine_ = lineAfter(chunk.firstLine, chunk.lines);
  }
  static void ended(Chunk& chunk) { chunk.lines = 0; }

  void work(Chunk& chunk) const;

  // The writer's. A chunk's conversion tells of its errors to the check and goes on: the
  // pipeline is never stopped.
  Finding replay(Chunk& chunk);
  Finding convertAgain(Chunk& chunk) {
    count(statistics_ != nullptr ? &statistics_->convertedAgain : nullptr, chunk);
    if (chunk.end == ChunkEnd::DataEnd) return convertOn(chunk);
    return convertAlone(chunk);
  }
  Finding convertAlone(Chunk& chunk) {
    TextReader nothingMore;
    return convertHere(chunk, nothingMore);
  }
  // The input's reader has met the end of its data (or its failure, or a Ctrl-Z): the
  // conversion meets it behind the chunk, as on one thread.
  Finding convertOn(Chunk& chunk) { return convertHere(chunk, conversion_.input); }
  Finding handOver(Chunk& chunk) {
    if (statistics_ != nullptr) ++statistics_->handedOn;
    return convertOn(chunk);
  }

 private:
  static void count(std::uint64_t* counter, const Chunk& chunk) {
    if (counter != nullptr && chunk.length != 0) ++*counter;
  }
  // Whether one of the chunk's lines is line 1 or 2, which the header hints look at.
  static bool holdsFirstLines(const Chunk& chunk) {
    for (const std::int32_t line : {1, 2}) {
      if (static_cast<std::uint32_t>(line) - static_cast<std::uint32_t>(chunk.firstLine) < chunk.lines) return true;
    }
    return false;
  }
  // Whether one of the chunk's lines is this one.
  static bool holdsLine(const Chunk& chunk, std::int32_t line) {
    return static_cast<std::uint32_t>(line) - static_cast<std::uint32_t>(chunk.firstLine) < chunk.lines;
  }
  Finding convertHere(Chunk& chunk, TextReader& rest) {
    if (undecoded_) return decodeHere(chunk, rest);
    Conversion here{conversion_.settings, rest, conversion_.sink, true, chunk.input.get(), chunk.length};
    convertRecords(here, &listening_);
    return {};
  }
  Finding decodeHere(Chunk& chunk, TextReader& rest);

  Conversion& conversion_;
  Listening& listening_;
  InputCheck& check_;
  Report& report_;  // never written by a chunk's check
  const std::uint64_t max_;
  const std::size_t findingBytes_;
  ParallelStatistics* const statistics_;  // the writer's
  // What a chunk's check would ask of a decoder while it checks: nothing (it notes no byte order
  // mark), its decoder's counts are handed to it after (addDecoded).
  const TextReader nothing_;
  std::int32_t carryLine_;    // the reader's: the line the next chunk starts at
  // UTF-8 input that the chunks hold undecoded (delivered raw from the data's first byte, so
  // that no decoder has read any of it yet); atDataStart_: the reader's, until the first chunk
  // is filled.
  const bool undecoded_;
  bool atDataStart_;
  std::string replacement_;  // the input's, for each decoding
};

// The chunk decoded on its own, or, when the input goes on from it, with the input's reader
// decoding again from its first byte, as one stream. The check asks the decoder that reads
// the chunk, and keeps its counts once it is done with it.
Finding LineCheck::decodeHere(Chunk& chunk, TextReader& rest) {
  TextReader own;
  TextReader* input = &rest;
  if (&rest == &conversion_.input) {
    rest.resumeDecoding(chunk.input.get(), chunk.length, replacement_, chunk.atDataStart);
  } else {
    own.openMemory(chunk.input.get(), chunk.length, TextReader::kDefaultBlockSize);
    own.decodeUtf8(replacement_, chunk.atDataStart);
    input = &own;
    check_.readFrom(own);
  }
  Conversion here{conversion_.settings, *input, conversion_.sink};
  if (chunk.atDataStart) skipHeader(here, &listening_);
  convertRecords(here, &listening_);
  if (input == &own) {
    check_.addDecoded(*own.decoder());
    check_.readFrom(conversion_.input);
  }
  return {};
}

// The last chunk is left to the writer, which converts it with the input's end behind it.
void LineCheck::work(Chunk& chunk) const {
  chunk.converted = false;
  chunk.check.reset();
  // The data's first chunk holds line 1: the writer converts it.
  if (chunk.end != ChunkEnd::Cut || chunk.atDataStart) return;
  chunk.tally = Tally(max_);
  chunk.found = {};
  chunk.found.byteCap = findingBytes_;
  chunk.check = std::make_unique<InputCheck>(conversion_.settings, nothing_, report_, chunk.tally, chunk.found);
  TextReader input;  // a copy of the chunk's bytes, which the scanner changes
  input.openMemory(chunk.input.get(), chunk.length, TextReader::kDefaultBlockSize);
  if (undecoded_) input.decodeUtf8(replacement_, false);
  TextWriter output;  // what tavrenso would write, counted and dropped
  output.openCounting(TextWriter::kDefaultBufferSize);
  Listening listening(*chunk.check, output);
  ConversionSink sink{output, listening, chunk.firstLine};
  Conversion conversion{conversion_.settings, input, sink};
  convertRecords(conversion, &listening);
  if (undecoded_) chunk.check->addDecoded(*input.decoder());
  const bool settled = chunk.check->endChunk();
  chunk.outputBytes = output.position();
  chunk.converted = settled && sink.lineNumber == lineAfter(chunk.firstLine, chunk.lines);
}

Finding LineCheck::replay(Chunk& chunk) {
  const std::int32_t stopLine = check_.decodingStopLine();
  if (holdsFirstLines(chunk) || conversion_.sink.lineNumber != chunk.firstLine || !check_.canMerge(*chunk.check) ||
      (stopLine != 0 && (holdsLine(chunk, stopLine) || holdsLine(chunk, 0)))) {
    return convertAgain(chunk);
  }
  count(statistics_ != nullptr ? &statistics_->replayed : nullptr, chunk);
  check_.merge(*chunk.check, listening_.position());
  listening_.add(chunk.outputBytes);
  conversion_.sink.lineNumber = lineAfter(chunk.firstLine, chunk.lines);
  chunk.check.reset();
  return {};
}

// With layouts that compute, the totals run from the input's first record; with -q and
// --cell-breaks a line feed may stand inside a field.
bool sharedByChunks(const Settings& settings) {
  if (settings.quoted && settings.longOptions.cellBreaks) return false;
  return std::none_of(settings.layouts.list.begin(), settings.layouts.list.end(),
                      [](const Layout& layout) { return !layout.computed.empty(); });
}

}  // namespace

bool checkInParallel(const Settings& settings, TextReader& input, InputCheck& check, Report& report,
                     std::uint64_t max, const ParallelPlan& plan, CheckedEnd& end) {
  // With every finding listed (--max 0), a chunk would keep all of its own, far more than it
  // may hold on most inputs that have any: the writer would convert nearly every chunk itself.
  if (plan.threads <= 1 || max == 0 || !sharedByChunks(settings)) return false;
  const PipelineSize size = sizePipeline(plan.threads, plan.chunkBytes, plan.threadsAfter, input.handle(), kSlotPerInput);
  if (size.chunkBytes == 0) return false;
  TextWriter output;  // what tavrenso would write, counted and dropped
  output.openCounting(TextWriter::kDefaultBufferSize);
  Listening listening(check, output);
  ConversionSink sink{output, listening};
  Conversion conversion{settings, input, sink};
  const bool utf8 = settings.longOptions.fromUtf8;
  if (utf8) input.decodeUtf8(settings.longOptions.replacement);
  // UTF-8 is delivered raw from its first byte, the header with it.
  bool atDataStart = false;
  const bool undecoded = utf8 && input.deliverUndecoded(atDataStart);
  if (!undecoded) skipHeader(conversion, &listening);
  if (utf8 && !undecoded) {
    convertRecords(conversion, &listening);  // as the relay would, decoded on this thread
  } else {
    LineCheck lines(conversion, listening, check, report, max, size.chunkBytes, plan.statistics, undecoded, atDataStart);
    ChunkPipeline<LineCheck> pipeline(lines, plan.threads, size);
    pipeline.run();
  }
  end.lineNumber = sink.lineNumber;
  end.position = listening.position();
  return true;
}

}  // namespace tavrenso::check
