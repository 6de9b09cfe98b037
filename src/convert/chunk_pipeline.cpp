// The pipeline's memory: the ring's arena and the size of its chunks.

#include "convert/chunk_pipeline.h"

namespace tavrenso {

namespace {

// The memory that the chunks in flight may take in all: their input, their results and the
// carry, each up to its cap. With what the rest of the tool takes, a run stays under 32 MiB.
constexpr std::size_t kMemoryBudget = std::size_t{24} << 20;
constexpr std::size_t kMinChunkBytes = std::size_t{16} << 10;
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
// Threads are started only for an input known to be at least this long: from its size, for a
// file on disk, else once the calling thread has converted that much of it. Below it, making
// and ending the threads and the first touch of their slots' pages cost more than the threads
// save (bench/README.md).
constexpr std::uint64_t kThreadsWorth = std::uint64_t{6} << 20;
// A file of known size is cut into chunks of about a share of it, so that each slot is filled
// several times over: the fresh pages of the ring, whose first touch and release cost some
// microseconds each, are then a small part of the input's, and the first chunk reaches the
// writer soon.
constexpr std::uint64_t kChunksPerSlot = 8;
constexpr std::size_t kMinSizedChunkBytes = std::size_t{64} << 10;

// One of half a large page or more is made whole large pages, aligned to one and asked to be
// mapped in them, so that where the system gives large pages, the first touch and the release
// cost a fault per 2 MiB rather than per 4 KiB (bench/README.md).
constexpr std::size_t kLargePage = std::size_t{2} << 20;

// The largest chunk whose slots, at their caps, and the carry fit in the budget.
std::size_t defaultChunkBytes(int threads, std::size_t slotPerInput) {
  const std::size_t slots = slotCount(threads);
  const std::size_t bytes = kMemoryBudget / (slots * slotPerInput + 1);
  return std::clamp(bytes / 4096 * 4096, kMinChunkBytes, kMaxChunkBytes);
}

// For a file of inputBytes: the chunk that fills each slot kChunksPerSlot times, in whole
// pages, no larger than the default.
std::size_t sizedChunkBytes(int threads, std::uint64_t inputBytes, std::size_t slotPerInput) {
  const std::uint64_t share = inputBytes / (kChunksPerSlot * slotCount(threads));
  const std::size_t largest = defaultChunkBytes(threads, slotPerInput);
  const std::size_t bytes = share >= largest ? largest : static_cast<std::size_t>(share) / 4096 * 4096;
  return std::clamp(bytes, std::min(kMinSizedChunkBytes, largest), largest);
}

}  // namespace

Arena allocateArena(std::size_t bytes) {
  if (bytes < kLargePage / 2) {
    constexpr std::align_val_t kLine{64};
    return Arena(new (kLine) unsigned char[bytes], ArenaRelease{kLine});
  }
  bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  constexpr std::align_val_t kPage{kLargePage};
  Arena arena(new (kPage) unsigned char[bytes], ArenaRelease{kPage});
  adviseLargePages(arena.get(), bytes);
  return arena;
}

PipelineSize sizePipeline(int threads, std::size_t chunkBytes, std::uint64_t threadsAfter, FileHandle input,
                          std::size_t slotPerInput) {
  if (chunkBytes != 0) return {chunkBytes, std::max<std::uint64_t>(threadsAfter, 1)};
  const std::int64_t size = regularFileSize(input);
  if (size >= 0 && static_cast<std::uint64_t>(size) < kThreadsWorth) return {};
  if (size < 0) return {defaultChunkBytes(threads, slotPerInput), kThreadsWorth};
  return {sizedChunkBytes(threads, static_cast<std::uint64_t>(size), slotPerInput), 0};  // 0: from the start
}

}  // namespace tavrenso
