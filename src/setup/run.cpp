// One run of a program of the family: set-up and endings.

#include "setup/run.h"

#include "os/platform.h"
#include "textio/console.h"

namespace tavrenso {

namespace {
// Opens a run's streams and files, loads its definition, and turns each ending into an exit
// status. The standard streams have to be opened first, since every failure is written to
// standardError. Set-up hands back a Finding that tests false on success; endSetup and
// endConversion report one and return 1, while finishConversion returns 0 unless the output fails
// to close.
constexpr std::size_t kStandardOutputBuffer = 512;
}  // namespace

void openStandardStreams(Run& run) {
  const FileHandle out = standardOutputHandle();
  openMessageStream(run.standardOutput, out, isCharacterDevice(out) ? 0 : kStandardOutputBuffer);
  openMessageStream(run.standardError, standardErrorHandle(), 0);
}

Finding setUpRun(Run& run, const CommandLine& line, DefinitionListener* listener) {
  // Comes before the load, which fills the table and layouts inside settings; copied later, the
  // options would overwrite them.
  run.settings = line.options;
  if (const Finding failed = openRunFiles(line, run.files)) return failed;
  emptyOutput(run.files);
  const Finding loaded = run.layouts ? loadDefinition(run.files.definition, run.settings.table, run.settings.layouts,
                                                      listener)
                                     : loadItemTable(run.files.definition, run.settings.table, listener);
  run.files.definition.close();
  return loaded;
}

int endSetup(Run& run, const Finding& failure, const Usage& usage) {
  // Messages are told apart by address, so a program's own usage text replaces the shared one only
  // when it is another object.
  if (failure.message == &msg::kUsage && usage.text != &msg::kUsage) {
    run.standardError.writeMessage(*usage.text, {usage.version == nullptr ? "" : usage.version});
  } else {
    writeFinding(run.standardError, failure);
    if (failure.message == &msg::kInputMissing) run.standardError.writeMessage(msg::kOutputMissing);
  }
  emptyOutput(run.files);
  return 1;
}

int endConversion(Run& run, const Finding& failure) {
  writeFinding(run.standardError, failure);
  run.files.input.close();
  // A failed close is reported only if the failure was not already a failed write, so
  // finishConversion's finding is not written twice.
  if (!run.files.output.close() && failure.message != &msg::kOutputWriteFailed) {
    run.standardError.writeMessage(msg::kOutputWriteFailed, {run.files.output.name()});
  }
  pauseOnError(run.standardError, run.settings.pauseOnError);
  return 1;
}

int finishConversion(Run& run) {
  run.files.input.close();
  if (!run.files.output.close()) return endConversion(run, {&msg::kOutputWriteFailed, 0, 0, 0, run.files.output.name()});
  return 0;
}

void closeRun(Run& run) {
  run.files.definition.close();
  run.files.input.close();
  run.files.output.close();
  run.standardOutput.flush();
  run.standardError.flush();
  closeConsoleInput();
}

}  // namespace tavrenso
