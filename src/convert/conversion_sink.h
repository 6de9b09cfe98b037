// Where one conversion's items and notices go, and the line it has reached. One per
// conversion: tavrenso's whole input, a check's, or one chunk of a parallel run.

#pragma once

#include <cstdint>

#include "textio/text_stream.h"

namespace tavrenso {

// Hears each double-byte character that an X item turned into spaces, and each character
// that UTF-8 input held without a code, written as the replacement.
class NoticeSink {
 public:
  virtual void notice(std::int32_t line, std::int32_t item) = 0;
  virtual void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) {
    static_cast<void>(line), static_cast<void>(item), static_cast<void>(codePoint);
  }

 protected:
  ~NoticeSink() = default;
};

// Writes each notice to a stream at once: tavrenso's standard output.
class NoticeWriter final : public NoticeSink {
 public:
  explicit NoticeWriter(TextWriter& out) : out_(out) {}
  void notice(std::int32_t line, std::int32_t item) override;
  void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) override;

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
