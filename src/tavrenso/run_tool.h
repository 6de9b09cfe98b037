// One whole run of tavrenso: the family's set-up, the conversion on every core, and the
// family's endings.

#pragma once

#include <string>
#include <vector>

#include "setup/run.h"

namespace tavrenso {

// Runs the tool on the argument words (without the program's name); returns the exit status.
// The run's standard streams are open (openStandardStreams).
int runTool(Run& run, const std::vector<std::string>& words);

}  // namespace tavrenso
