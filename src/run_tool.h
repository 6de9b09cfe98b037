// One whole run of the tool: set-up, definition table, conversion, and the ending that
// flushes and closes every stream.

#pragma once

#include <string>
#include <vector>

#include "setup/run.h"

namespace tavrenso {

// Standard output is unbuffered on a character device (so each notice shows at once) and
// buffered otherwise; standard error is always unbuffered.
void openStandardStreams(Run& run);

// Runs the tool on the argument words (without the program's name); returns the exit status.
int runTool(Run& run, const std::vector<std::string>& words);

}  // namespace tavrenso
