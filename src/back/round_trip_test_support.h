// For the round-trip tests of tavrenso-back: tavrenso's conversion in memory, as its run does
// it, to make the records that go back to text and to convert the text that comes back.

#pragma once

#include <cstdint>
#include <string>

#include "convert/parallel_conversion.h"
#include "textio/text_stream.h"

namespace tavrenso::round_trip_test {

struct Outcome {
  int status = 0;
  std::int32_t lineAfter = 0;  // the line counter where the conversion left it
  std::string output, notices, errors;
};

// tavrenso's conversion as its run does it (the header skipped, the output closed, then standard
// output, then the message), with small blocks and buffers; utf8: --from utf-8.
inline Outcome toRecords(const Settings& settings, const std::string& input, bool utf8, const ParallelPlan& plan) {
  Outcome o;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), 61);
  if (utf8) reader.decodeUtf8();
  TextWriter output, standardOutput, standardError;
  output.openMemory(&o.output, 509);
  standardOutput.openMemory(&o.notices, 17);
  standardError.openMemory(&o.errors, 0);
  NoticeWriter notices(standardOutput);
  ConversionSink sink{output, notices};
  Conversion conversion{settings, reader, sink};
  skipHeader(conversion);
  const Finding failed = convertInParallel(conversion, plan);
  o.lineAfter = sink.lineNumber;
  output.close();
  standardOutput.close();
  if (failed) writeFinding(standardError, failed);
  o.status = failed ? 1 : 0;
  return o;
}

}  // namespace tavrenso::round_trip_test
