// One whole run of tavrenso-back: the family's set-up, the reverse conversion, and the
// family's endings.

#pragma once

#include <string>
#include <vector>

#include "setup/run.h"

namespace tavrenso {

// Runs tavrenso-back on the argument words (without the program's name); returns the exit
// status. The run's standard streams are open (openStandardStreams). version: what the usage
// text and --version show.
int runBack(Run& run, const std::vector<std::string>& words, const char* version);

}  // namespace tavrenso
