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
};

struct ShownItem {
  ItemDef def;
  std::string bytes;  // as tavrenso writes them
  bool tooWide = false;
};

struct ShownRecord {
  std::uint64_t number = 0;
  std::int32_t line = 0;
  std::vector<ShownItem> items;
};

struct ItemSummary {
  std::uint64_t fields = 0;
  std::uint64_t longest = 0;  // bytes of the longest field as read
  std::uint64_t holds = 0;    // the width that holds every field as its item writes it
  std::uint64_t blank = 0;    // lines that did not reach the item
  std::uint64_t cuts = 0;
};

struct Summary {
  const ItemTable* table = nullptr;
  const std::array<ItemSummary, kMaxItems>* items = nullptr;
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

  virtual void layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength) = 0;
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

 protected:
  // Writes UTF-8 text in the report's form, each LF as CR LF.
  void write(const std::string& utf8);
  void writeRecordText(const std::string& utf8);
  virtual MessageForm encoding() const = 0;

 private:

  TextWriter& out_;
  ReportForm form_;
  bool holding_ = false;
  std::string held_;
};

class TextReport final : public Report {
 public:
  using Report::Report;
  void layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength) override;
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
};

class JsonReport final : public Report {
 public:
  using Report::Report;
  void layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength) override;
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
};

// The finding's sentence, without where it stands: for the text report in its language,
// for JSON in English.
std::string describe(const CheckFinding& finding, bool japanese);

// Why the check could not run, as the one JSON object its output holds then: the kind
// ("usage", "definition-not-opened", "input-not-opened"), the message, the file it names.
void writeJsonError(TextWriter& out, const char* kind, const std::string& message, const char* file, int status);

}  // namespace tavrenso::check
