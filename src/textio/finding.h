// What a run met, as a value: which message and what fills it. The code that meets a
// problem describes it and stops its own work; the program's top decides what happens
// (tavrenso prints it and ends, a check lists it and goes on, a parallel run orders it).

#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/messages.h"
#include "textio/text_stream.h"

namespace tavrenso {

// Lines and numbers are 64 bits: tavrenso's 32-bit line counter fits, and so do the records
// of a large file that tavrenso-back counts and the byte offsets where they start.
struct Finding {
  const Message* message = nullptr;  // nullptr: nothing was found
  std::int64_t line = 0;             // the input line or record, or the definition file's line
  std::int32_t item = 0;             // 1-based item number
  std::int64_t number = 0;           // the message's other number: a limit, a count, an offset
  const char* name = nullptr;        // the file the message names
  const char* text = nullptr;        // a text the message shows: a field, a computed value
  const char* given = nullptr;       // a second one: the value given beside a computed one

  explicit operator bool() const { return message != nullptr; }
};

// The bytes of an invalid sequence (at most four) as one number, for a message's b field.
constexpr std::int64_t bytesAsNumber(const unsigned char* bytes, std::size_t count) {
  std::int64_t number = static_cast<std::int64_t>(count) << 32;
  for (std::size_t i = 0; i < count && i < 4; ++i) number |= std::int64_t{bytes[i]} << (24 - 8 * i);
  return number;
}

// Writes a message with its placeholders filled as its fields say: l line, i item, n number,
// s name, c the number as a code point ("U+1F600"), b the number as bytes ("E3 81"), t text,
// g given.
void writeMessageFields(TextWriter& out, const Message& message, std::int64_t line, std::int64_t item,
                        std::int64_t number, const char* name, const char* text = nullptr,
                        const char* given = nullptr);

inline void writeFinding(TextWriter& out, const Finding& finding) {
  writeMessageFields(out, *finding.message, finding.line, finding.item, finding.number, finding.name, finding.text,
                     finding.given);
}

}  // namespace tavrenso
