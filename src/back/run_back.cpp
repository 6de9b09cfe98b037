// One whole run of tavrenso-back.

#include "back/run_back.h"

#include "back/back_command.h"
#include "back/reverse_conversion.h"
#include "setup/item_table.h"

namespace tavrenso {

namespace {

// Carries a command from its words to an exit status: runBack answers help, version and usage
// itself and leaves a real run to convert. There setup comes first, then the length check, and
// only then are records read, each failure ending the run through endSetup or endConversion.
int convert(Run& run, const BackCommand& command, const Usage& usage) {
  if (const Finding failed = setUpRun(run, readCommandLine(command.words))) return endSetup(run, failed, usage);
  if (recordLength(run.settings.table, command.lineFeedOnly ? 1 : kCrLfLength) > kMaxRecordLength) {
    return endSetup(run, {&msg::kRecordTooLong, 0, 0, static_cast<std::int64_t>(kMaxRecordLength)}, usage);
  }
  run.files.input.keepEveryByte();
  LineMaker lines(run.settings, command.line);
  ReverseConversion conversion{
      run.files.input, lines, command.lineFeedOnly, run.files.output, run.standardOutput, command.utf8};
  // Written ahead of the first line, so it is in the output even when there are no records or the
  // first one fails.
  if (command.byteOrderMark) {
    static constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    run.files.output.writeText(kByteOrderMark, sizeof kByteOrderMark);
  }
  if (const Finding failed = reverseRecords(conversion)) return endConversion(run, failed);
  return finishConversion(run);
}

}  // namespace

int runBack(Run& run, const std::vector<std::string>& words, const char* version) {
  const BackCommand command = readBackCommand(words);
  const Usage usage{&msg::kBackUsage, version};
  int status = 0;
  switch (command.ask) {
    case BackCommand::Ask::Help: run.standardOutput.writeMessage(msg::kBackUsage, {version}); break;
    case BackCommand::Ask::Version: run.standardOutput.writeMessage(msg::kBackVersion, {version}); break;
    case BackCommand::Ask::Usage: status = endSetup(run, {&msg::kUsage}, usage); break;
    case BackCommand::Ask::Run: status = convert(run, command, usage); break;
  }
  // Reached from each case, failed setups included, since convert returns its status instead of
  // leaving the program.
  closeRun(run);
  return status;
}

}  // namespace tavrenso
