// For the tests of the conversion on threads: one run of tavrenso's conversion in memory, as the
// program drives it, and the comparison of a run with its oracle, the run on one thread.

#pragma once

#include <cstdint>
#include <string>

#include "convert/parallel_conversion.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso::parallel_test {

struct Case {
  Settings settings;
  std::string input;
  std::int32_t firstLine = 1;
  bool readFails = false;                 // the input ends in a failed read
  bool utf8 = false;                      // --from utf-8
  std::string replacement;                // --replace, with utf8
  std::size_t outputLimit = SIZE_MAX;     // a flush past this many output bytes fails
};

struct Outcome {
  int status = 0;
  std::int32_t lineAfter = 0;  // the line counter where the conversion left it
  std::string output, notices, errors;
  std::string mixed;  // every stream into one, in the order the flushes reach it
};

// Converts as tavrenso does: the decoder set up, the header skipped, then the conversion; small
// buffers, so that flushes fall often; the message after the conversion, then the output
// closed, then standard output flushed.
inline void convertInto(const Case& run, const ParallelPlan& plan, std::string& output, std::string& notices,
                        std::string& errors, Outcome& outcome) {
  TextReader reader;
  TextWriter out, standardOutput, standardError;
  reader.openMemory(reinterpret_cast<const unsigned char*>(run.input.data()), run.input.size(), 7, run.readFails);
  if (run.utf8) reader.decodeUtf8(run.replacement);
  out.openMemory(&output, 61, run.outputLimit);
  standardOutput.openMemory(&notices, 17);
  standardError.openMemory(&errors, 0);
  NoticeWriter noticeWriter(standardOutput);
  ConversionSink sink{out, noticeWriter, run.firstLine};
  Conversion conversion{run.settings, reader, sink};
  skipHeader(conversion);
  Finding failed = convertInParallel(conversion, plan);
  outcome.lineAfter = sink.lineNumber;
  if (failed) writeFinding(standardError, failed);
  if (!out.close() && failed.message != &msg::kOutputWriteFailed) {
    if (!failed) failed = {&msg::kOutputWriteFailed};
    standardError.writeMessage(msg::kOutputWriteFailed, {""});
  }
  standardOutput.close();
  outcome.status = failed ? 1 : 0;
}

// The streams apart, then all of them into one. statistics, when given, counts the chunks of
// the first run.
inline Outcome convert(const Case& run, int threads, std::size_t chunkBytes, std::uint64_t threadsAfter = 0,
                       ParallelStatistics* statistics = nullptr) {
  ParallelPlan plan{threads, chunkBytes, threadsAfter, statistics};
  Outcome o;
  convertInto(run, plan, o.output, o.notices, o.errors, o);
  plan.statistics = nullptr;
  Outcome mixed;
  convertInto(run, plan, o.mixed, o.mixed, o.mixed, mixed);
  return o;
}

// mixedToo: whether the streams in one must match as well. Where the output could not be
// written, the line counter stands wherever the failed flush found the conversion.
inline void expectSame(const Outcome& oracle, const Outcome& got, const std::string& where, bool mixedToo = true) {
  EXPECT_EQ(oracle.status, got.status) << where;
  expectBytes("output", oracle.output, got.output, where);
  expectBytes("notices", oracle.notices, got.notices, where);
  expectBytes("errors", oracle.errors, got.errors, where);
  if (mixedToo) expectBytes("all streams in one", oracle.mixed, got.mixed, where);
  if (oracle.errors != formatted(msg::kOutputWriteFailed.sjis, {""})) {
    EXPECT_EQ(oracle.lineAfter, got.lineAfter) << where;
  }
}

}  // namespace tavrenso::parallel_test
