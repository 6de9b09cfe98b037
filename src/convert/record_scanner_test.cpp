// The record scanner in process: the same records whatever the size of the reader's blocks,
// since the scanner copies runs of ordinary bytes straight out of each block.

#include "convert/record_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/console.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

struct Converted {
  int status;
  std::string output, errors;
};

Converted convert(const std::string& items, const std::string& input, std::size_t blockSize, bool quotes) {
  tavrenso::Run run;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    run.table.entries[static_cast<std::size_t>(run.table.count++)] = {static_cast<unsigned char>(items[i]), items[i + 1] - '0'};
  }
  run.options.quoteMode = quotes ? 'Y' : 'N';
  Converted c{};
  run.inputFile.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  run.outputFile.openMemory(&c.output, 5);
  run.standardError.openMemory(&c.errors, 0);
  run.standardOutput.openMemory(&c.errors, 0);
  try {
    c.status = convertRecords(run);
  } catch (const RunEnded& ended) {
    c.status = ended.status;
  }
  return c;
}

struct ScanCase {
  const char* name;
  const char* items;  // type letter and one-digit width, per item
  bool quotes;
  std::string input, output;
};
const ScanCase kScanCases[] = {
    {"plain fields and a blank item", "M2M2M2", false, "a,b\r\nc,d,e\n", "a b   \r\nc d e \r\n"},
    {"quoted delimiter and doubled quote", "M5M2", true, "\"a,\"\"b\",c\n", "a,\"b c \r\n"},
    {"a quote after text opens a quoted run", "M5M2", true, "ab\"c,d\",e\n", "abc,de \r\n"},
    {"the last line is completed", "M3M1", true, "a,b\n\"c,d", "a  b\r\nc,d \r\n"},
    {"Ctrl-Z ends the data", "M1", false, "a\nb\x1a" "c\n", "a\r\nb\r\n"},
    {"empty lines are records", "9290", false, "\n\n", "00\r\n00\r\n"},
};

TEST(RecordScanner, GivesTheSameRecordsAtEveryBlockSize) {
  for (const ScanCase& c : kScanCases) {
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Converted got = convert(c.items, c.input, size, c.quotes);
      EXPECT_EQ(0, got.status) << c.name << ", block " << size;
      EXPECT_EQ(hex(c.output), hex(got.output)) << c.name << ", block " << size;
    }
  }
}

TEST(RecordScanner, TellsTheTwoLengthErrorsApartAtEveryBlockSize) {
  const std::string full(1024, 'x');
  for (const std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{512}, std::size_t{4096}}) {
    EXPECT_EQ(formatted(msg::kFieldTooLongAtEnd, {1, 1, 1024}), convert("M1", full + "x\n", size, false).errors);
    EXPECT_EQ(formatted(msg::kFieldTooLong, {1, 1, 1024}), convert("M1", full + "xx\n", size, false).errors);
    EXPECT_EQ(formatted(msg::kFieldTooLong, {1, 1, 1024}), convert("M1", "\"" + full + "\"\"\"\n", size, true).errors);
    EXPECT_EQ(0, convert("M1", full + "\n", size, false).status);
  }
}

}  // namespace
}  // namespace tavrenso
