// Where one conversion's items and notices go, and the line it has reached. One per
// conversion: tavrenso's whole input, a check's, or one chunk of a parallel run.

#pragma once

#include <cstdint>

#include "textio/text_stream.h"

namespace tavrenso {

// Hears each double-byte character that an X item turned into spaces.
class NoticeSink {
 public:
  virtual void notice(std::int32_t line, std::int32_t item) = 0;

 protected:
  ~NoticeSink() = default;
};

// Writes each notice to a stream at once: tavrenso's standard output.
class NoticeWriter final : public NoticeSink {
 public:
  explicit NoticeWriter(TextWriter& out) : out_(out) {}
  void notice(std::int32_t line, std::int32_t item) override;

 private:
  TextWriter& out_;
};

struct ConversionSink {
  TextWriter& output;
  NoticeSink& notices;
  // The line being converted: 1 at the start of a file, the chunk's first line in a
  // parallel run. Wraps like the 32-bit counter it is.
  std::int32_t lineNumber = 1;
};

}  // namespace tavrenso
