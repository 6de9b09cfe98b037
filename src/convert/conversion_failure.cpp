// How a conversion error ends the run: message, input closed, output closed, pause, status 1.

#include "convert/conversion_failure.h"

#include "textio/console.h"
#include "textio/messages.h"

namespace tavrenso {

void failConversion(Run& run, const char* message, std::initializer_list<FormatArg> args) {
  run.standardError.writeFormatted(message, args);
  run.inputFile.close();
  // What was written before the error stays; if even that cannot be stored, say so too.
  if (!run.outputFile.close() && message != msg::kOutputWriteFailed.sjis) {
    run.standardError.writeMessage(msg::kOutputWriteFailed, {run.outputFile.name()});
  }
  pauseOnError(run.standardError, run.options.pauseMode);
  endRun(1);
}

void failInputRead(void* context) {
  Run& run = *static_cast<Run*>(context);
  failConversion(run, msg::kInputReadFailed.sjis, {run.inputFile.name()});
}

void failOutputWrite(void* context) {
  Run& run = *static_cast<Run*>(context);
  failConversion(run, msg::kOutputWriteFailed.sjis, {run.outputFile.name()});
}

}  // namespace tavrenso
