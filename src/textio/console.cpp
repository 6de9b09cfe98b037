// The pause after a conversion error.

#include "textio/console.h"

#include "textio/messages.h"
#include "textio/platform.h"

namespace tavrenso {

void pauseOnError(TextWriter& standardError, char pauseMode) {
  if (pauseMode != 'Y') return;
  standardError.writeMessage(msg::kPressAnyKey);
  standardError.flush();
  waitForKey();
}

}  // namespace tavrenso
