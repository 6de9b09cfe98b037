// The reverse conversion in process: records read whole whatever the reader's block size, the
// record checks with their numbers and offsets, and the lines written before a stop.

#include "back/reverse_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

struct Reversed {
  bool failed;
  std::string output, notices, errors;
};

Reversed reverse(const std::vector<ItemDef>& items, const std::string& input, std::size_t blockSize,
                 bool lineFeedOnly = false, std::size_t outputBuffer = 7) {
  Settings settings;
  for (const ItemDef& item : items) settings.table.entries[static_cast<std::size_t>(settings.table.count++)] = item;
  Reversed r{};
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  reader.keepEveryByte();
  TextWriter output, notices, errors;
  output.openMemory(&r.output, outputBuffer);
  notices.openMemory(&r.notices, 0);
  errors.openMemory(&r.errors, 0);
  LineMaker lines(settings, {});
  ReverseConversion conversion{reader, lines, lineFeedOnly, output, notices};
  const Finding failed = reverseRecords(conversion);
  if (failed) writeFinding(errors, failed);
  r.failed = static_cast<bool>(failed);
  output.close();
  return r;
}

std::string message(const Message& m, std::initializer_list<FormatArg> args) { return formatted(m.sjis, args); }

struct ReverseCase {
  const char* name;
  std::vector<ItemDef> items;
  bool lineFeedOnly;
  std::string input, output;
  std::string notices = "";
  std::string errors = "";
};
const std::vector<ItemDef> kM2M2 = {{'M', 2}, {'M', 2}};
const ReverseCase kReverseCases[] = {
    {"records to lines", kM2M2, false, "a b \r\ncdef\r\n", "a,b\r\ncd,ef\r\n"},
    {"no input, no lines", kM2M2, false, "", ""},
    {"CR, LF and Ctrl-Z are record bytes like any other", {{'M', 1}}, false, "\x1a\r\n\r\r\n", "", "",
     message(msg::kLineBreakInItem, {1, 1})},
    {"a table without items gives empty lines", {}, false, "\r\n\r\n", "\r\n\r\n"},
    {"--lf records", kM2M2, true, "a b \ncdef\n", "a,b\r\ncd,ef\r\n"},
    {"the second record lacks its CR LF", kM2M2, false, "a b \r\ncdefgh\r\n", "a,b\r\n", "",
     message(msg::kRecordEndNotCrLf, {2, 6})},
    {"a record of the wrong length fails at once", kM2M2, false, "ab\r\ncd\r\n", "", "",
     message(msg::kRecordEndNotCrLf, {1, 0})},
    {"LF alone without --lf", {{'M', 3}}, false, "ab \nc", "", "", message(msg::kRecordEndNotCrLf, {1, 0})},
    {"--lf: a record that does not end in LF", {{'M', 4}}, true, "abcde", "", "",
     message(msg::kRecordEndNotLf, {1, 0})},
    {"--lf: the CR of a CR LF is an item byte", {{'M', 3}}, true, "ab\r\n", "", "",
     message(msg::kLineBreakInItem, {1, 1})},
    {"the input ends inside a record", kM2M2, false, "a b \r\ncd", "a,b\r\n", "",
     message(msg::kRecordCutShort, {2, 6})},
    {"the input ends one byte short", kM2M2, false, "a b \r", "", "", message(msg::kRecordCutShort, {1, 0})},
    {"a trailing Ctrl-Z is a short record", kM2M2, false, "a b \r\n\x1a", "a,b\r\n", "",
     message(msg::kRecordCutShort, {2, 6})},
    {"a bad byte stops before its record", kM2M2, false, "a b \r\nc,d \r\ne f \r\n", "a,b\r\n", "",
     message(msg::kDelimiterInItem, {2, 1})},
    {"notices name record and item", {{'9', 2}, {'M', 1}}, false, "  a\r\n01b\r\n  c\r\n", ",a\r\n1,b\r\n,c\r\n",
     message(msg::kBlankNumberNotice, {1, 1}) + message(msg::kBlankNumberNotice, {3, 1})},
};

TEST(ReverseRecords, SameResultAtEveryBlockSize) {
  for (const ReverseCase& c : kReverseCases) {
    SCOPED_TRACE(c.name);
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Reversed r = reverse(c.items, c.input, size, c.lineFeedOnly, size % 3 == 0 ? 0 : size);
      EXPECT_EQ(hex(c.output), hex(r.output)) << "block " << size;
      EXPECT_EQ(hex(c.notices), hex(r.notices)) << "block " << size;
      EXPECT_EQ(hex(c.errors), hex(r.errors)) << "block " << size;
      EXPECT_EQ(!c.errors.empty(), r.failed);
    }
  }
}

TEST(ReverseRecords, RecordsLongerThanABlockComeWhole) {
  const std::string item(5000, 'x');
  std::string input;
  for (int i = 0; i < 3; ++i) input += item + std::string(3, ' ') + "\r\n";
  const Reversed r = reverse({{'M', 5003}}, input, 4096);
  std::string expected;
  for (int i = 0; i < 3; ++i) expected += item + "\r\n";
  EXPECT_EQ(expected, r.output);
  EXPECT_FALSE(r.failed);
}

TEST(Finding, NumbersPastThirtyTwoBits) {
  std::string sink;
  TextWriter out;
  out.openMemory(&sink, 0);
  writeFinding(out, {&msg::kRecordEndNotCrLf, 3'000'000'000, 0, 9'000'000'000});
  EXPECT_EQ(message(msg::kRecordEndNotCrLf, {std::int64_t{3'000'000'000}, std::int64_t{9'000'000'000}}), sink);
  EXPECT_NE(std::string::npos, sink.find("3000000000"));
  EXPECT_NE(std::string::npos, sink.find("9000000000"));
}

}  // namespace
}  // namespace tavrenso
