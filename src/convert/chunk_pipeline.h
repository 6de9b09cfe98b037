// The threading that every program's conversion on several threads shares: one reader cuts
// the input into chunks of whole units (lines, records), workers convert the chunks into
// memory, and the calling thread, the writer, hands them on in input order through the real
// streams. What a unit is, how a chunk is converted and how it is written out belong to the
// program, which the pipeline calls once per chunk (or per read of a chunk), never per byte.
//
// The calling thread converts the first chunks itself, as the one-thread run would, until the
// input has proved long enough to be worth threads. Then chunks go round a ring of slots: the
// reader fills a free slot with whole units (the unit it cut is carried into the next chunk),
// a worker converts the chunk, and the writer writes the chunks in input order. The writer
// converts a chunk itself when its worker gave up on it (it outgrew what a slot may hold), and
// a chunk that fills its buffer without a whole unit (a unit longer than a chunk) hands the rest
// of the input to the one-thread conversion on the writer's thread, once the chunks before it
// are written.
//
// A program P supplies:
//   using Chunk = ...;  a ChunkSlot with the program's own result of a chunk
//   TextReader& input();
//   std::size_t read(Chunk&, unsigned char* to, std::size_t n);  up to n bytes of input at to
//   bool holdsUnitEnd(const Chunk&, const unsigned char* read, std::size_t n);  after a read of n
//       bytes: the chunk holds a whole unit
//   std::size_t cut(const Chunk&);  the end of the chunk's last whole unit; 0: it has none
//   void begin(Chunk&);  void carried(Chunk&, std::size_t cut);  void ended(Chunk&);
//       the reader's: a chunk starts (after the carried bytes), was cut, or ended the data
//   void work(Chunk&) const;  a worker's: the chunk into memory, converted false if it gave up
//   Finding replay(Chunk&);  the writer's: a converted chunk through the real streams
//   Finding convertAgain(Chunk&);  ... one its worker gave up on, converted here
//   Finding convertAlone(Chunk&);  ... one of the first chunks, converted here
//   Finding convertOn(Chunk&);  ... the chunk here, then the rest of the input from the reader
//   Finding handOver(Chunk&);  ... a chunk without a whole unit: convertOn, the threads ended

#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "os/platform.h"
#include "textio/finding.h"
#include "textio/text_stream.h"

namespace tavrenso {

enum class ChunkEnd {
  Cut,      // after its last whole unit, more may follow
  DataEnd,  // the last chunk: the data ended (or stopped, or its reading failed) after it
  NoCut,    // a full buffer without a whole unit: the one-thread conversion takes over
};

// For the programs whose units are lines: where the last whole line of bytes[0..length) ends,
// just after its last line feed; 0 when it holds none.
inline std::size_t afterLastLineFeed(const unsigned char* bytes, std::size_t length) {
  for (std::size_t i = length; i > 0; --i) {
    if (bytes[i - 1] == '\n') return i;
  }
  return 0;
}

// The line lines after first, wrapping as the scanner's 32-bit line counter does.
inline std::int32_t lineAfter(std::int32_t first, std::uint32_t lines) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(first) + lines);
}

// A slot's input bytes: a buffer of its own (before the threads start), or its share of the
// ring's arena, which the pipeline owns.
struct SlotBytesRelease {
  bool owned = true;
  void operator()(unsigned char* bytes) const {
    if (owned) delete[] bytes;
  }
};
using SlotBytes = std::unique_ptr<unsigned char[], SlotBytesRelease>;
inline SlotBytes ownBytes(std::size_t size) { return SlotBytes(new unsigned char[size]); }

struct ArenaRelease {
  std::align_val_t alignment;
  void operator()(unsigned char* bytes) const { ::operator delete[](bytes, alignment); }
};
using Arena = std::unique_ptr<unsigned char[], ArenaRelease>;
// One allocation for the ring's input buffers, in large pages where it is large enough.
Arena allocateArena(std::size_t bytes);

// What every chunk holds; a program's Chunk adds its result.
struct ChunkSlot {
  SlotBytes input;  // the chunk's bytes and TextReader::kReadSlack more, which are zeros
  std::size_t length = 0;
  ChunkEnd end = ChunkEnd::Cut;
  bool done = false;       // the worker has ended with it (under the pipeline's lock)
  bool converted = false;  // the worker's result is whole; false: the writer converts the chunk
};

// Two slots per worker, and one being filled and one being written besides: the reader may
// run ahead of a worker that is late (on a busy machine, one in tens of chunks takes a few
// milliseconds more), which with one slot per worker held the writer up.
inline std::size_t slotCount(int threads) { return 2 * static_cast<std::size_t>(threads) + 2; }

struct PipelineSize {
  std::size_t chunkBytes = 0;  // 0: the input is converted on one thread
  // The input bytes the calling thread converts before the threads start, in whole chunks;
  // 0: none, the threads take the input from its first byte.
  std::uint64_t threadsAfter = 0;
};

// The chunks for an input: with chunkBytes asked for (tests, and the end-to-end runs on
// threads), threads early, by default after the first chunk (threadsAfter 0), so that inputs
// of two units reach them too. Else one thread for a file too short to be worth threads, and
// otherwise chunks that keep the slots, of slotPerInput bytes of memory per input byte, in
// budget.
PipelineSize sizePipeline(int threads, std::size_t chunkBytes, std::uint64_t threadsAfter, FileHandle input,
                          std::size_t slotPerInput);

template <typename P>
class ChunkPipeline {
 public:
  using Chunk = typename P::Chunk;

  ChunkPipeline(P& program, int threads, const PipelineSize& size)
      : program_(program),
        threads_(threads),
        chunkBytes_(size.chunkBytes),
        threadsAfter_(size.threadsAfter),
        chunks_(slotCount(threads)) {}
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;
  ~ChunkPipeline() { stop(); }

  // Converts the whole input; the other threads are ended before this returns. The finding's
  // texts may point into the chunks: the program keeps them before the pipeline ends.
  Finding run();

 private:
  bool convertFirstChunks(Finding& found);
  void fill(Chunk& chunk, std::size_t capacity, bool untilUnitEnd);
  bool readUpTo(Chunk& chunk, std::size_t limit, bool untilUnitEnd);
  void cut(Chunk& chunk, bool dataEnded);
  void allocateSlots();
  bool startThreads();
  void stop();
  void readChunks();
  bool startWorker();
  void convertChunks();
  Finding writeChunk(Chunk& chunk);
  Chunk& slot(std::uint64_t index) { return chunks_[index % chunks_.size()]; }

  static constexpr std::size_t kFirstRead = TextReader::kDefaultBlockSize;

  P& program_;
  const int threads_;
  const std::size_t chunkBytes_;
  const std::uint64_t threadsAfter_;
  Arena arena_{nullptr, ArenaRelease{}};  // the slots' input, once the threads start
  std::vector<Chunk> chunks_;
  std::unique_ptr<unsigned char[]> carry_;  // the reader's: the unit the last chunk cut
  std::size_t carryLength_ = 0;

  std::mutex mutex_;
  std::condition_variable forWorkers_;  // a chunk filled, or the end
  std::condition_variable forWriter_;   // a chunk converted
  std::condition_variable forReader_;   // a chunk written, or the end
  std::uint64_t filled_ = 0;   // chunks the reader has filled,
  std::uint64_t taken_ = 0;    // ... that a worker has taken,
  std::uint64_t written_ = 0;  // ... that the writer has written
  bool stopping_ = false;
  bool readEnded_ = false;  // the reader has filled the last chunk
  std::vector<std::thread> running_;          // the writer's: the first worker and the reader
  std::vector<std::thread> startedByReader_;  // the other workers
};

template <typename P>
Finding ChunkPipeline<P>::run() {
  Finding found;
  if (!convertFirstChunks(found)) return found;
  for (;;) {
    Chunk& chunk = slot(written_);
    {
      // Waits even when no worker has taken the chunk yet: converting it here was slower, as
      // the writer writes nothing meanwhile (bench/README.md).
      std::unique_lock lock(mutex_);
      forWriter_.wait(lock, [&] { return chunk.done; });
    }
    found = writeChunk(chunk);
    if (found || chunk.end != ChunkEnd::Cut) break;
    {
      std::lock_guard lock(mutex_);
      chunk.done = false;
      ++written_;
    }
    forReader_.notify_one();
  }
  stop();
  return found;
}

// The first chunks are converted on this thread, as the one-thread conversion would, until
// the input has proved long enough to be worth starting threads: most inputs end before, and
// cost no more than they do on one thread. They go through a buffer of the reader's block
// size, which the heap gives without a system call (only a unit longer than that takes a
// chunk's full buffer), each as soon as a read has brought a unit's end. False: the
// conversion has ended here, with found.
template <typename P>
bool ChunkPipeline<P>::convertFirstChunks(Finding& found) {
  if (threadsAfter_ == 0) {
    // An input known to be long enough goes to the threads from its first byte: this thread
    // reads the first chunk into the ring, starts the threads, and converts that chunk itself
    // while they start (bench/README.md).
    allocateSlots();
    Chunk& first = slot(0);
    fill(first, chunkBytes_, false);
    if (first.end != ChunkEnd::Cut) {
      found = program_.convertOn(first);
      return false;
    }
    filled_ = taken_ = 1;  // before any other thread runs; the writer has the first
    const bool started = startThreads();
    found = program_.convertAlone(first);
    if (started) {
      {
        std::lock_guard lock(mutex_);
        ++written_;
      }
      forReader_.notify_one();
      return !found;
    }
    if (found) return false;
  }
  Chunk& chunk = slot(0);
  std::size_t capacity = std::min(chunkBytes_, kFirstRead);
  chunk.input = ownBytes(capacity + TextReader::kReadSlack);
  std::uint64_t converted = 0;
  bool threadsRefused = threadsAfter_ == 0;
  for (;;) {
    fill(chunk, capacity, true);
    if (chunk.end == ChunkEnd::NoCut && capacity < chunkBytes_) {
      SlotBytes full = ownBytes(chunkBytes_ + TextReader::kReadSlack);
      std::memcpy(full.get(), chunk.input.get(), chunk.length);
      chunk.input = std::move(full);
      capacity = chunkBytes_;
      cut(chunk, readUpTo(chunk, capacity, true));
    }
    // The last chunk, or one that holds no whole unit: the input reader itself goes on from
    // it, to its end or its failure, as in the one-thread conversion.
    if (chunk.end != ChunkEnd::Cut) {
      found = program_.convertOn(chunk);
      return false;
    }
    found = program_.convertAlone(chunk);
    if (found) return false;
    converted += chunk.length;
    if (converted >= threadsAfter_ && !threadsRefused) {
      allocateSlots();
      if (startThreads()) return true;
      threadsRefused = true;  // none to be had: on here, to the end
    }
  }
}

// The carried unit, then reads until the buffer is full or the data ends (with untilUnitEnd,
// or a read has brought a unit's end), then the cut.
template <typename P>
void ChunkPipeline<P>::fill(Chunk& chunk, std::size_t capacity, bool untilUnitEnd) {
  if (carryLength_ != 0) std::memcpy(chunk.input.get(), carry_.get(), carryLength_);
  chunk.length = carryLength_;
  carryLength_ = 0;
  program_.begin(chunk);
  cut(chunk, readUpTo(chunk, capacity, untilUnitEnd));
}

// Reads on into the chunk until it holds limit bytes, or the data ends (true), or, with
// untilUnitEnd, a read has brought a unit's end: the units of a pipe are then converted as
// they come, as the one-thread conversion converts each block it is given.
template <typename P>
bool ChunkPipeline<P>::readUpTo(Chunk& chunk, std::size_t limit, bool untilUnitEnd) {
  while (chunk.length < limit) {
    // In pieces that stay in the cache for the reader's Ctrl-Z search behind the read.
    const std::size_t piece = std::min(limit - chunk.length, TextReader::kDefaultBlockSize);
    unsigned char* to = chunk.input.get() + chunk.length;
    const std::size_t n = program_.read(chunk, to, piece);
    if (n == 0) return true;
    chunk.length += n;
    if (untilUnitEnd && program_.holdsUnitEnd(chunk, to, n)) break;
  }
  return false;
}

// Unless the data has ended, the chunk is cut after its last whole unit, and what follows is
// carried on.
template <typename P>
void ChunkPipeline<P>::cut(Chunk& chunk, bool dataEnded) {
  unsigned char* buffer = chunk.input.get();
  if (dataEnded) {
    chunk.end = ChunkEnd::DataEnd;
    program_.ended(chunk);
  } else if (const std::size_t at = program_.cut(chunk); at == 0) {
    chunk.end = ChunkEnd::NoCut;  // the buffer is full
  } else {
    chunk.end = ChunkEnd::Cut;
    carryLength_ = chunk.length - at;
    if (!carry_) carry_ = std::make_unique_for_overwrite<unsigned char[]>(chunkBytes_);
    std::memcpy(carry_.get(), buffer + at, carryLength_);
    chunk.length = at;
    program_.carried(chunk, at);
  }
  std::memset(buffer + chunk.length, 0, TextReader::kReadSlack);
}

// Reserved, not touched: a slot's pages are taken only as its chunks fill them.
template <typename P>
void ChunkPipeline<P>::allocateSlots() {
  const std::size_t stride = (chunkBytes_ + TextReader::kReadSlack + 63) / 64 * 64;
  arena_ = allocateArena(stride * chunks_.size());
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    chunks_[i].input = SlotBytes(arena_.get() + i * stride, SlotBytesRelease{false});
  }
}

// A worker and the reader; the reader starts the other workers as chunks wait for them. Until
// the reader runs, the input is this thread's, and without a worker or the reader the
// conversion goes on here.
template <typename P>
bool ChunkPipeline<P>::startThreads() {
  running_.reserve(2);
  startedByReader_.reserve(static_cast<std::size_t>(threads_));
  try {
    running_.emplace_back([this] { convertChunks(); });
    running_.emplace_back([this] { readChunks(); });
  } catch (const std::system_error&) {
    stop();
    return false;
  }
  return true;
}

// On the reader's thread, for a chunk that no worker has taken: an input of few chunks takes
// few threads, and their start holds up neither the first chunk's conversion nor the writer
// (bench/README.md). False: refused, and the workers there are will do.
template <typename P>
bool ChunkPipeline<P>::startWorker() {
  try {
    startedByReader_.emplace_back([this] { convertChunks(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

template <typename P>
void ChunkPipeline<P>::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  forWorkers_.notify_all();
  forReader_.notify_all();
  for (std::thread& thread : running_) thread.join();
  running_.clear();
  for (std::thread& thread : startedByReader_) thread.join();  // the reader has ended
  startedByReader_.clear();
}

template <typename P>
void ChunkPipeline<P>::readChunks() {
  int workers = 1;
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
    bool waiting = false;
    {
      std::lock_guard lock(mutex_);
      ++filled_;
      readEnded_ = end != ChunkEnd::Cut;
      waiting = taken_ + 1 < filled_;  // another chunk than this one
    }
    // After the last chunk, every worker: those left without one end at once.
    if (end != ChunkEnd::Cut) {
      forWorkers_.notify_all();
      return;
    }
    forWorkers_.notify_one();
    if (waiting && workers < threads_) workers = startWorker() ? workers + 1 : threads_;
  }
}

template <typename P>
void ChunkPipeline<P>::convertChunks() {
  for (;;) {
    Chunk* chunk = nullptr;
    {
      std::unique_lock lock(mutex_);
      forWorkers_.wait(lock, [&] { return stopping_ || taken_ < filled_ || readEnded_; });
      // Ended, or the reader has ended and every chunk is taken: this thread is done before
      // the writer, which then has none to wait for.
      if (stopping_ || taken_ == filled_) return;
      chunk = &slot(taken_++);
    }
    if (chunk->end != ChunkEnd::NoCut) program_.work(*chunk);
    {
      std::lock_guard lock(mutex_);
      chunk->done = true;
    }
    forWriter_.notify_one();
  }
}

template <typename P>
Finding ChunkPipeline<P>::writeChunk(Chunk& chunk) {
  if (chunk.end == ChunkEnd::NoCut) {
    stop();  // the reader has handed the input over; the rest is this thread's
    return program_.handOver(chunk);
  }
  return chunk.converted ? program_.replay(chunk) : program_.convertAgain(chunk);
}

}  // namespace tavrenso
