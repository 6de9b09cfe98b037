// How a conversion error ends the run: message, input closed, output closed, pause, status 1.

#pragma once

#include <initializer_list>

#include "setup/run.h"

namespace tavrenso {

[[noreturn]] void failConversion(Run& run, const char* message, std::initializer_list<FormatArg> args = {});

// Stream failure hooks for the conversion phase; context is the Run.
[[noreturn]] void failInputRead(void* context);
[[noreturn]] void failOutputWrite(void* context);

}  // namespace tavrenso
