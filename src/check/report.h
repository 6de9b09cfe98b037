// The check's report: the same content as a text for a person (in the terminal's encoding
// and language) or as JSON Lines for a program.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "check/findings.h"
#include "setup/settings.h"
#include "textio/text_stream.h"

namespace tavrenso::check {

// How the text reaches a person: its encoding and its language.
struct ReportForm {
  MessageForm encoding = MessageForm::ShiftJis;
  bool japanese = false;  // Japanese, else English
};

// Writes UTF-8 text in the form, each LF as CR LF: as it stands, in Shift-JIS (a character
// without a code as 〓), or as UTF-16 lines to a Windows console.
void writeInForm(TextWriter& out, MessageForm form, const std::string& utf8);

struct LayoutRow {
  ItemDef def;
  std::int64_t start = 0;  // 1-based; 0 for an item that takes no byte
  std::int64_t end = 0;
  std::int32_t line = 0;   // the definition line it came from
  std::string computes;    // a computed item's "=count NAME" or "=sum NAME.K"; empty for the rest
};

// The bytes after each record: their name in the layout ("CR LF", "LF"; empty for none) and
// how many they are.
struct LineEnd {
  const char* name = "CR LF";
  std::int64_t length = 2;
};

struct ShownItem {
  ItemDef def;
  std::string bytes;  // as tavrenso writes them
  bool tooWide = false;
};

struct ShownRecord {
  std::uint64_t number = 0;
  std::int32_t line = 0;
  int layout = -1;  // of a definition of layouts
  std::vector<ShownItem> items;
};

struct ItemSummary {
  std::uint64_t fields = 0;
  std::uint64_t longest = 0;  // bytes of the longest field as read
  std::uint64_t holds = 0;    // the width that holds every field as its item writes it
  std::uint64_t blank = 0;    // lines that did not reach the item
  std::uint64_t cuts = 0;
};

// One layout of a definition of several.
struct LayoutSummary {
  const ItemTable* table = nullptr;
  const std::array<ItemSummary, kMaxItems>* items = nullptr;  // with the input checked
  std::uint64_t lines = 0;                                     // the lines it took
  std::int64_t recordLength = 0;
};

// The computed items' values against their fields.
struct ComputedCounts {
  std::uint64_t asGiven = 0;     // the field held the same number
  std::uint64_t filled = 0;      // the field was empty: the value is written
  std::uint64_t notAsGiven = 0;  // tavrenso stops there
};

struct Summary {
  const ItemTable* table = nullptr;
  const std::array<ItemSummary, kMaxItems>* items = nullptr;
  std::vector<LayoutSummary> layouts;  // of a definition of several layouts: each, in its order
  std::uint64_t noLayoutLines = 0;
  ComputedCounts computed;
  std::array<std::uint64_t, kKinds> counts{};
  std::uint64_t max = 0;  // findings listed of each kind; 0: all
  std::int64_t recordLength = 0;
  bool inputChecked = false;
  bool definitionStops = false;
  bool stops = false;             // tavrenso would stop in the input
  std::int32_t stopLine = 0;      // where; 0 when the stop has no line (a read failure)
  std::uint64_t records = 0;      // records tavrenso writes before it stops or ends
  std::uint64_t outputBytes = 0;
  int status = 0;                 // the check's exit status
};

// Shared by both forms: the order of the sections, and findings held back while the first
// records of --show are still being collected (they come first).
class Report {
 public:
  Report(TextWriter& out, ReportForm form) : out_(out), form_(form) {}
  virtual ~Report() = default;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // layout: of a definition of several layouts, the index of the one listed; -1 for the one of a
  // definition without them.
  virtual void layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength,
                      int layout) = 0;
  virtual void beginDefinition() = 0;
  virtual void definitionDone(bool anyFinding) = 0;
  virtual void noInput(bool definitionStops) = 0;
  virtual void beginRecords(std::uint64_t count) = 0;
  virtual void record(const ShownRecord& record) = 0;
  virtual void recordsDone(std::uint64_t shown) = 0;
  virtual void beginInput(const char* inputName, const Settings& settings) = 0;
  virtual void finding(const CheckFinding& finding) = 0;
  virtual void inputDone(bool anyFinding) = 0;
  virtual void summary(const Summary& summary) = 0;

  // From hold() to release(), what the sections write is kept back; records pass.
  void hold() { holding_ = true; }
  void release();
  const ReportForm& form() const { return form_; }

  // Of a definition of several layouts: their names (bytes of the definition), which its
  // items, records and findings then name. Before the first section.
  void setLayoutNames(std::vector<std::string> names) { layoutNames_ = std::move(names); }
  void setLineEnd(LineEnd end) { lineEnd_ = end; }

 protected:
  // Writes UTF-8 text in the report's form, each LF as CR LF.
  void write(const std::string& utf8);
  void writeRecordText(const std::string& utf8);
  virtual MessageForm encoding() const = 0;
  bool hasLayouts() const { return !layoutNames_.empty(); }
  // A layout's name for a person to read; index -1 (none) as "".
  std::string layoutName(int index) const;
  const LineEnd& lineEnd() const { return lineEnd_; }

 private:
  std::vector<std::string> layoutNames_;
  LineEnd lineEnd_;

  TextWriter& out_;
  ReportForm form_;
  bool holding_ = false;
  std::string held_;
};

class TextReport final : public Report {
 public:
  using Report::Report;
  void layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength,
              int layout) override;
  void beginDefinition() override;
  void definitionDone(bool anyFinding) override;
  void noInput(bool definitionStops) override;
  void beginRecords(std::uint64_t count) override;
  void record(const ShownRecord& record) override;
  void recordsDone(std::uint64_t shown) override;
  void beginInput(const char* inputName, const Settings& settings) override;
  void finding(const CheckFinding& finding) override;
  void inputDone(bool anyFinding) override;
  void summary(const Summary& summary) override;

 private:
  MessageForm encoding() const override { return form().encoding; }
  void itemSummary(const ItemTable& table, const std::array<ItemSummary, kMaxItems>& items);
  void layoutSummary(const Summary& summary);
};

class JsonReport final : public Report {
 public:
  using Report::Report;
  void layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength,
              int layout) override;
  void beginDefinition() override {}
  void definitionDone(bool) override {}
  void noInput(bool) override {}
  void beginRecords(std::uint64_t) override {}
  void record(const ShownRecord& record) override;
  void recordsDone(std::uint64_t) override {}
  void beginInput(const char*, const Settings&) override {}
  void finding(const CheckFinding& finding) override;
  void inputDone(bool) override {}
  void summary(const Summary& summary) override;

 private:
  MessageForm encoding() const override { return MessageForm::Utf8; }  // JSON is UTF-8 wherever it goes
  // ,"layout":NAME (null: none) of a definition of several layouts; else nothing.
  std::string layoutKey(int layout) const;
  void layoutSummary(const Summary& summary, std::string& line) const;
};

// The finding's sentence, without where it stands: for the text report in its language,
// for JSON in English.
std::string describe(const CheckFinding& finding, bool japanese);

// Why the check could not run, as the one JSON object its output holds then: the kind
// ("usage", "definition-not-opened", "input-not-opened"), the message, the file it names.
void writeJsonError(TextWriter& out, const char* kind, const std::string& message, const char* file, int status);

}  // namespace tavrenso::check
