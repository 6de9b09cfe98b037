// tavrenso-back's conversion on the chunk pipeline: its units are records. A worker converts
// a chunk's records with a line maker of its own (made at its slot's first chunk) into memory:
// their lines, the notices with the places of their records' lines, and the first error, with
// the records counted from the chunk's first as 1 and offsets from the input's start, which
// the reader knows. The writer replays the chunk, making the record numbers absolute, and
// converts a chunk itself when its lines or notices outgrew what a slot may hold.

#include "back/parallel_back.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "back/record_layouts.h"
#include "convert/chunk_pipeline.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

// A slot holds its chunk's input, up to kOutputPerInput times as much output (a byte of
// half-width katakana is three of UTF-8), and up to one notice per kInputPerNotice input bytes
// (or kMinNotices, for small chunks).
constexpr std::size_t kOutputPerInput = 4;
constexpr std::size_t kInputPerNotice = 16;
constexpr std::size_t kMinNotices = 1024;
constexpr std::size_t kSlotPerInput = 1 + kOutputPerInput + sizeof(RecordedBlank) / kInputPerNotice;

struct RecordChunk : ChunkSlot {
  bool readFailed = false;  // the last chunk: a read failed after it
  std::int64_t offset = 0;  // where its first record stands in the input
  // The worker's result.
  std::string output;
  std::vector<RecordedBlank> notices;
  Finding finding;  // its record counted as the notices' are
  std::int64_t records = 0;  // converted before the finding, or all
  // The worker's line makers, made for the slot's first chunk.
  std::unique_ptr<LineMaker> lines;
  std::unique_ptr<RecordLayouts> layouts;
};

// tavrenso-back's part of the pipeline (chunk_pipeline.h names what each member does for it).
class RecordConversion {
 public:
  using Chunk = RecordChunk;

  RecordConversion(ReverseConversion& conversion, const BackMakers& makers, std::size_t chunkBytes,
                   ParallelStatistics* statistics)
      : conversion_(conversion),
        makers_(makers),
        statistics_(statistics),
        outputCap_(kOutputPerInput * chunkBytes),
        noticeCap_(std::max(chunkBytes / kInputPerNotice, kMinNotices)),
        endLength_(recordEndLength(conversion.recordEnd)),
        recordLength_(conversion.lines.itemBytes() + endLength_),
        look_(conversion.layouts != nullptr ? std::max<std::size_t>(conversion.layouts->lookLength(), 1) : 0),
        recordsBefore_(conversion.number - 1),
        carryOffset_(conversion.offset) {}

  // The reader's.
  std::size_t read(Chunk& /*chunk*/, unsigned char* to, std::size_t n) { return conversion_.input.readInto(to, n); }
  bool holdsUnitEnd(const Chunk& chunk, const unsigned char* /*read*/, std::size_t /*n*/) const {
    return cut(chunk) != 0;
  }
  std::size_t cut(const Chunk& chunk) const;
  void begin(Chunk& chunk) {
    chunk.offset = carryOffset_;
    chunk.readFailed = false;
  }
  void carried(const Chunk& chunk, std::size_t cut) { carryOffset_ = chunk.offset + static_cast<std::int64_t>(cut); }
  void ended(Chunk& chunk) const { chunk.readFailed = conversion_.input.failed(); }

  void work(Chunk& chunk) const;

  // The writer's.
  Finding replay(Chunk& chunk);
  Finding convertAgain(Chunk& chunk) {
    countWritten(chunk);
    static constexpr unsigned char kNothing = 0;
    TextReader rest;  // nothing more, or the read that failed
    rest.openMemory(&kNothing, 0, TextReader::kDefaultBlockSize, chunk.readFailed);
    rest.keepEveryByte();
    return convertHere(chunk, rest);
  }
  Finding convertAlone(Chunk& chunk) {
    TextReader nothingMore;
    return convertHere(chunk, nothingMore);
  }
  Finding convertOn(Chunk& chunk) { return convertHere(chunk, conversion_.input); }
  Finding handOver(Chunk& chunk) {
    if (statistics_ != nullptr) ++statistics_->handedOn;
    return convertOn(chunk);
  }

 private:
  void countWritten(const Chunk& chunk) {
    if (statistics_ != nullptr && chunk.length != 0) ++(chunk.converted ? statistics_->replayed : statistics_->convertedAgain);
  }
  Finding convertHere(Chunk& chunk, TextReader& rest);
  Finding ofInput(Finding found) const;

  ReverseConversion& conversion_;
  const BackMakers& makers_;
  ParallelStatistics* const statistics_;  // the writer's
  const std::size_t outputCap_;
  const std::size_t noticeCap_;
  const std::size_t endLength_;
  const std::size_t recordLength_;  // without layouts
  const std::size_t look_;          // with layouts: the bytes that tell a record's layout
  std::int64_t recordsBefore_;      // the writer's: the records of the chunks written
  std::int64_t carryOffset_;        // the reader's: where the next chunk starts
};

// After the last whole record. With layouts, each record's layout is told by its first bytes as
// the one-thread run tells it; a record that starts as no layout does, where its first bytes are
// all there, ends the cut chunk at the chunk's end: its worker reports it where it stands. A
// record with fewer of its first bytes in the chunk than a layout's form is carried on: more
// bytes may make it a named layout's rather than one of [*].
std::size_t RecordConversion::cut(const Chunk& chunk) const {
  const std::size_t length = chunk.length;
  const RecordLayouts* layouts = conversion_.layouts;
  if (layouts == nullptr) return recordLength_ == 0 ? length : length / recordLength_ * recordLength_;
  const unsigned char* bytes = chunk.input.get();
  std::size_t at = 0;
  for (;;) {
    if (length - at < look_) return at;
    const int layout = layouts->find(bytes + at, look_);
    if (layout < 0) return length;
    const std::size_t record = layouts->itemBytes(layout) + endLength_;
    if (record == 0) return length;  // set-up refuses it: no record would end
    if (record > length - at) return at;
    at += record;
  }
}

// Converts a copy of the chunk's bytes, so that the writer can still convert the chunk itself
// if this gives up.
void RecordConversion::work(Chunk& chunk) const {
  chunk.output.clear();
  chunk.notices.clear();
  chunk.output.reserve(outputCap_);  // on the slot's first chunk, here rather than on the writer
  chunk.notices.reserve(noticeCap_);
  chunk.converted = false;
  if (chunk.lines == nullptr) {
    chunk.lines = std::make_unique<LineMaker>(makers_.settings, makers_.options);
    if (conversion_.layouts != nullptr) {
      chunk.layouts = std::make_unique<RecordLayouts>(makers_.settings, makers_.options, endLength_);
    }
  }
  static constexpr unsigned char kNothing = 0;
  TextReader rest;  // nothing more, or the read that failed
  rest.openMemory(&kNothing, 0, TextReader::kDefaultBlockSize, chunk.readFailed);
  rest.keepEveryByte();
  TextWriter output;
  output.openMemory(&chunk.output, TextWriter::kDefaultBufferSize, outputCap_);
  TextWriter notices;  // not written to: the notices are recorded
  ReverseConversion c{rest, *chunk.lines, conversion_.recordEnd, output, notices, conversion_.utf8, chunk.layouts.get()};
  c.offset = chunk.offset;
  c.taken = chunk.input.get();
  c.takenLength = chunk.length;
  c.recorded = &chunk.notices;
  c.recordedCap = noticeCap_;
  chunk.finding = reverseRecords(c);
  chunk.records = c.number - 1;
  chunk.converted = output.close() && !c.overflowed;  // a flush past the cap has failed
}

// The chunk's lines through the real output, each record's notices once its line is there: the
// output is flushed wherever its byte count says, as in the one-thread run, and a flush that
// fails stops the replay after the record that made it, with that record's notices, where that
// run stops.
Finding RecordConversion::replay(Chunk& chunk) {
  countWritten(chunk);
  TextWriter& output = conversion_.output;
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.output.data());
  const Finding writeFailed{&msg::kOutputWriteFailed, 0, 0, 0, output.name()};
  std::uint64_t at = 0;
  for (const RecordedBlank& notice : chunk.notices) {
    if (notice.lineEnd != at) {  // the first notice of its record
      if (output.failed()) return writeFailed;
      output.writeText(bytes + at, static_cast<std::size_t>(notice.lineStart - at));
      if (output.failed()) return writeFailed;
      output.writeText(bytes + notice.lineStart, static_cast<std::size_t>(notice.lineEnd - notice.lineStart));
      at = notice.lineEnd;
    }
    writeFinding(conversion_.notices, {&msg::kBlankNumberNotice, recordsBefore_ + notice.number, notice.item});
  }
  if (output.failed()) return writeFailed;
  output.writeText(bytes + at, static_cast<std::size_t>(chunk.output.size() - at));
  if (output.failed()) return writeFailed;
  Finding found = ofInput(chunk.finding);
  if (found && found.line != 0) found.line += recordsBefore_;
  recordsBefore_ += chunk.records;
  conversion_.number = recordsBefore_ + 1;
  conversion_.offset = chunk.offset + static_cast<std::int64_t>(chunk.length);
  return found;
}

// The chunk straight into the real streams, as the one-thread conversion would convert it,
// and then what rest holds.
Finding RecordConversion::convertHere(Chunk& chunk, TextReader& rest) {
  ReverseConversion here{rest,           conversion_.lines, conversion_.recordEnd, conversion_.output,
                         conversion_.notices, conversion_.utf8, conversion_.layouts};
  here.number = recordsBefore_ + 1;
  here.offset = chunk.offset;
  here.taken = chunk.input.get();
  here.takenLength = chunk.length;
  const Finding found = reverseRecords(here);
  recordsBefore_ = here.number - 1;
  conversion_.number = here.number;
  conversion_.offset = here.offset;
  return &rest == &conversion_.input ? found : ofInput(found);
}

// A failed read that a chunk ended with is the input's, named as it is.
Finding RecordConversion::ofInput(Finding found) const {
  if (found.message == &msg::kInputReadFailed) found.name = conversion_.input.name();
  return found;
}

}  // namespace

Finding reverseInParallel(ReverseConversion& conversion, const BackMakers& makers, const ParallelPlan& plan) {
  if (plan.threads <= 1 || conversion.takenLength != 0) return reverseRecords(conversion);
  const PipelineSize size =
      sizePipeline(plan.threads, plan.chunkBytes, plan.threadsAfter, conversion.input.handle(), kSlotPerInput);
  if (size.chunkBytes == 0) return reverseRecords(conversion);
  RecordConversion records(conversion, makers, size.chunkBytes, plan.statistics);
  ChunkPipeline<RecordConversion> pipeline(records, plan.threads, size);
  return pipeline.run();
}

}  // namespace tavrenso
