// tavrenso's conversion on the chunk pipeline: its units are lines, which the pipeline cuts
// after a line feed; a worker converts a chunk into memory (its output bytes, its notices with
// their places in the output, its finding), and the writer replays them through the real
// streams. A chunk's line numbers count from 0 and are made absolute by the writer, which
// knows how many lines came before.
//
// A worker gives a chunk up when its output or its notices outgrew what a slot may hold (items
// may be 2^31 - 1 bytes wide): the writer then converts it itself, straight into the real
// streams.
//
// With layouts, the totals of computed items run across chunks. A worker counts and sums from
// zero: a record whose value depends on no chunk before (its layout has had a record earlier
// in the chunk, which started its totals anew) it resolves itself; the first record of each
// computing layout in a chunk gets zeros and a patch, which the writer, holding the totals of
// every chunk before, fills and checks before it replays the chunk, stopping where the
// one-thread run would stop. The writer then adds what the chunk left to its totals. A chunk
// where a patched value is summed in turn goes back to the writer to be converted again.

#include "convert/parallel_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/chunk_pipeline.h"
#include "textio/messages.h"
#include "os/platform.h"

namespace tavrenso {

namespace {

// A slot holds its chunk's input, up to kOutputPerInput times as much output, and up to one
// notice per kInputPerNotice input bytes (or kMinNotices, for small chunks).
constexpr std::size_t kOutputPerInput = 3;
constexpr std::size_t kInputPerNotice = 16;
constexpr std::size_t kMinNotices = 1024;

struct RecordedNotice {
  std::uint32_t offset;  // the chunk's output bytes written before it (a chunk's fit: kOutputPerInput)
  std::int32_t line;     // counted from the chunk's first line, as 0
  std::int32_t item;
  char32_t codePoint;  // a character written as the replacement; 0: an X item's notice
};

// The memory of a slot per byte of its input, at its caps.
constexpr std::size_t kSlotPerInput = 1 + kOutputPerInput + sizeof(RecordedNotice) / kInputPerNotice;

// Keeps a chunk's notices with their places in its output, up to a cap.
class NoticeRecorder final : public NoticeSink {
 public:
  NoticeRecorder(const TextWriter& output, std::vector<RecordedNotice>& notices, std::size_t cap)
      : output_(output), notices_(notices), cap_(cap) {}
  void notice(std::int32_t line, std::int32_t item) override { record(line, item, 0); }
  void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) override { record(line, item, codePoint); }
  bool overflowed() const { return overflowed_; }

 private:
  void record(std::int32_t line, std::int32_t item, char32_t codePoint) {
    // Output past 4 GiB is far past the chunk's cap: the chunk is given up in any case.
    if (notices_.size() == cap_ || output_.position() > UINT32_MAX) {
      overflowed_ = true;
      return;
    }
    notices_.push_back({static_cast<std::uint32_t>(output_.position()), line, item, codePoint});
  }

  const TextWriter& output_;
  std::vector<RecordedNotice>& notices_;
  const std::size_t cap_;
  bool overflowed_ = false;
};

struct LineChunk : ChunkSlot {
  // The last chunk: a read failed after it, or the input's decoding stopped after it (stop),
  // and its last line stays open; else a last line without a line feed is completed.
  bool readFailed = false;
  bool decodingStopped = false;
  // The worker's result.
  std::string output;
  std::vector<RecordedNotice> notices;
  Finding finding;  // its line, if it has one, counted as the notices' are
  FindingTexts texts;    // the finding's texts
  LayoutTotals totals;   // with layouts: what the chunk counted and summed, and its patches
  std::uint32_t lines = 0;
  Utf8Step stop;  // decodingStopped: the character that stopped it
  // The characters written as the replacement in it, by their offsets in the decoded input,
  // where its first byte stands at offset.
  std::vector<TextReader::Replacement> replacements;
  std::uint64_t offset = 0;
  bool atDataStart = false;  // undecoded UTF-8: its first byte is the data's first
};

// Whether a chunk's conversion completes a last line that lacks its line feed: not when the
// data ended early.
bool endsInput(const LineChunk& chunk) { return !chunk.readFailed && !chunk.decodingStopped; }

// tavrenso's part of the pipeline (chunk_pipeline.h names what each member does for it).
class LineConversion {
 public:
  using Chunk = LineChunk;

  LineConversion(Conversion& conversion, std::size_t chunkBytes, ParallelStatistics* statistics)
      : conversion_(conversion),
        statistics_(statistics),
        outputCap_(kOutputPerInput * chunkBytes),
        noticeCap_(std::max(chunkBytes / kInputPerNotice, kMinNotices)),
        layered_(!conversion.settings.layouts.list.empty()) {}

  // Before the pipeline runs.
  void prepare();

  // The reader's.
  std::size_t read(Chunk& chunk, unsigned char* to, std::size_t n);
  static bool holdsUnitEnd(const Chunk& /*chunk*/, const unsigned char* read, std::size_t n) {
    return std::memchr(read, '\n', n) != nullptr;
  }
  static std::size_t cut(const Chunk& chunk) { return afterLastLineFeed(chunk.input.get(), chunk.length); }
  void begin(Chunk& chunk);
  void carried(Chunk& chunk, std::size_t cut);
  void ended(Chunk& chunk);

  void work(Chunk& chunk) const;

  // The writer's.
  Finding replay(Chunk& chunk);
  Finding convertAgain(Chunk& chunk);
  Finding convertAlone(Chunk& chunk) {
    TextReader nothingMore;
    return convertHere(chunk, nothingMore, true);
  }
  Finding convertOn(Chunk& chunk) { return convertHere(chunk, conversion_.input, true); }
  Finding handOver(Chunk& chunk) {
    if (statistics_ != nullptr) ++statistics_->handedOn;
    return convertOn(chunk);
  }

 private:
  void countWritten(const Chunk& chunk);
  Finding afterChunk(const Chunk& chunk, Finding found) const;
  Finding fillPatches(Chunk& chunk, std::size_t& stopAt);
  Finding convertHere(Chunk& chunk, TextReader& rest, bool inputEndsHere);
  void openChunk(TextReader& reader, const Chunk& chunk) const;
  static Finding chunkFinding(const Chunk& chunk, Finding found);

  Conversion& conversion_;
  ParallelStatistics* const statistics_;  // the writer's
  const std::size_t outputCap_;
  const std::size_t noticeCap_;
  std::uint64_t carryOffset_ = 0;  // the reader's: where the carried line stands in the decoded input
  std::vector<TextReader::Replacement> carriedReplacements_;  // in it
  // UTF-8 input that the chunks hold undecoded, each decoded where it is converted (on the
  // workers, not on the reader); atDataStart_: until the first chunk is filled.
  bool undecoded_ = false;
  bool atDataStart_ = false;
  std::string replacement_;  // the input's, for each decoding
  const bool layered_;    // the definition has layouts
  LayoutTotals totals_;   // the writer's: the totals after the chunks written
  FindingTexts texts_;    // the writer's: the texts of a finding of a patch
};

void LineConversion::prepare() {
  TextReader& input = conversion_.input;
  input.keepCarriageReturns();
  carryOffset_ = input.offsetOf(input.next());
  // A line feed is never part of a longer UTF-8 sequence, so the raw bytes may be cut after
  // any line feed as Shift-JIS is, and each piece decoded on its own.
  undecoded_ = input.decodesUtf8() && input.deliverUndecoded(atDataStart_);
  replacement_ = input.replacement();
  if (undecoded_ && statistics_ != nullptr) ++statistics_->undecoded;
}

void LineConversion::begin(Chunk& chunk) {
  chunk.offset = carryOffset_;
  chunk.replacements.swap(carriedReplacements_);
  carriedReplacements_.clear();
  chunk.atDataStart = atDataStart_;
  atDataStart_ = false;
  chunk.readFailed = chunk.decodingStopped = false;
}

// With the characters written as the replacement among the n bytes, which came from the
// reader's block.
std::size_t LineConversion::read(Chunk& chunk, unsigned char* to, std::size_t n) {
  TextReader& input = conversion_.input;
  n = input.readInto(to, n);
  if (n != 0 && !input.replacements().empty()) {
    const std::uint64_t last = input.offsetOf(input.next());
    for (const TextReader::Replacement& r : input.replacements()) {
      if (r.offset >= last - n && r.offset < last) chunk.replacements.push_back(r);
    }
  }
  return n;
}

// The line behind the cut goes on with its replacements.
void LineConversion::carried(Chunk& chunk, std::size_t cut) {
  carryOffset_ = chunk.offset + cut;
  std::vector<TextReader::Replacement>& in = chunk.replacements;
  const auto carried = std::find_if(in.begin(), in.end(), [&](const auto& r) { return r.offset >= carryOffset_; });
  carriedReplacements_.assign(carried, in.end());
  in.erase(carried, in.end());
}

void LineConversion::ended(Chunk& chunk) {
  const TextReader& input = conversion_.input;
  if (const Utf8Step* stop = input.decodingStop()) {
    chunk.decodingStopped = true;
    chunk.stop = *stop;
  } else {
    chunk.readFailed = input.failed();
  }
}

// Converts a copy of the chunk's bytes (the scanner changes the bytes it converts), so that
// the writer can still convert the chunk itself if this gives up.
void LineConversion::work(Chunk& chunk) const {
  chunk.output.clear();
  chunk.notices.clear();
  chunk.output.reserve(outputCap_);  // on the slot's first chunk, here rather than on the writer
  chunk.notices.reserve(noticeCap_);
  chunk.converted = false;
  TextReader input;
  openChunk(input, chunk);
  TextWriter output;
  output.openMemory(&chunk.output, TextWriter::kDefaultBufferSize, outputCap_);
  NoticeRecorder notices(output, chunk.notices, noticeCap_);
  ConversionSink sink{output, notices, 0};
  Conversion conversion{conversion_.settings, input, sink, endsInput(chunk), nullptr, 0, chunk.replacements.data(),
                        chunk.replacements.size(), chunk.offset};
  if (layered_) {
    chunk.totals.totals.clear();
    chunk.totals.patches.clear();
    chunk.totals.deferred = true;
    chunk.totals.gaveUp = false;
    conversion.totals = &chunk.totals;
  }
  chunk.finding = keepTexts(chunkFinding(chunk, convertRecords(conversion)), chunk.texts);
  chunk.converted = output.close() && !notices.overflowed() && !chunk.totals.gaveUp;  // a flush past the cap has failed
  chunk.lines = static_cast<std::uint32_t>(sink.lineNumber);
}

void LineConversion::countWritten(const Chunk& chunk) {
  if (statistics_ != nullptr && chunk.length != 0) {
    ++(chunk.converted ? statistics_->replayed : statistics_->convertedAgain);
    if (chunk.converted && !chunk.notices.empty() && chunk.notices.front().offset == 0) ++statistics_->noticeAtStart;
  }
}

// The failed read after the last chunk, once the chunk is written.
Finding LineConversion::afterChunk(const Chunk& chunk, Finding found) const {
  if (!found && chunk.readFailed) found = {&msg::kInputReadFailed, 0, 0, 0, conversion_.input.name()};
  return found;
}

Finding LineConversion::convertAgain(Chunk& chunk) {
  countWritten(chunk);
  TextReader nothingMore;
  if (chunk.decodingStopped) nothingMore.endWithDecodingStop(chunk.stop);
  return afterChunk(chunk, convertHere(chunk, nothingMore, endsInput(chunk)));
}

// Fills the chunk's patches from the totals before it, in order, up to the first that stops
// the run: its finding, with stopAt its patch's index (else the patches' count).
Finding LineConversion::fillPatches(Chunk& chunk, std::size_t& stopAt) {
  auto* bytes = reinterpret_cast<unsigned char*>(chunk.output.data());
  const std::vector<ComputedPatch>& patches = chunk.totals.patches;
  for (stopAt = 0; stopAt < patches.size(); ++stopAt) {
    const ComputedPatch& patch = patches[stopAt];
    const Finding found =
        fillComputedPatch(patch, totals_.totals[static_cast<std::size_t>(patch.total)], bytes + patch.offset, texts_);
    if (found) return found;
    if (statistics_ != nullptr) ++statistics_->patched;
  }
  return {};
}

// The chunk's output through the real output, each notice once the bytes before it are
// there: the output is flushed wherever its byte count says, as in the one-thread run, and
// a flush that fails stops the replay before the next notice, where that run would stop. A
// patch that stops the run ends the replay where its item begins, after the notices of the
// items before it.
Finding LineConversion::replay(Chunk& chunk) {
  countWritten(chunk);
  ConversionSink& sink = conversion_.sink;
  std::size_t stopAt = 0;
  const Finding patchFailed = layered_ ? fillPatches(chunk, stopAt) : Finding{};
  const ComputedPatch* stop = patchFailed ? &chunk.totals.patches[stopAt] : nullptr;
  const std::size_t end = stop != nullptr ? static_cast<std::size_t>(stop->offset) : chunk.output.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.output.data());
  const Finding writeFailed{&msg::kOutputWriteFailed, 0, 0, 0, sink.output.name()};
  std::size_t at = 0;
  for (const RecordedNotice& notice : chunk.notices) {
    if (stop != nullptr && (notice.line > stop->line || (notice.line == stop->line && notice.item > stop->item))) break;
    sink.output.writeText(bytes + at, notice.offset - at);
    at = notice.offset;
    if (sink.output.failed()) return writeFailed;
    const std::int32_t line = lineAfter(sink.lineNumber, static_cast<std::uint32_t>(notice.line));
    if (notice.codePoint != 0) {
      sink.notices.replaced(line, notice.item, notice.codePoint);
    } else {
      sink.notices.notice(line, notice.item);
    }
  }
  sink.output.writeText(bytes + at, end - at);
  if (sink.output.failed()) return writeFailed;
  Finding found = stop != nullptr ? patchFailed : chunk.finding;
  if (layered_ && stop == nullptr) carryTotals(totals_, chunk.totals);
  if (found && std::strchr(found.message->fields, 'l') != nullptr) {
    found.line = lineAfter(sink.lineNumber, static_cast<std::uint32_t>(found.line));
  }
  // A run stopped by a patch leaves its line counter at the patch's line, as one thread does.
  sink.lineNumber = lineAfter(sink.lineNumber, stop != nullptr ? static_cast<std::uint32_t>(stop->line) : chunk.lines);
  return afterChunk(chunk, found);
}

// The chunk straight into the real streams, as the one-thread conversion would convert it,
// and then what rest holds.
Finding LineConversion::convertHere(Chunk& chunk, TextReader& rest, bool inputEndsHere) {
  if (undecoded_) {
    if (&rest == &conversion_.input) {
      // The input goes on from the chunk: decoded again from its first byte, as one stream.
      rest.resumeDecoding(chunk.input.get(), chunk.length, replacement_, chunk.atDataStart);
      Conversion here{conversion_.settings, rest, conversion_.sink, inputEndsHere};
      if (layered_) here.totals = &totals_;
      return keepTexts(convertRecords(here), chunk.texts);
    }
    TextReader input;  // nothing follows the chunk
    openChunk(input, chunk);
    Conversion here{conversion_.settings, input, conversion_.sink, inputEndsHere};
    if (layered_) here.totals = &totals_;
    return keepTexts(chunkFinding(chunk, convertRecords(here)), chunk.texts);
  }
  Conversion here{conversion_.settings, rest, conversion_.sink, inputEndsHere, chunk.input.get(), chunk.length,
                  chunk.replacements.data(), chunk.replacements.size(), chunk.offset};
  if (layered_) here.totals = &totals_;
  return keepTexts(convertRecords(here), chunk.texts);
}

// A reader of the chunk's bytes (a copy of them, so that the writer can still convert the chunk
// itself), decoded when they are undecoded UTF-8: a chunk that a failed read ended stops
// decoding at its end as the input would, with no finding for a sequence that the failure cut.
void LineConversion::openChunk(TextReader& reader, const Chunk& chunk) const {
  reader.openMemory(chunk.input.get(), chunk.length, TextReader::kDefaultBlockSize, undecoded_ && chunk.readFailed);
  if (undecoded_) {
    reader.decodeUtf8(replacement_, chunk.atDataStart);
  } else if (chunk.decodingStopped) {
    reader.endWithDecodingStop(chunk.stop);
  }
}

// That failed read is the input's, which the writer reports with the input's name.
Finding LineConversion::chunkFinding(const Chunk& chunk, Finding found) {
  if (chunk.readFailed && found.message == &msg::kInputReadFailed) return {};
  return found;
}

// Beyond these the environment's figures only cost memory.
constexpr std::size_t kMostThreads = 64;
constexpr std::size_t kMostChunkBytes = std::size_t{64} << 20;

// The environment variable's value when it is a positive decimal number (held to most), else 0.
std::size_t positiveNumberFromEnvironment(const char* name, std::size_t most) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == 0) return 0;
  std::size_t value = 0;
  for (const char* c = text; *c != 0; ++c) {
    if (*c < '0' || *c > '9') return 0;
    value = std::min(most, value * 10 + static_cast<std::size_t>(*c - '0'));
  }
  return value;
}

}  // namespace

ParallelPlan parallelPlan(int threads, std::size_t chunkBytes) {
  ParallelPlan plan;
  const std::size_t asked = threads > 0 ? static_cast<std::size_t>(threads)
                                        : positiveNumberFromEnvironment("TAVRENSO_THREADS", kMostThreads);
  plan.threads = asked > 0 ? static_cast<int>(asked) : automaticThreads(usableProcessors());
  plan.chunkBytes = chunkBytes > 0 ? chunkBytes : positiveNumberFromEnvironment("TAVRENSO_CHUNK_BYTES", kMostChunkBytes);
  return plan;
}

int automaticThreads(int usableProcessors) {
  constexpr int kMaxAutomaticThreads = 8;
  return std::clamp(usableProcessors, 1, kMaxAutomaticThreads);
}

Finding convertInParallel(Conversion& conversion, const ParallelPlan& plan) {
  if (plan.threads <= 1 || conversion.takenLength != 0 || !conversion.inputEndsHere) return convertRecords(conversion);
  // With --cell-breaks a line feed inside double quotes continues its record, and whether a
  // line feed stands inside them is known only to a scan from the input's start: a chunk
  // cut at a line feed could start inside a field, and its records, their line numbers and
  // its errors would differ from the one-thread run. So such a run converts on this thread.
  const Settings& settings = conversion.settings;
  if (settings.quoted && settings.longOptions.cellBreaks) return convertRecords(conversion);
  const PipelineSize size =
      sizePipeline(plan.threads, plan.chunkBytes, plan.threadsAfter, conversion.input.handle(), kSlotPerInput);
  if (size.chunkBytes == 0) return convertRecords(conversion);
  LineConversion lines(conversion, size.chunkBytes, plan.statistics);
  lines.prepare();
  Finding found;
  {
    ChunkPipeline<LineConversion> pipeline(lines, plan.threads, size);
    found = pipeline.run();
    found = keepTexts(found, conversion.texts);  // they point into the chunks, which end with the pipeline
  }
  return found;
}

}  // namespace tavrenso
