// One run of tavrenso-check.

#include "check/check_tool.h"

#include <array>
#include <memory>
#include <thread>

#include "check/definition_check.h"
#include "check/input_check.h"
#include "check/parallel_check.h"
#include "check/relay.h"
#include "check/report_form.h"
#include "convert/record_scanner.h"
#include "setup/command_line.h"
#include "setup/item_table.h"
#include "setup/long_options.h"
#include "textio/console.h"
#include "textio/messages.h"
#include "os/platform.h"

namespace tavrenso::check {

namespace {

// Runs the check from command words to exit status. runCheck takes the long options out of the
// words, reads the rest as tavrenso's own command line, opens the files and hands them to
// checkConversion in a CheckSubject. checkConversion loads the definition into the subject's
// settings, lists its layouts, reports what it found there, and then converts the input into a
// counter instead of a file while an InputCheck watches. One Tally serves both parts, so the final
// status rests on definition and input together. The order is fixed: the summary points into the
// settings and the InputCheck, so both must live until it is reported.
constexpr std::size_t kReportBuffer = 64 * 1024;

// The rows of the check's --long options, in the order of kCheckOptions.
// The last rows are tavrenso's own.
enum class CheckOption { Json, Help, Version, Show, Max, Header, CellBreaks, From, Replace, RecordEnd };
// A row's index comes back as OptionWord::option and is cast to CheckOption, so a row out of step
// with the enum would run another option's case. The second member marks the options that take a
// value.
constexpr LongOption kCheckOptions[] = {{"--json"},         {"--help"},   {"--version"},
                                        {"--show", true},   {"--max", true}, {"--header"},
                                        {"--cell-breaks", true}, {"--from", true}, {"--replace", true},
                                        {"--record-end", true}};

// Takes decimal digits only; an empty word, a sign or a space is refused. With at most 18 digits,
// leading zeros included, the value stays below 10^18 and cannot overflow 64 bits. For "42" the
// value goes 0, 4, 42. On failure count keeps its old value, so a refused word leaves the option's
// default in place.
bool readCount(std::string_view word, std::uint64_t& count) {
  if (word.empty() || word.size() > 18) return false;
  std::uint64_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  count = value;
  return true;
}

// layout: of a definition of several layouts, the index of the one listed; -1 for a definition without.
std::vector<LayoutRow> layoutOf(const ItemTable& table, const DefinitionCheck& definition, int layout = -1) {
  std::vector<LayoutRow> rows;
  std::int64_t at = 0;
  for (int i = 0; i < table.count; ++i) {
    LayoutRow row;
    row.def = table.entries[static_cast<std::size_t>(i)];
    row.line = layout < 0 ? definition.lineOf(i) : definition.lineOf(layout, i);
    if (layout >= 0) row.computes = definition.computes(layout, i);
    // Columns count from 1 and include both ends: widths 5 and 3 give 1-5 and 6-8. An item without
    // a positive width keeps the row's default start and end and does not move the items after it.
    if (row.def.width > 0) {
      row.start = at + 1;
      at += row.def.width;
      row.end = at;
    }
    rows.push_back(row);
  }
  return rows;
}

LineEnd lineEndOf(RecordEnd end) {
  switch (end) {
    // Leaves the switch for the return below it, which also ends the function on the path the
    // compiler sees for a value outside the enum.
    case RecordEnd::CrLf: break;
    case RecordEnd::Lf: return {"LF", 1};
    case RecordEnd::None: return {"", 0};
  }
  return {"CR LF", kCrLfLength};
}

// Each layout of a definition of several, listed under its name; the one of a definition without.
std::vector<LayoutSummary> listLayouts(const CheckSubject& subject, const DefinitionCheck& definition,
                                       std::int64_t lineEnd, Report& report) {
  const Settings& settings = subject.settings;
  const std::vector<Layout>& list = settings.layouts.list;
  // The empty vector returned here also tells checkConversion that the definition has no layouts,
  // which decides which findings it asks for.
  if (list.empty()) {
    report.layout(subject.definitionName, layoutOf(settings.table, definition), recordLength(settings.table, lineEnd), -1);
    return {};
  }
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const Layout& layout : list) names.push_back(layout.name);
  // Goes before the first layout() call, since the layouts are listed under these names.
  report.setLayoutNames(std::move(names));
  std::vector<LayoutSummary> layouts;
  layouts.reserve(list.size());
  for (std::size_t l = 0; l < list.size(); ++l) {
    const std::int64_t length = recordLength(list[l].table, lineEnd);
    report.layout(subject.definitionName, layoutOf(list[l].table, definition, static_cast<int>(l)), length,
                  static_cast<int>(l));
    // Points into settings.layouts.list, so that list must not grow or shrink until the summary is
    // reported. The null items and the zero are placeholders that checkConversion fills in once
    // the input has been dealt with; without an input they stay.
    layouts.push_back({&list[l].table, nullptr, 0, length});
  }
  return layouts;
}

void writeText(TextWriter& out, const ReportForm& form, const Text& text, std::initializer_list<std::string_view> pieces) {
  writeInForm(out, form.encoding, fill(text, form.japanese, pieces));
}

}  // namespace

// Splits the words in two: long options go into the result, and the others stay in words, in their
// order, for readCommandLine. Nothing is reported here. The first unknown or badly valued option
// is kept in unknown, the first bad count in needsNumber, and runCheck turns them into usage
// errors.
CheckOptions takeLongOptions(std::vector<std::string>& words) {
  CheckOptions options;
  std::vector<std::string> kept;
  for (const OptionWord& word : readLongOptions(words, kCheckOptions)) {
    switch (word.kind) {
      case OptionWord::Kind::Other: kept.push_back(*word.word); break;
      case OptionWord::Kind::Unknown:
        if (options.unknown.empty()) options.unknown = *word.word;
        break;
      case OptionWord::Kind::Option:
        switch (static_cast<CheckOption>(word.option)) {
          case CheckOption::Json: options.json = true; break;
          case CheckOption::Help: options.help = true; break;
          case CheckOption::Version: options.version = true; break;
          case CheckOption::Header: options.settings.header = true; break;
          case CheckOption::CellBreaks:
            // As tavrenso does, a last word that lacks its text, or a text without a code page
            // 932 form, is no option at all.
            if (std::string text; !word.hasValue || !readCommandText(word.value, text)) {
              if (options.unknown.empty()) options.unknown = *word.word;
            } else {
              options.settings.cellBreaks = std::move(text);
            }
            break;
          case CheckOption::Replace:
            // The value is read before unknown is looked at, so a good value is stored even after
            // an earlier bad word; the second test only keeps the first bad word from being
            // overwritten. --from and --record-end follow the same pattern.
            if ((!word.hasValue || !readReplacement(word.value, options.settings.replacement)) &&
                options.unknown.empty()) {
              options.unknown = *word.word;
            }
            break;
          case CheckOption::From:
            // A value that names no encoding is refused as tavrenso refuses it: as an unknown option.
            if ((!word.hasValue || !readInputEncoding(word.value, options.settings.fromUtf8)) &&
                options.unknown.empty()) {
              options.unknown = *word.word;
            }
            break;
          case CheckOption::RecordEnd:
            if ((!word.hasValue || !readRecordEnd(word.value, options.settings.recordEnd)) &&
                options.unknown.empty()) {
              options.unknown = *word.word;
            }
            break;
          case CheckOption::Show:
          // Both counts share one path. A value such as 12x for --max leaves options.max as it was
          // and puts "--max" in needsNumber, unless an earlier count already failed.
          case CheckOption::Max: {
            const bool show = static_cast<CheckOption>(word.option) == CheckOption::Show;
            if (!readCount(word.value, show ? options.show : options.max) && options.needsNumber.empty()) {
              options.needsNumber = kCheckOptions[static_cast<std::size_t>(word.option)].name;
            }
            break;
          }
        }
        break;
    }
  }
  words.swap(kept);
  return options;
}

// Gives two verdicts: tavrensoStatus is the status foretold for tavrenso, status is the check's
// own. The subject's settings are changed, because the definition is loaded into them, and its
// readers are used up.
CheckOutcome checkConversion(CheckSubject& subject, Report& report, const CheckOptions& options) {
  CheckOutcome outcome;
  Settings& settings = subject.settings;
  DefinitionCheck definition;
  const Finding loaded = loadDefinition(*subject.definition, settings.table, settings.layouts, &definition);
  const LineEnd lineEnd = lineEndOf(settings.longOptions.recordEnd);
  report.setLineEnd(lineEnd);
  // Qualified because the local variable hides the function of the same name.
  const std::int64_t recordLength = tavrenso::recordLength(settings.table, lineEnd.length);
  std::vector<LayoutSummary> layouts = listLayouts(subject, definition, lineEnd.length, report);

  Tally tally(options.max);
  report.beginDefinition();
  const std::vector<CheckFinding> found =
      layouts.empty() ? definition.findings(settings.table, loaded) : definition.layoutFindings(settings.layouts);
  for (const CheckFinding& f : found) {
    if (tally.take(f.kind())) report.finding(f);
  }
  // Told whether anything was found, not whether anything was printed: the tally may have held
  // back findings.
  report.definitionDone(!found.empty());

  Summary summary;
  summary.table = &settings.table;
  summary.max = options.max;
  summary.recordLength = recordLength;
  summary.definitionStops = static_cast<bool>(loaded);
  // Compares addresses, not texts: a message is identified by its one object in msg.
  outcome.definitionUnreadable = loaded.message == &msg::kDefinitionReadFailed;
  // Declared outside the branches because the summary keeps pointers to its items, which are read
  // when the summary is reported at the end.
  std::unique_ptr<InputCheck> input;
  if (subject.input == nullptr || loaded) {
    report.noInput(static_cast<bool>(loaded));
    outcome.tavrensoStatus = loaded ? 1 : 0;
  } else if (subject.outputRefused) {
    // tavrenso stops at the output's name, before it reads a line: it converts nothing.
    static const std::array<ItemSummary, kMaxItems> kNothingRead{};
    if (options.show > 0) {
      report.beginRecords(options.show);
      report.recordsDone(0);
    }
    report.beginInput(subject.inputName, settings);
    CheckFinding refused;
    // Goes through the tally like any other finding, so it is counted in the summary too.
    refused.details = Error{subject.outputRefused};
    if (tally.take(refused.kind())) report.finding(refused);
    report.inputDone(true);
    summary.inputChecked = true;
    // A pointer is kept, hence the static array: it outlives this branch. Every layout shares the
    // same zero counts, as no line was read for any of them.
    summary.items = &kNothingRead;
    for (LayoutSummary& layout : layouts) layout.items = &kNothingRead;
    summary.stops = true;
    outcome.tavrensoStatus = 1;
  } else {
    input = std::make_unique<InputCheck>(settings, *subject.input, report, tally, options.show);
    if (options.show > 0) {
      report.beginRecords(options.show);
      report.hold();
    }
    report.beginInput(subject.inputName, settings);
    CheckedEnd end;
    if (!checkInParallel(settings, *subject.input, *input, report, options.max, options.plan, end)) {
      // The conversion runs on a thread of its own, the check on this one, the relay between:
      // so checking takes little longer than converting, where one thread for both took far
      // longer (bench/README.md).
      TextWriter output;  // what tavrenso would write, counted and dropped
      output.openCounting(TextWriter::kDefaultBufferSize);
      Relay relay(output);
      ConversionSink sink{output, relay};
      Conversion conversion{settings, *subject.input, sink};
      // Must come before skipHeader, so that a header line is decoded like the records after it.
      if (settings.longOptions.fromUtf8) subject.input->decodeUtf8(settings.longOptions.replacement);
      skipHeader(conversion, &relay);  // the converter's thread does not run yet: the relay is this thread's
      std::thread converter([&] {
        convertRecords(conversion, &relay);
        end.lineNumber = sink.lineNumber;
        end.position = output.position();
        relay.close();  // after these, which the lock hands over with the last block
      });
      relay.deliver(*input);
      // The thread uses output, relay, sink and conversion by reference, and they end with this
      // block. Destroying a thread that was not joined would also end the program.
      converter.join();
    }
    // Needs the line and output position where the conversion ended, which either path leaves in
    // end. The results read below are taken only after it.
    input->finish(*subject.input, end.lineNumber, end.position);
    report.inputDone(input->anyFinding());
    summary.inputChecked = true;
    summary.items = &input->items();
    for (std::size_t l = 0; l < layouts.size(); ++l) {
      layouts[l].items = &input->items(static_cast<int>(l));
      layouts[l].lines = input->layoutLines(static_cast<int>(l));
    }
    summary.noLayoutLines = input->noLayoutLines();
    summary.computed = input->computedCounts();
    summary.stops = input->stops();
    summary.stopLine = input->stopLine();
    summary.records = outcome.records = input->records();
    summary.outputBytes = outcome.outputBytes = input->outputBytes();
    outcome.tavrensoStatus = input->stops() ? 1 : 0;
    outcome.inputUnreadable = input->readFailed();
  }
  summary.layouts = std::move(layouts);
  // Taken after the last finding, since the status below is judged from these counts.
  summary.counts = tally.counts();
  // Unreadable files are tested first: a definition that cannot be read also makes loaded true,
  // and would otherwise count as kStatusChanges. A definition that reads well but has an error
  // gives kStatusChanges, as does an input at which tavrenso stops.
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
  // Chosen per handle, because the report may go to a file while errors still go to the console.
  streams.err.setMessageForm(reportEncodingFor(standardErrorHandle()));
}

// Takes the words by value, as takeLongOptions removes the long options from them.
int runCheck(CheckStreams& streams, std::vector<std::string> words, const char* version) {
  const ReportForm& form = streams.form;
  const ReportForm errorForm{streams.err.messageForm(), form.japanese};  // each stream in its own form
  CheckOptions options = takeLongOptions(words);
  options.plan = parallelPlan(0, 0);  // as tavrenso's: TAVRENSO_THREADS and TAVRENSO_CHUNK_BYTES, else automatic
  // With --json, a run that cannot start says why on standard output too: one object, in English.
  const auto cannotRun = [&](const char* kind, const Text& message, const char* file) {
    const std::string name = file != nullptr ? nameText(file) : std::string();
    writeText(streams.err, errorForm, message, {name});
    if (options.json) {
      std::string english = fill(message, false, {name});
      if (!english.empty() && english.back() == '\n') english.pop_back();
      writeJsonError(streams.out, kind, english, file, kStatusCannot);
    }
    return kStatusCannot;
  };
  const auto usageError = [&](const Text* message, const std::string& word) {
    if (message != nullptr) writeText(streams.err, errorForm, *message, {word});
    writeText(streams.err, errorForm, txt::kUsage, {version});
    if (options.json) {
      // A bare usage error says no more than the usage's own line.
      const std::string piece = message != nullptr ? nameText(word.c_str()) : std::string(version);
      std::string english = fill(message != nullptr ? *message : txt::kUsage, false, {piece});
      // The English usage must contain "Usage:", and the text cut on the next line must contain a
      // newline: substr and erase throw std::out_of_range when find returns npos. Of a message of
      // several lines, only the first goes into the JSON.
      if (message == nullptr) english = english.substr(english.find("Usage:"));
      english.erase(english.find('\n'));
      writeJsonError(streams.out, "usage", english, nullptr, kStatusCannot);
    }
    return kStatusCannot;
  };
  RunFiles files;  // as tavrenso opens them, the output only foretold: the check never creates it
  // A lambda called at once, so that each early return still reaches the closing of files and
  // streams below. Option errors come before --help and --version, so --help beside an unknown
  // option is a usage error.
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
    const Finding opened = openRunFiles(line, files, OutputUse::Predict);
    if (opened.message == &msg::kDefinitionNotFound || !files.definition.isOpen()) {
      const char* name = opened.message == &msg::kDefinitionNotFound ? opened.name : line.definition->c_str();
      return cannotRun("definition-not-opened", txt::kDefinitionNotOpened, name);
    }
    // Only an input that was named must open. With none named, subject.input stays null and the
    // definition alone is checked.
    if (line.input != nullptr && !files.input.isOpen()) {
      return cannotRun("input-not-opened", txt::kInputNotOpened, line.input->c_str());
    }
    CheckSubject subject;
    subject.settings = line.options;
    // After the line above, which would otherwise overwrite the long options with those of the
    // command line.
    subject.settings.longOptions = options.settings;
    subject.definition = &files.definition;
    subject.definitionName = files.definition.name();
    if (files.input.isOpen()) {
      subject.input = &files.input;
      subject.inputName = files.input.name();
    }
    // These refusals do not stop the check: tavrenso would fail on them, so checkConversion
    // reports the refusal as a finding and foretells status 1.
    const bool refusesOutput = opened.message == &msg::kOutputIsInput || opened.message == &msg::kOutputIsDefinition ||
                               opened.message == &msg::kOutputNotFound;
    if (refusesOutput) subject.outputRefused = opened;
    std::unique_ptr<Report> report;
    if (options.json) {
      report = std::make_unique<JsonReport>(streams.out, form);
    } else {
      report = std::make_unique<TextReport>(streams.out, form);
    }
    const CheckOutcome outcome = checkConversion(subject, *report, options);
    // Sends the report out before the error lines that follow, so they come after it where both
    // streams share a console.
    streams.out.flush();
    if (outcome.definitionUnreadable) {
      writeText(streams.err, errorForm, txt::kDefinitionUnreadable, {nameText(line.definition->c_str())});
    }
    if (outcome.inputUnreadable) writeText(streams.err, errorForm, txt::kInputUnreadable, {nameText(line.input->c_str())});
    return outcome.status;
  }();
  files.definition.close();
  files.input.close();
  streams.out.close();
  streams.err.flush();
  return status;
}

}  // namespace tavrenso::check
