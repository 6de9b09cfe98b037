// One whole run of tavrenso: set-up, definition table, conversion, and the ending that
// prints what went wrong, pauses when asked, and closes every stream.

#include "run_tool.h"

#include "convert/record_scanner.h"
#include "setup/item_table.h"
#include "textio/console.h"
#include "textio/platform.h"

namespace tavrenso {

namespace {
constexpr std::size_t kStandardOutputBuffer = 512;

void closeEverything(Run& run) {
  run.files.definition.close();
  run.files.input.close();
  run.files.output.close();
  run.standardOutput.flush();
  run.standardError.flush();
  closeConsoleInput();
}

// A set-up failure: its message, the output emptied unless it was refused, status 1.
int endSetup(Run& run, const Finding& failure) {
  writeFinding(run.standardError, failure);
  if (failure.message == &msg::kInputMissing) {
    run.standardError.writeMessage(msg::kOutputMissing);  // no input named: no output either
  }
  settleOutput(run.files);
  return 1;
}

// A conversion that ended early, or whose output could not be stored: the message, the
// input closed, the output closed (what was written before stays), the pause, status 1.
int endConversion(Run& run, const Finding& failure) {
  writeFinding(run.standardError, failure);
  run.files.input.close();
  if (!run.files.output.close() && failure.message != &msg::kOutputWriteFailed) {
    run.standardError.writeMessage(msg::kOutputWriteFailed, {run.files.output.name()});
  }
  pauseOnError(run.standardError, run.settings.pauseOnError);
  return 1;
}

}  // namespace

void openStandardStreams(Run& run) {
  const FileHandle out = standardOutputHandle();
  openMessageStream(run.standardOutput, out, isCharacterDevice(out) ? 0 : kStandardOutputBuffer);
  openMessageStream(run.standardError, standardErrorHandle(), 0);
}

int runTool(Run& run, const std::vector<std::string>& words) {
  const int status = [&] {
    openConsoleInput();
    const CommandLine line = readCommandLine(words);
    run.settings = line.options;
    if (const Finding failed = openRunFiles(line, run.files)) return endSetup(run, failed);
    settleOutput(run.files);
    const Finding loaded = loadItemTable(run.files.definition, run.settings.table);
    run.files.definition.close();
    if (loaded) return endSetup(run, loaded);
    NoticeWriter notices(run.standardOutput);
    ConversionSink sink{run.files.output, notices};
    Conversion conversion{run.settings, run.files.input, sink};
    if (const Finding failed = convertRecords(conversion)) return endConversion(run, failed);
    run.files.input.close();
    if (!run.files.output.close()) return endConversion(run, {&msg::kOutputWriteFailed, 0, 0, 0, run.files.output.name()});
    return 0;
  }();
  closeEverything(run);
  return status;
}

}  // namespace tavrenso
