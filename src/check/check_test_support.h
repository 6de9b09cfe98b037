// For the tests and the fuzz target: one table and one input converted by tavrenso and
// checked by the check, in process, and whether the check's prediction holds.

#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/check_tool.h"
#include "check/report.h"
#include "convert/item_writers.h"
#include "convert/record_scanner.h"
#include "convert/width_tables.h"
#include "setup/item_table.h"
#include "setup/item_types.h"

namespace tavrenso::check {

// A report that keeps what the checks below look at, and writes nothing.
class KeptReport final : public Report {
 public:
  explicit KeptReport(TextWriter& unused) : Report(unused, {}) {}
  void layout(const char*, const std::vector<LayoutRow>&, std::int64_t, int) override {}
  void beginDefinition() override {}
  void definitionDone(bool) override {}
  void noInput(bool) override {}
  void beginRecords(std::uint64_t) override {}
  void record(const ShownRecord& record) override { records.push_back(record); }
  void recordsDone(std::uint64_t) override {}
  void beginInput(const char*, const Settings&) override {}
  void finding(const CheckFinding& finding) override {
    findings.push_back(finding);
    if (finding.is<Utf8>()) readsAsUtf8 = true;
    if (finding.is<Cut>() || finding.is<CutSplit>() || finding.is<NumberCut>()) {
      cuts.insert({finding.line, finding.item});
    }
  }
  void inputDone(bool) override {}
  void summary(const Summary&) override {}

  std::vector<ShownRecord> records;
  std::vector<CheckFinding> findings;
  std::set<std::pair<std::int32_t, std::int32_t>> cuts;  // line, item
  bool readsAsUtf8 = false;  // the input does: cuts of its bytes beyond ASCII are left out

 private:
  MessageForm encoding() const override { return MessageForm::Utf8; }
};

// Every field the scanner hands to a writer, for the rule that a cut is reported exactly
// where an item is shorter than its field's text.
class FieldLog final : public ConversionObserver {
 public:
  struct Field {
    std::int32_t line;
    int index;
    std::string bytes;
    int layout;  // -1: a definition without layouts
  };
  void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) override {
    fields.push_back({line, index, std::string(reinterpret_cast<const char*>(text), length), layout_});
  }
  void recordEnd(std::int32_t, int, bool, bool) override {}
  void error(const Finding&) override {}
  void layout(std::int32_t, int index) override { layout_ = index; }
  std::vector<Field> fields;

 private:
  int layout_ = -1;
};

class DroppedNotices final : public NoticeSink {
 public:
  void notice(std::int32_t, std::int32_t) override {}
};

// The length of the text an item's writer writes for a field, before any cut.
inline std::size_t writtenTextLength(const ItemDef& def, const std::string& field) {
  const auto* text = reinterpret_cast<const unsigned char*>(field.data());
  std::size_t length = field.find('\0');
  if (length == std::string::npos) length = field.size();
  std::vector<unsigned char> converted(2 * length + 1);
  switch (itemTypeOf(def.type)->conversion) {
    case WidthConversion::ToFullWidth: return toFullWidth(text, length, converted.data());
    case WidthConversion::ToHalfWidth: return toHalfWidthKatakana(text, length, converted.data());
    case WidthConversion::None: break;
  }
  return length;
}

// The records of an output whose records end in CR LF or LF (none: 0).
inline std::uint64_t recordsIn(const std::string& output, const Settings& settings) {
  const char* end = settings.longOptions.recordEnd == RecordEnd::CrLf ? "\r\n" : "\n";
  if (settings.longOptions.recordEnd == RecordEnd::None) return 0;
  std::uint64_t records = 0;
  for (std::size_t at = 0; (at = output.find(end, at)) != std::string::npos; at += std::strlen(end)) ++records;
  return records;
}

// A computed item is written from its value: no field of its is cut.
inline bool isComputed(const Layout& layout, int index) {
  for (const ComputedItem& c : layout.computed) {
    if (c.item == index) return true;
  }
  return false;
}

// The check's whole report, text or JSON, run in memory on the plan's threads, and its outcome:
// what a run on threads must give byte for byte as on one.
struct ReportInMemory {
  std::string report;
  CheckOutcome outcome;
};

inline ReportInMemory reportInMemory(const Settings& options, const std::string& definition, const std::string& input,
                                     std::size_t blockSize, CheckOptions checkOptions, const ParallelPlan& plan,
                                     bool japanese = false, bool failsAtEnd = false) {
  CheckSubject subject;
  subject.settings = options;
  TextReader checkedDefinition;
  checkedDefinition.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
  subject.definition = &checkedDefinition;
  subject.definitionName = "def.txt";
  TextReader checkedInput;
  checkedInput.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize, failsAtEnd);
  subject.input = &checkedInput;
  subject.inputName = "in.csv";
  ReportInMemory checked;
  TextWriter out;
  out.openMemory(&checked.report, 4096);
  const ReportForm form{MessageForm::Utf8, japanese};
  std::unique_ptr<Report> report;
  if (checkOptions.json) {
    report = std::make_unique<JsonReport>(out, form);
  } else {
    report = std::make_unique<TextReport>(out, form);
  }
  checkOptions.plan = plan;
  checked.outcome = checkConversion(subject, *report, checkOptions);
  out.close();
  return checked;
}

inline bool sameReport(const ReportInMemory& a, const ReportInMemory& b) {
  return a.report == b.report && a.outcome.status == b.outcome.status &&
         a.outcome.tavrensoStatus == b.outcome.tavrensoStatus && a.outcome.records == b.outcome.records &&
         a.outcome.outputBytes == b.outcome.outputBytes && a.outcome.inputUnreadable == b.outcome.inputUnreadable &&
         a.outcome.definitionUnreadable == b.outcome.definitionUnreadable;
}

// The check run on a definition and an input in memory, as tavrenso-check runs it but writing
// nothing: the report keeps what it found, outcome is the check's verdict.
struct CheckedInMemory {
  TextWriter unused;
  KeptReport report{unused};
  CheckOutcome outcome;

  CheckedInMemory(const Settings& options, const std::string& definition, const std::string& input,
                  std::size_t blockSize, const CheckOptions& checkOptions) {
    unused.openCounting(0);
    CheckSubject subject;
    subject.settings = options;
    TextReader checkedDefinition;
    checkedDefinition.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
    subject.definition = &checkedDefinition;
    TextReader checkedInput;
    checkedInput.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
    subject.input = &checkedInput;
    outcome = checkConversion(subject, report, checkOptions);
  }
  CheckedInMemory(const CheckedInMemory&) = delete;
  CheckedInMemory& operator=(const CheckedInMemory&) = delete;
};

struct Agreement {
  bool holds = true;
  std::string broken;  // the first rule broken
  int tavrensoStatus = 0;
  std::uint64_t records = 0;
  std::uint64_t outputBytes = 0;
  int checkStatus = 0;
};

// Converts input by the definition as tavrenso does (the output in memory), checks it as the
// check does, and compares: the status verdict, the records and the output size, and a cut
// reported for exactly the fields whose text is longer than their item.
inline Agreement compareWithConversion(const Settings& options, const std::string& definition,
                                       const std::string& input, std::size_t blockSize) {
  Agreement a;
  const auto* definitionBytes = reinterpret_cast<const unsigned char*>(definition.data());
  const auto* inputBytes = reinterpret_cast<const unsigned char*>(input.data());

  Settings settings = options;
  TextReader definitions;
  definitions.openMemory(definitionBytes, definition.size(), 512);
  const Finding loaded = loadDefinition(definitions, settings.table, settings.layouts);
  std::string output;
  if (loaded) {
    a.tavrensoStatus = 1;
  } else {
    TextReader reader;
    reader.openMemory(inputBytes, input.size(), blockSize);
    if (settings.longOptions.fromUtf8) reader.decodeUtf8(settings.longOptions.replacement);
    TextWriter writer;
    writer.openMemory(&output, 512);
    DroppedNotices notices;
    ConversionSink sink{writer, notices};
    Conversion conversion{settings, reader, sink};
    skipHeader(conversion);
    a.tavrensoStatus = convertRecords(conversion) ? 1 : 0;
    writer.close();
  }
  a.outputBytes = output.size();
  a.records = recordsIn(output, settings);

  CheckOptions checkOptions;
  checkOptions.max = 0;
  const CheckedInMemory checked(options, definition, input, blockSize, checkOptions);
  const KeptReport& report = checked.report;
  const CheckOutcome& predicted = checked.outcome;
  a.checkStatus = predicted.status;

  const auto breaks = [&](bool holds, const char* rule) {
    if (!holds && a.holds) {
      a.holds = false;
      a.broken = rule;
    }
  };
  breaks(predicted.tavrensoStatus == a.tavrensoStatus, "the check predicts tavrenso's status");
  breaks(settings.longOptions.recordEnd == RecordEnd::None || predicted.records == a.records,
         "the check predicts the records written");
  breaks(predicted.outputBytes == a.outputBytes, "the check predicts the output size");
  breaks(a.tavrensoStatus == 0 || predicted.status == kStatusChanges, "a conversion that fails is status 1");
  if (loaded) return a;

  FieldLog log;
  TextReader again;
  again.openMemory(inputBytes, input.size(), blockSize);
  if (settings.longOptions.fromUtf8) again.decodeUtf8(settings.longOptions.replacement);
  TextWriter dropped;
  dropped.openCounting(512);
  DroppedNotices notices;
  ConversionSink sink{dropped, notices};
  Conversion conversion{settings, again, sink};
  skipHeader(conversion, &log);
  convertRecords(conversion, &log);
  for (const FieldLog::Field& field : log.fields) {
    const bool layouts = !settings.layouts.list.empty();
    const ItemTable& table = layouts ? settings.layouts.list[static_cast<std::size_t>(field.layout)].table : settings.table;
    if (field.index >= table.count) continue;  // an empty table: only tavrenso's error
    if (layouts && isComputed(settings.layouts.list[static_cast<std::size_t>(field.layout)], field.index)) continue;
    if (report.readsAsUtf8 && std::any_of(field.bytes.begin(), field.bytes.end(), [](char b) { return (b & 0x80) != 0; })) {
      continue;  // bytes of UTF-8 read as Shift-JIS
    }
    const ItemDef& def = table.entries[static_cast<std::size_t>(field.index)];
    const std::size_t width = def.width < 0 ? 0 : static_cast<std::size_t>(def.width);
    const bool cut = writtenTextLength(def, field.bytes) > width;
    breaks(cut == (report.cuts.count({field.line, field.index + 1}) > 0),
           "a cut is reported exactly where an item is shorter than its field's text");
  }
  return a;
}

// The first records that --show prints, as bytes, next to the output's first bytes.
inline bool shownRecordsMatch(const Settings& options, const std::string& definition, const std::string& input,
                              std::uint64_t show, std::string& shown, std::string& written) {
  Settings settings = options;
  TextReader definitions;
  definitions.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
  if (loadDefinition(definitions, settings.table, settings.layouts)) return true;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), 4096);
  if (settings.longOptions.fromUtf8) reader.decodeUtf8(settings.longOptions.replacement);
  TextWriter writer;
  writer.openMemory(&written, 512);
  DroppedNotices notices;
  ConversionSink sink{writer, notices};
  Conversion conversion{settings, reader, sink};
  skipHeader(conversion);
  convertRecords(conversion);
  writer.close();

  CheckOptions checkOptions;
  checkOptions.show = show;
  const CheckedInMemory checked(options, definition, input, 4096, checkOptions);
  for (const ShownRecord& record : checked.report.records) {
    for (const ShownItem& item : record.items) shown += item.bytes;
    static constexpr const char* kEnds[] = {"\r\n", "\n", ""};
    shown += kEnds[static_cast<int>(options.longOptions.recordEnd)];
  }
  // As many as asked for, or every record tavrenso writes: a prefix alone would hold for none.
  const std::uint64_t expected = std::min<std::uint64_t>(show, checked.outcome.records);
  return checked.report.records.size() == expected && written.compare(0, shown.size(), shown) == 0;
}

}  // namespace tavrenso::check
