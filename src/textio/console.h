// The key prompt after a conversion error.

#pragma once

#include "textio/text_stream.h"

namespace tavrenso {

// When asked to, prompts on standard error and waits for one key on the terminal.
void pauseOnError(TextWriter& standardError, bool pause);

}  // namespace tavrenso
