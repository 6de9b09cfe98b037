// One whole run of the tool: set-up, definition table, conversion, and the ending that
// flushes and closes every stream.

#include "run_tool.h"

#include "convert/record_scanner.h"
#include "setup/command_line.h"
#include "setup/item_table.h"
#include "textio/console.h"
#include "textio/platform.h"

namespace tavrenso {

namespace {
constexpr std::size_t kStandardOutputBuffer = 512;

void closeEverything(Run& run) {
  run.definitionFile.close();
  run.inputFile.close();
  run.outputFile.close();
  run.standardOutput.flush();
  run.standardError.flush();
  closeConsoleInput();
}
}  // namespace

void openStandardStreams(Run& run) {
  const FileHandle out = standardOutputHandle();
  run.standardOutput.open(out, "", isCharacterDevice(out) ? 0 : kStandardOutputBuffer);
  run.standardError.open(standardErrorHandle(), "", 0);
}

int runTool(Run& run, const std::vector<std::string>& words) {
  int status = 1;
  try {
    openConsoleInput();
    scanArguments(run, words);
    loadItemTable(run);
    status = convertRecords(run);
  } catch (const RunEnded& ended) {
    status = ended.status;
  }
  closeEverything(run);
  return status;
}

}  // namespace tavrenso
