// One whole run of tavrenso-back.

#include "back/run_back.h"

#include "back/back_command.h"
#include "back/record_reader.h"
#include "setup/item_table.h"
#include "textio/messages.h"

namespace tavrenso {

namespace {

void closeEverything(Run& run) {
  run.files.definition.close();
  run.files.input.close();
  run.files.output.close();
  run.standardOutput.flush();
  run.standardError.flush();
}

// A set-up failure, as tavrenso ends one: its message, the output emptied unless it was
// refused, status 1. The usage text is tavrenso-back's own.
int endSetup(Run& run, const Finding& failure, const char* version) {
  if (failure.message == &msg::kUsage) {
    run.standardError.writeMessage(msg::kBackUsage, {version});
    settleOutput(run.files);
  } else {
    endFailedSetup(run.standardError, failure, run.files);
  }
  return 1;
}

// A conversion that ended early, or whose output could not be stored: the message, both data
// files closed (the lines written before stay), status 1.
int endConversion(Run& run, const RecordFinding& failure) {
  writeRecordFinding(run.standardError, failure);
  closeAfterFailure(run.standardError, *failure.message, run.files);
  return 1;
}

int convert(Run& run, const BackCommand& command, const char* version) {
  const CommandLine line = readCommandLine(command.words);
  run.settings = line.options;
  if (const Finding failed = openRunFiles(line, run.files)) return endSetup(run, failed, version);
  settleOutput(run.files);
  const Finding loaded = loadItemTable(run.files.definition, run.settings.table);
  run.files.definition.close();
  if (loaded) return endSetup(run, loaded, version);
  const std::int64_t lineEnd = command.lineFeedOnly ? 1 : 2;
  if (itemBytesOf(run.settings.table) + lineEnd > kMaxRecordLength) {
    return endSetup(run, {&msg::kRecordTooLong, 0, 0, static_cast<std::int32_t>(kMaxRecordLength)}, version);
  }
  run.files.input.keepEveryByte();
  LineMaker lines(run.settings, command.line);
  ReverseConversion conversion{run.files.input, lines, command.lineFeedOnly, run.files.output, run.standardOutput};
  if (const RecordFinding failed = reverseRecords(conversion)) return endConversion(run, failed);
  run.files.input.close();
  if (!run.files.output.close()) {
    return endConversion(run, {&msg::kOutputWriteFailed, 0, 0, 0, run.files.output.name()});
  }
  return 0;
}

}  // namespace

int runBack(Run& run, const std::vector<std::string>& words, const char* version) {
  const BackCommand command = readBackCommand(words);
  int status = 0;
  switch (command.ask) {
    case BackCommand::Ask::Help: run.standardOutput.writeMessage(msg::kBackUsage, {version}); break;
    case BackCommand::Ask::Version: run.standardOutput.writeMessage(msg::kBackVersion, {version}); break;
    case BackCommand::Ask::Usage: status = endSetup(run, {&msg::kUsage}, version); break;
    case BackCommand::Ask::Run: status = convert(run, command, version); break;
  }
  closeEverything(run);
  return status;
}

}  // namespace tavrenso
