// The message channels' shared steps: the key prompt after a conversion error, and the
// way a run ends from anywhere inside it.

#pragma once

#include "textio/text_stream.h"

namespace tavrenso {

// Thrown by endRun and caught only by the run's top level, which then flushes and closes
// every stream. Ending this way rather than by exit() lets tests and the fuzzer drive
// whole runs in one process.
struct RunEnded {
  int status;
};

[[noreturn]] inline void endRun(int status) { throw RunEnded{status}; }

// With pauseMode 'Y', prompts on standard error and waits for one key on the terminal.
void pauseOnError(TextWriter& standardError, char pauseMode);

}  // namespace tavrenso
