// One run of tavrenso-check.

#include "check/check_tool.h"

#include <memory>
#include <thread>

#include "check/definition_check.h"
#include "check/input_check.h"
#include "check/relay.h"
#include "check/report_form.h"
#include "convert/record_scanner.h"
#include "setup/command_line.h"
#include "setup/item_table.h"
#include "textio/console.h"
#include "textio/messages.h"
#include "os/platform.h"

namespace tavrenso::check {

namespace {

constexpr std::size_t kReportBuffer = 64 * 1024;

bool readCount(const std::string& word, std::uint64_t& count) {
  if (word.empty() || word.size() > 18) return false;
  std::uint64_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  count = value;
  return true;
}

std::vector<LayoutRow> layoutOf(const ItemTable& table, const DefinitionCheck& definition) {
  std::vector<LayoutRow> rows;
  std::int64_t at = 0;
  for (int i = 0; i < table.count; ++i) {
    LayoutRow row;
    row.def = table.entries[static_cast<std::size_t>(i)];
    row.line = definition.lineOf(i);
    if (row.def.width > 0) {
      row.start = at + 1;
      at += row.def.width;
      row.end = at;
    }
    rows.push_back(row);
  }
  return rows;
}

void writeText(TextWriter& out, const ReportForm& form, const Text& text, std::initializer_list<std::string_view> pieces) {
  writeInForm(out, form.encoding, fill(text, form.japanese, pieces));
}

}  // namespace

CheckOptions takeLongOptions(std::vector<std::string>& words) {
  CheckOptions options;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      kept.push_back(word);
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    if (name == "--json" && equals == std::string::npos) {
      options.json = true;
    } else if (name == "--help" && equals == std::string::npos) {
      options.help = true;
    } else if (name == "--version" && equals == std::string::npos) {
      options.version = true;
    } else if (name == "--show" || name == "--max") {
      std::string value;
      if (equals != std::string::npos) {
        value = word.substr(equals + 1);
      } else if (i + 1 < words.size()) {
        value = words[++i];
      }
      if (!readCount(value, name == "--show" ? options.show : options.max) && options.needsNumber.empty()) {
        options.needsNumber = name;
      }
    } else if (options.unknown.empty()) {
      options.unknown = word;
    }
  }
  words.swap(kept);
  return options;
}

CheckOutcome checkConversion(CheckSubject& subject, Report& report, const CheckOptions& options) {
  CheckOutcome outcome;
  Settings& settings = subject.settings;
  DefinitionCheck definition;
  const Finding loaded = loadItemTable(*subject.definition, settings.table, &definition);
  const std::int64_t recordLength = tavrenso::recordLength(settings.table);
  const std::vector<LayoutRow> rows = layoutOf(settings.table, definition);
  report.layout(subject.definitionName, rows, recordLength);

  Tally tally(options.max);
  report.beginDefinition();
  const std::vector<CheckFinding> found = definition.findings(settings.table, loaded);
  for (const CheckFinding& f : found) {
    if (tally.take(f.kind)) report.finding(f);
  }
  report.definitionDone(!found.empty());

  Summary summary;
  summary.table = &settings.table;
  summary.max = options.max;
  summary.recordLength = recordLength;
  summary.definitionStops = static_cast<bool>(loaded);
  outcome.definitionUnreadable = loaded.message == &msg::kDefinitionReadFailed;
  std::unique_ptr<InputCheck> input;
  if (subject.input == nullptr || loaded) {
    report.noInput(static_cast<bool>(loaded));
    outcome.tavrensoStatus = loaded ? 1 : 0;
  } else {
    input = std::make_unique<InputCheck>(settings, report, tally, options.show, subject.inputName);
    if (options.show > 0) {
      report.beginRecords(options.show);
      report.hold();
    }
    report.beginInput(subject.inputName, settings);
    // The conversion runs on a thread of its own, the check on this one, the relay between:
    // checking 1 GB of workload A takes 1.33 times as long as converting it, against 1.65 with
    // the check on the conversion's own thread (bench/run.py 1000 --no-peers).
    TextWriter output;  // what tavrenso would write, counted and dropped
    output.openCounting(TextWriter::kDefaultBufferSize);
    Relay relay(output);
    ConversionSink sink{output, relay};
    Conversion conversion{settings, *subject.input, sink};
    std::int32_t endLine = 0;
    std::uint64_t endPosition = 0;
    std::thread converter([&] {
      convertRecords(conversion, &relay);
      endLine = sink.lineNumber;
      endPosition = output.position();
      relay.close();  // after these, which the lock hands over with the last block
    });
    relay.deliver(*input);
    converter.join();
    input->finish(*subject.input, endLine, endPosition);
    report.inputDone(input->anyFinding());
    summary.inputChecked = true;
    summary.items = &input->items();
    summary.stops = input->stops();
    summary.stopLine = input->stopLine();
    summary.records = outcome.records = input->records();
    summary.outputBytes = outcome.outputBytes = input->outputBytes();
    outcome.tavrensoStatus = input->stops() ? 1 : 0;
    outcome.inputUnreadable = input->readFailed();
  }
  summary.counts = tally.counts();
  outcome.status = outcome.definitionUnreadable || outcome.inputUnreadable ? kStatusCannot
                   : loaded || summary.stops || changesData(summary.counts)   ? kStatusChanges
                                                                              : kStatusClean;
  summary.status = outcome.status;
  report.summary(summary);
  return outcome;
}

void openCheckStreams(CheckStreams& streams) {
  const FileHandle out = standardOutputHandle();
  streams.out.open(out, "", kReportBuffer);
  streams.err.open(standardErrorHandle(), "", 0);
  streams.form = chooseReportForm(out);
  streams.err.setMessageForm(messageFormFor(standardErrorHandle()));
}

int runCheck(CheckStreams& streams, std::vector<std::string> words, const char* version) {
  const ReportForm& form = streams.form;
  const ReportForm errorForm{streams.err.messageForm(), form.japanese};  // each stream in its own form
  const auto usageError = [&](const Text* message, const std::string& word) {
    if (message != nullptr) writeText(streams.err, errorForm, *message, {word});
    writeText(streams.err, errorForm, txt::kUsage, {version});
    return kStatusCannot;
  };
  const CheckOptions options = takeLongOptions(words);
  const int status = [&] {
    if (!options.unknown.empty()) return usageError(&txt::kUnknownOption, options.unknown);
    if (!options.needsNumber.empty()) return usageError(&txt::kNeedsNumber, options.needsNumber);
    if (options.help) {
      writeText(streams.out, form, txt::kUsage, {version});
      return kStatusClean;
    }
    if (options.version) {
      writeText(streams.out, form, txt::kVersion, {version});
      return kStatusClean;
    }
    const CommandLine line = readCommandLine(words);
    if (line.empty || line.badOption) return usageError(nullptr, {});
    if (line.definition == nullptr) return usageError(&txt::kNoDefinition, {});
    CheckSubject subject;
    subject.settings = line.options;
    TextReader definition;
    const FileHandle definitionFile = openForReading(line.definition->c_str());
    if (definitionFile == kNoFile) {
      writeText(streams.err, errorForm, txt::kDefinitionNotOpened, {nameText(line.definition->c_str())});
      return kStatusCannot;
    }
    definition.open(definitionFile, line.definition->c_str());
    subject.definition = &definition;
    subject.definitionName = line.definition->c_str();
    TextReader input;
    if (line.input != nullptr) {
      const FileHandle inputFile = openForReading(line.input->c_str());
      if (inputFile == kNoFile) {
        writeText(streams.err, errorForm, txt::kInputNotOpened, {nameText(line.input->c_str())});
        return kStatusCannot;
      }
      input.open(inputFile, line.input->c_str());
      subject.input = &input;
      subject.inputName = line.input->c_str();
    }
    std::unique_ptr<Report> report;
    if (options.json) {
      report = std::make_unique<JsonReport>(streams.out, form);
    } else {
      report = std::make_unique<TextReport>(streams.out, form);
    }
    const CheckOutcome outcome = checkConversion(subject, *report, options);
    streams.out.flush();
    if (outcome.definitionUnreadable) {
      writeText(streams.err, errorForm, txt::kDefinitionUnreadable, {nameText(line.definition->c_str())});
    }
    if (outcome.inputUnreadable) writeText(streams.err, errorForm, txt::kInputUnreadable, {nameText(line.input->c_str())});
    definition.close();
    input.close();
    return outcome.status;
  }();
  streams.out.close();
  streams.err.flush();
  return status;
}

}  // namespace tavrenso::check
