// The command line: option letters, the three file names and the usage text.

#pragma once

#include <string>
#include <vector>

#include "setup/run.h"

namespace tavrenso {

// Sets the options and opens the definition, input and output files in the order their
// names stand; on any failure writes its message and ends the run with status 1.
void scanArguments(Run& run, const std::vector<std::string>& words);

void printUsage(Run& run);

// Ends a run that failed during set-up: empties an output file that was opened and is
// distinct from the inputs, then ends with status 1.
[[noreturn]] void endSetup(Run& run);

}  // namespace tavrenso
