// The record scanner: the tool's one pass over its input.

#pragma once

#include "setup/run.h"

namespace tavrenso {

// Converts the whole input; returns the exit status (0 complete, 1 after an error). The
// input and then the output are closed on every path.
int convertRecords(Run& run);

}  // namespace tavrenso
