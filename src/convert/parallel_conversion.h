// A conversion on several threads that writes exactly what the sequential one writes. A line
// feed always ends a record, and no trail byte of a double-byte character is a line feed, so
// the input can be cut after any line feed and every piece converted on its own: one reader
// cuts the input into chunks, workers convert them into memory, and the calling thread writes
// them out in input order, each notice between the same output bytes as in the sequential
// run, up to the first error in input order.

#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/record_scanner.h"

namespace tavrenso {

// What became of the chunks of input that went to the workers, so that a test can tell that it
// reached them: counted by the writer, a few additions per chunk.
struct ParallelStatistics {
  std::uint64_t replayed = 0;        // chunks written from a worker's memory,
  std::uint64_t noticeAtStart = 0;   // ... of which the first notice came before any output byte
  std::uint64_t convertedAgain = 0;  // chunks a worker gave up on, converted by the writer itself
  std::uint64_t handedOn = 0;        // a line longer than a chunk: the rest went to one thread
  std::uint64_t undecoded = 0;       // runs whose chunks held UTF-8 undecoded, each decoded where converted
  std::uint64_t patched = 0;         // computed values of a chunk that the writer filled in
};

struct ParallelPlan {
  int threads = 1;             // converting threads; 1: the sequential conversion
  // Input bytes per chunk; 0: a file's share of its length, or for a pipe the size that keeps
  // memory in budget.
  std::size_t chunkBytes = 0;
  // With chunkBytes given: the input bytes this thread converts before the threads start, in
  // whole chunks; 0: the first chunk.
  std::uint64_t threadsAfter = 0;
  ParallelStatistics* statistics = nullptr;  // added to, when given
};

// The converting threads when none are asked for: one per usable processor, up to the count
// beyond which more stopped helping (bench/README.md).
int automaticThreads(int usableProcessors);

// A run's plan: threads and chunkBytes as given, each 0 unless asked for on the command line;
// then TAVRENSO_THREADS and TAVRENSO_CHUNK_BYTES (each a positive decimal number), else the
// automatic threads and chunks.
ParallelPlan parallelPlan(int threads, std::size_t chunkBytes);

// Converts as convertRecords does and writes what it writes: the same output bytes, flushed at
// the same points, the same notices in the same places between them, the same finding with the
// same line number, and the line counter left where it leaves it. An input shorter than the
// length that makes threads worth their start (with chunkBytes given: the plan's threadsAfter)
// is converted on this thread alone; so is the rest of one from a line longer than a chunk on.
// The other threads are ended before this returns.
Finding convertInParallel(Conversion& conversion, const ParallelPlan& plan);

}  // namespace tavrenso
