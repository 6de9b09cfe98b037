// The pause after a conversion error.

#include "textio/console.h"

#include "textio/messages.h"
#include "textio/platform.h"

namespace tavrenso {

void pauseOnError(TextWriter& standardError, bool pause) {
  if (!pause) return;
  standardError.writeMessage(msg::kPressAnyKey);
  standardError.flush();
  waitForKey();
}

}  // namespace tavrenso
