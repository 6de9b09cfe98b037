// One whole run of tavrenso-back.

#include "back/run_back.h"

#include <memory>

#include "back/back_command.h"
#include "back/parallel_back.h"
#include "back/record_layouts.h"
#include "back/reverse_conversion.h"
#include "setup/item_table.h"

namespace tavrenso {

namespace {

// What set-up refuses of a definition whose records tavrenso-back cannot read: records too
// long to hold, or records of no bytes with nothing after them (none would ever end).
Finding checkRecords(const Settings& settings, RecordEnd end) {
  const Layouts& layouts = settings.layouts;
  const auto endLength = static_cast<std::int64_t>(recordEndLength(end));
  // The record end counts toward the length here, so a table just within kMaxRecordLength without
  // an end can be refused once CR LF is added. An empty layout list means the definition is one
  // plain table.
  const std::int64_t longest =
      layouts.list.empty() ? recordLength(settings.table, endLength) : longestRecord(layouts, endLength);
  if (longest > kMaxRecordLength) return {&msg::kRecordTooLong, 0, 0, static_cast<std::int64_t>(kMaxRecordLength)};
  // Any record end gives even an empty record some bytes to read past, so only None needs this
  // test. One empty layout is enough: with layouts of 3 and 0 bytes, empty turns true at the
  // second and stays true.
  if (end == RecordEnd::None) {
    bool empty = layouts.list.empty() && recordLength(settings.table, 0) == 0;
    for (const Layout& layout : layouts.list) empty = empty || recordLength(layout.table, 0) == 0;
    if (empty) return {&msg::kEmptyRecordWithoutEnd};
  }
  return {};
}

// Set-up fills run.settings, which all later steps read, so it comes first. Refusals up to the
// layouts' ambiguity end through endSetup with the usage; once converting has begun, a failure
// ends through endConversion.
int convert(Run& run, const BackCommand& command, const Usage& usage) {
  run.layouts = true;  // records of several layouts are read back too
  if (const Finding failed = setUpRun(run, readCommandLine(command.words))) return endSetup(run, failed, usage);
  if (const Finding refused = checkRecords(run.settings, command.recordEnd)) return endSetup(run, refused, usage);
  // Stays null for a plain table. The conversion gets only a raw pointer, so this owner must
  // outlive reverseInParallel.
  std::unique_ptr<RecordLayouts> layouts;
  if (!run.settings.layouts.list.empty()) {
    layouts = std::make_unique<RecordLayouts>(run.settings, command.line, recordEndLength(command.recordEnd));
    if (const Finding alike = layouts->ambiguity()) return endSetup(run, alike, usage);
  }
  run.files.input.keepEveryByte();
  LineMaker lines(run.settings, command.line);
  ReverseConversion conversion{run.files.input, lines,    command.recordEnd, run.files.output, run.standardOutput,
                               command.utf8,    layouts.get()};
  // Written before the conversion starts, so the mark precedes the first line and is there even
  // when the input holds no records.
  if (command.byteOrderMark) {
    static constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    run.files.output.writeText(kByteOrderMark, sizeof kByteOrderMark);
  }
  const BackMakers makers{run.settings, command.line};
  if (const Finding failed = reverseInParallel(conversion, makers, parallelPlan(run.threads, run.chunkBytes))) {
    return endConversion(run, failed);
  }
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
  // Reached from every case, help and refused set-up included; the status is already settled by
  // then.
  closeRun(run);
  return status;
}

}  // namespace tavrenso
