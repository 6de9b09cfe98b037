// One whole run of tavrenso: set-up, definition table, conversion, and the ending that
// prints what went wrong, pauses when asked, and closes every stream.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "setup/command_line.h"

namespace tavrenso {

// Everything one run holds. Its settings are fixed once loaded; its streams belong to the
// run's top, which alone decides what an error does to them.
struct Run {
  Settings settings;
  RunFiles files;
  TextWriter standardOutput;
  TextWriter standardError;
  // The conversion's threads and chunk size. 0: what TAVRENSO_THREADS and TAVRENSO_CHUNK_BYTES
  // say when they hold a positive number, else one thread per usable processor (up to a cap)
  // and chunks as large as the memory budget allows.
  int threads = 0;
  std::size_t chunkBytes = 0;
};

// Standard output is unbuffered on a character device (so each notice shows at once) and
// buffered otherwise; standard error is always unbuffered. Each writes its messages in the
// form its reader reads (messageFormFor).
void openStandardStreams(Run& run);

// Runs the tool on the argument words (without the program's name); returns the exit status.
int runTool(Run& run, const std::vector<std::string>& words);

}  // namespace tavrenso
