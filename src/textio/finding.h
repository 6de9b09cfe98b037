// What a run met, as a value: which message and what fills it. The code that meets a
// problem describes it and stops its own work; the program's top decides what happens
// (tavrenso prints it and ends, a check lists it and goes on, a parallel run orders it).

#pragma once

#include <cstdint>

#include "textio/messages.h"
#include "textio/text_stream.h"

namespace tavrenso {

struct Finding {
  const Message* message = nullptr;  // nullptr: nothing was found
  std::int32_t line = 0;             // the input line, or the definition file's line
  std::int32_t item = 0;             // 1-based item number
  std::int32_t number = 0;           // the message's other number: a limit or a count
  const char* name = nullptr;        // the file the message names

  explicit operator bool() const { return message != nullptr; }
};

// Writes the finding's message with its placeholders filled as the message's fields say.
void writeFinding(TextWriter& out, const Finding& finding);

}  // namespace tavrenso
