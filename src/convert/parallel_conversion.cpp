// A conversion on several threads: one reader, workers, and the calling thread as the writer.
//
// The calling thread converts the first chunks itself, as the sequential conversion would,
// until the input has proved long enough to be worth threads. Then chunks go round a ring of
// slots: the reader fills a free slot with the bytes of whole lines (the line it cut is
// carried into the next chunk), a worker converts the chunk into memory, and the writer hands
// the chunks on in input order, replaying each one's bytes and notices through the real
// streams. A chunk's line numbers count from 0 and are made absolute by the writer, which
// knows how many lines came before.
//
// The writer converts a chunk itself, straight into the real streams, when its output or its
// notices outgrew what a slot may hold (items may be 2^31 - 1 bytes wide: the worker gave up
// on it).
//
// With layouts, the totals of computed items run across chunks. A worker counts and sums from
// zero: a record whose value depends on no chunk before (its layout has had a record earlier
// in the chunk, which started its totals anew) it resolves itself; the first record of each
// computing layout in a chunk gets zeros and a patch, which the writer, holding the totals of
// every chunk before, fills and checks before it replays the chunk, stopping where the
// one-thread run would stop. The writer then adds what the chunk left to its totals. A chunk
// where a patched value is summed in turn goes back to the writer to be converted again. A chunk that fills its buffer without a line feed (a line longer than a chunk)
// hands the rest of the input to the sequential conversion on the writer's thread, once the
// chunks before it are written.

#include "convert/parallel_conversion.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "textio/messages.h"
#include "os/platform.h"

namespace tavrenso {

namespace {

// The memory that the chunks in flight may take in all: their input, their output and their
// notices, each up to its cap. With what the rest of the tool takes, a run stays under 32 MiB.
constexpr std::size_t kMemoryBudget = std::size_t{24} << 20;
// A slot holds its chunk's input, up to kOutputPerInput times as much output, and up to one
// notice per kInputPerNotice input bytes (or kMinNotices, for small chunks).
constexpr std::size_t kOutputPerInput = 3;
constexpr std::size_t kInputPerNotice = 16;
constexpr std::size_t kMinNotices = 1024;
constexpr std::size_t kMinChunkBytes = std::size_t{16} << 10;
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kFirstRead = TextReader::kDefaultBlockSize;
// Threads are started only for an input known to be at least this long: from its size, for a
// file on disk, else once the calling thread has converted that much of it. Starting and
// joining the threads and touching their chunks' fresh pages cost milliseconds, which a
// smaller input does not win back (bench/README.md).
constexpr std::uint64_t kThreadsWorth = std::uint64_t{32} << 20;
// Two slots per worker, and one being filled and one being written besides: the reader may
// run ahead of a worker that is late (on a busy machine, one in tens of chunks takes a few
// milliseconds more), which with one slot per worker held the writer up.
std::size_t slotCount(int threads) { return 2 * static_cast<std::size_t>(threads) + 2; }

struct RecordedNotice {
  std::uint64_t offset;  // the chunk's output bytes written before it
  std::int32_t line;     // counted from the chunk's first line, as 0
  std::int32_t item;
};

// Keeps a chunk's notices with their places in its output, up to a cap.
class NoticeRecorder final : public NoticeSink {
 public:
  NoticeRecorder(const TextWriter& output, std::vector<RecordedNotice>& notices, std::size_t cap)
      : output_(output), notices_(notices), cap_(cap) {}
  void notice(std::int32_t line, std::int32_t item) override {
    if (notices_.size() == cap_) {
      overflowed_ = true;
      return;
    }
    notices_.push_back({output_.position(), line, item});
  }
  bool overflowed() const { return overflowed_; }

 private:
  const TextWriter& output_;
  std::vector<RecordedNotice>& notices_;
  const std::size_t cap_;
  bool overflowed_ = false;
};

enum class ChunkEnd {
  LineFeed,     // after a line feed, more may follow
  InputEnd,     // the last chunk: a last line without a line feed is completed
  ReadFailure,  // the last chunk: a read failed after it, and its last line stays open
  DecodingStop,  // the last chunk: the input's decoding stopped after it (Chunk::stop), and its
                 // last line stays open
  NoLineFeed,   // a full buffer without a line feed: the sequential conversion takes over
};

// Whether a chunk's conversion completes a last line that lacks its line feed: not when the
// data ended early.
bool endsInput(ChunkEnd end) { return end != ChunkEnd::ReadFailure && end != ChunkEnd::DecodingStop; }

struct Chunk {
  std::unique_ptr<unsigned char[]> input;  // the chunk's bytes and TextReader::kReadSlack more
  std::size_t length = 0;
  ChunkEnd end = ChunkEnd::LineFeed;
  // The worker's result. converted false: the writer converts the chunk itself.
  bool done = false;
  bool converted = false;
  std::string output;
  std::vector<RecordedNotice> notices;
  Finding finding;  // its line, if it has one, counted as the notices' are
  FindingTexts texts;    // the finding's texts
  LayoutTotals totals;   // with layouts: what the chunk counted and summed, and its patches
  std::uint32_t lines = 0;
  Utf8Step stop;  // DecodingStop: the character that stopped it
};

// Where the last line of buffer[0..length) begins: just after its last line feed; 0 when it
// holds none.
std::size_t afterLastLineFeed(const unsigned char* buffer, std::size_t length) {
  for (std::size_t i = length; i > 0; --i) {
    if (buffer[i - 1] == '\n') return i;
  }
  return 0;
}

std::int32_t lineAfter(std::int32_t first, std::uint32_t lines) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(first) + lines);  // wraps as the scanner's does
}

class Pipeline {
 public:
  Pipeline(Conversion& conversion, int threads, std::size_t chunkBytes, std::uint64_t threadsAfter,
           ParallelStatistics* statistics)
      : conversion_(conversion),
        statistics_(statistics),
        threads_(threads),
        chunkBytes_(chunkBytes),
        threadsAfter_(threadsAfter),
        outputCap_(kOutputPerInput * chunkBytes),
        noticeCap_(std::max(chunkBytes / kInputPerNotice, kMinNotices)),
        chunks_(slotCount(threads)),
        layered_(!conversion.settings.layouts.list.empty()) {}
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() { stop(); }

  Finding convert();

 private:
  bool convertFirstChunks(Finding& found);
  void fill(Chunk& chunk, std::size_t capacity, bool untilLineFeed);
  bool readUpTo(Chunk& chunk, std::size_t limit, bool untilLineFeed);
  void cut(Chunk& chunk, bool dataEnded);
  bool start();
  void stop();
  void readChunks();
  void convertChunks();
  void convertChunk(Chunk& chunk) const;
  Finding writeChunk(Chunk& chunk);
  Finding replay(Chunk& chunk);
  Finding fillPatches(Chunk& chunk, std::size_t& stopAt);
  Finding convertHere(Chunk& chunk, TextReader& rest, bool inputEndsHere);
  Chunk& slot(std::uint64_t index) { return chunks_[index % chunks_.size()]; }

  Conversion& conversion_;
  ParallelStatistics* const statistics_;  // the writer's
  const int threads_;
  const std::size_t chunkBytes_;
  const std::uint64_t threadsAfter_;
  const std::size_t outputCap_;
  const std::size_t noticeCap_;
  std::vector<Chunk> chunks_;
  std::unique_ptr<unsigned char[]> carry_;  // the reader's: the line the last chunk cut
  std::size_t carryLength_ = 0;
  const bool layered_;    // the definition has layouts
  LayoutTotals totals_;   // the writer's: the totals after the chunks written
  FindingTexts texts_;    // the writer's: the texts of a finding of a patch

  std::mutex mutex_;
  std::condition_variable forWorkers_;  // a chunk filled, or the end
  std::condition_variable forWriter_;   // a chunk converted
  std::condition_variable forReader_;   // a chunk written, or the end
  std::uint64_t filled_ = 0;   // chunks the reader has filled,
  std::uint64_t taken_ = 0;    // ... that a worker has taken,
  std::uint64_t written_ = 0;  // ... that the writer has written
  bool stopping_ = false;
  std::vector<std::thread> running_;
};

Finding Pipeline::convert() {
  conversion_.input.keepCarriageReturns();
  Finding found;
  if (!convertFirstChunks(found)) return keepTexts(found, conversion_.texts);
  for (;;) {
    Chunk& chunk = slot(written_);
    {
      // Waits even when no worker has taken the chunk yet: converting it here was slower, as
      // the writer writes nothing meanwhile (bench/README.md).
      std::unique_lock lock(mutex_);
      forWriter_.wait(lock, [&] { return chunk.done; });
    }
    found = writeChunk(chunk);
    if (found || chunk.end != ChunkEnd::LineFeed) break;
    {
      std::lock_guard lock(mutex_);
      chunk.done = false;
      ++written_;
    }
    forReader_.notify_one();
  }
  stop();
  return keepTexts(found, conversion_.texts);  // they point into the chunks, which end with this
}

// The first chunks are converted on this thread, as the sequential conversion would, until
// the input has proved long enough to be worth starting threads: most inputs end before, and
// cost no more than they do on one thread. They go through a buffer of the reader's block
// size, which the heap gives without a system call (only a line longer than that takes a
// chunk's full buffer), each as soon as a read has brought a line feed. False: the conversion
// has ended here, with found.
bool Pipeline::convertFirstChunks(Finding& found) {
  Chunk& chunk = slot(0);
  std::size_t capacity = std::min(chunkBytes_, kFirstRead);
  chunk.input = std::make_unique_for_overwrite<unsigned char[]>(capacity + TextReader::kReadSlack);
  TextReader nothingMore;
  std::uint64_t converted = 0;
  bool threadsRefused = false;
  for (;;) {
    fill(chunk, capacity, true);
    if (chunk.end == ChunkEnd::NoLineFeed && capacity < chunkBytes_) {
      auto full = std::make_unique_for_overwrite<unsigned char[]>(chunkBytes_ + TextReader::kReadSlack);
      std::memcpy(full.get(), chunk.input.get(), chunk.length);
      chunk.input = std::move(full);
      capacity = chunkBytes_;
      cut(chunk, readUpTo(chunk, capacity, true));
    }
    // The last chunk, or one that holds no line feed: the input reader itself goes on from
    // it, to its end or its failure, as in the sequential conversion.
    if (chunk.end != ChunkEnd::LineFeed) {
      found = convertHere(chunk, conversion_.input, true);
      return false;
    }
    found = convertHere(chunk, nothingMore, true);
    if (found) return false;
    converted += chunk.length;
    if (converted >= threadsAfter_ && !threadsRefused) {
      if (start()) return true;
      threadsRefused = true;  // none to be had: on here, to the end
    }
  }
}

// The carried line, then reads until the buffer is full or the data ends (with untilLineFeed,
// or a read has brought a line feed), then the cut.
void Pipeline::fill(Chunk& chunk, std::size_t capacity, bool untilLineFeed) {
  if (carryLength_ != 0) std::memcpy(chunk.input.get(), carry_.get(), carryLength_);
  chunk.length = carryLength_;
  carryLength_ = 0;
  cut(chunk, readUpTo(chunk, capacity, untilLineFeed));
}

// Reads on into the chunk until it holds limit bytes, or the data ends (true), or, with
// untilLineFeed, a read has brought a line feed: the lines of a pipe are then converted as
// they come, as the sequential conversion converts each block it is given.
bool Pipeline::readUpTo(Chunk& chunk, std::size_t limit, bool untilLineFeed) {
  while (chunk.length < limit) {
    // In pieces that stay in the cache for the reader's Ctrl-Z search behind the read.
    const std::size_t piece = std::min(limit - chunk.length, TextReader::kDefaultBlockSize);
    unsigned char* to = chunk.input.get() + chunk.length;
    const std::size_t n = conversion_.input.readInto(to, piece);
    if (n == 0) return true;
    chunk.length += n;
    if (untilLineFeed && std::memchr(to, '\n', n) != nullptr) break;
  }
  return false;
}

// Unless the data has ended, the chunk is cut after its last line feed, and the line behind
// it carried on.
void Pipeline::cut(Chunk& chunk, bool dataEnded) {
  unsigned char* buffer = chunk.input.get();
  if (dataEnded) {
    const TextReader& input = conversion_.input;
    chunk.end = input.failed() ? ChunkEnd::ReadFailure : ChunkEnd::InputEnd;
    if (const Utf8Step* stop = input.decodingStop()) {
      chunk.end = ChunkEnd::DecodingStop;
      chunk.stop = *stop;
    }
  } else if (const std::size_t cut = afterLastLineFeed(buffer, chunk.length); cut == 0) {
    chunk.end = ChunkEnd::NoLineFeed;  // the buffer is full
  } else {
    chunk.end = ChunkEnd::LineFeed;
    carryLength_ = chunk.length - cut;
    if (!carry_) carry_ = std::make_unique_for_overwrite<unsigned char[]>(chunkBytes_);
    std::memcpy(carry_.get(), buffer + cut, carryLength_);
    chunk.length = cut;
  }
  std::memset(buffer + chunk.length, 0, TextReader::kReadSlack);
}

// Workers first, the reader last: until the reader runs, the input is this thread's, and
// without it the conversion goes on here.
bool Pipeline::start() {
  for (Chunk& chunk : chunks_) {
    // Reserved, not touched: a slot's pages are taken only as its chunks fill them.
    chunk.input = std::make_unique_for_overwrite<unsigned char[]>(chunkBytes_ + TextReader::kReadSlack);
    chunk.output.reserve(outputCap_);
    chunk.notices.reserve(noticeCap_);
  }
  try {
    for (int i = 0; i < threads_; ++i) running_.emplace_back([this] { convertChunks(); });
    running_.emplace_back([this] { readChunks(); });
  } catch (const std::system_error&) {
    stop();
    return false;
  }
  return true;
}

void Pipeline::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  forWorkers_.notify_all();
  forReader_.notify_all();
  for (std::thread& thread : running_) thread.join();
  running_.clear();
}

void Pipeline::readChunks() {
  for (;;) {
    Chunk* chunk = nullptr;
    {
      std::unique_lock lock(mutex_);
      forReader_.wait(lock, [&] { return stopping_ || filled_ < written_ + chunks_.size(); });
      if (stopping_) return;
      chunk = &slot(filled_);
    }
    fill(*chunk, chunkBytes_, false);
    const ChunkEnd end = chunk->end;
    {
      std::lock_guard lock(mutex_);
      ++filled_;
    }
    forWorkers_.notify_one();
    if (end != ChunkEnd::LineFeed) return;
  }
}

void Pipeline::convertChunks() {
  for (;;) {
    Chunk* chunk = nullptr;
    {
      std::unique_lock lock(mutex_);
      forWorkers_.wait(lock, [&] { return stopping_ || taken_ < filled_; });
      if (stopping_) return;
      chunk = &slot(taken_++);
    }
    if (chunk->end != ChunkEnd::NoLineFeed) convertChunk(*chunk);
    {
      std::lock_guard lock(mutex_);
      chunk->done = true;
    }
    forWriter_.notify_one();
  }
}

// Converts a copy of the chunk's bytes (the scanner changes the bytes it converts), so that
// the writer can still convert the chunk itself if this gives up.
void Pipeline::convertChunk(Chunk& chunk) const {
  chunk.output.clear();
  chunk.notices.clear();
  chunk.converted = false;
  TextReader input;
  input.openMemory(chunk.input.get(), chunk.length, TextReader::kDefaultBlockSize);
  if (chunk.end == ChunkEnd::DecodingStop) input.endWithDecodingStop(chunk.stop);
  TextWriter output;
  output.openMemory(&chunk.output, TextWriter::kDefaultBufferSize, outputCap_);
  NoticeRecorder notices(output, chunk.notices, noticeCap_);
  ConversionSink sink{output, notices, 0};
  Conversion conversion{conversion_.settings, input, sink, endsInput(chunk.end)};
  if (layered_) {
    chunk.totals.totals.clear();
    chunk.totals.patches.clear();
    chunk.totals.deferred = true;
    chunk.totals.gaveUp = false;
    conversion.totals = &chunk.totals;
  }
  chunk.finding = keepTexts(convertRecords(conversion), chunk.texts);
  chunk.converted = output.close() && !notices.overflowed() && !chunk.totals.gaveUp;  // a flush past the cap has failed
  chunk.lines = static_cast<std::uint32_t>(sink.lineNumber);
}

Finding Pipeline::writeChunk(Chunk& chunk) {
  if (chunk.end == ChunkEnd::NoLineFeed) {
    if (statistics_ != nullptr) ++statistics_->handedOn;
    stop();  // the reader has handed the input over; the rest is this thread's
    return convertHere(chunk, conversion_.input, true);
  }
  if (statistics_ != nullptr && chunk.length != 0) {
    ++(chunk.converted ? statistics_->replayed : statistics_->convertedAgain);
    if (chunk.converted && !chunk.notices.empty() && chunk.notices.front().offset == 0) ++statistics_->noticeAtStart;
  }
  TextReader nothingMore;
  if (chunk.end == ChunkEnd::DecodingStop) nothingMore.endWithDecodingStop(chunk.stop);
  Finding found = chunk.converted ? replay(chunk) : convertHere(chunk, nothingMore, endsInput(chunk.end));
  if (!found && chunk.end == ChunkEnd::ReadFailure) found = {&msg::kInputReadFailed, 0, 0, 0, conversion_.input.name()};
  return found;
}

// Fills the chunk's patches from the totals before it, in order, up to the first that stops
// the run: its finding, with stopAt its patch's index (else the patches' count).
Finding Pipeline::fillPatches(Chunk& chunk, std::size_t& stopAt) {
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
// there: the output is flushed wherever its byte count says, as in the sequential run, and
// a flush that fails stops the replay before the next notice, where that run would stop. A
// patch that stops the run ends the replay where its item begins, after the notices of the
// items before it.
Finding Pipeline::replay(Chunk& chunk) {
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
    sink.notices.notice(lineAfter(sink.lineNumber, static_cast<std::uint32_t>(notice.line)), notice.item);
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
  return found;
}

// The chunk straight into the real streams, as the sequential conversion would convert it,
// and then what rest holds.
Finding Pipeline::convertHere(Chunk& chunk, TextReader& rest, bool inputEndsHere) {
  Conversion here{conversion_.settings, rest, conversion_.sink, inputEndsHere, chunk.input.get(), chunk.length};
  if (layered_) here.totals = &totals_;
  return keepTexts(convertRecords(here), chunk.texts);
}

// The largest chunk whose slots, at their caps, and the carry fit in the budget.
std::size_t defaultChunkBytes(int threads) {
  const std::size_t slots = slotCount(threads);
  constexpr std::size_t kSlotPerInput = 1 + kOutputPerInput + sizeof(RecordedNotice) / kInputPerNotice;
  const std::size_t bytes = kMemoryBudget / (slots * kSlotPerInput + 1);
  return std::clamp(bytes / 4096 * 4096, kMinChunkBytes, kMaxChunkBytes);
}

}  // namespace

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
  std::size_t chunkBytes = plan.chunkBytes;
  // A chunk size asked for (tests, and the end-to-end runs on threads) brings the threads in
  // early, by default after the first chunk, so that inputs of two lines reach them too.
  std::uint64_t threadsAfter = std::max<std::uint64_t>(plan.threadsAfter, 1);
  if (chunkBytes == 0) {
    chunkBytes = defaultChunkBytes(plan.threads);
    const std::int64_t size = regularFileSize(conversion.input.handle());
    if (size >= 0 && static_cast<std::uint64_t>(size) < kThreadsWorth) return convertRecords(conversion);
    threadsAfter = size >= 0 ? 0 : kThreadsWorth;
  }
  Pipeline pipeline(conversion, plan.threads, chunkBytes, threadsAfter, plan.statistics);
  return pipeline.convert();
}

}  // namespace tavrenso
