// The item definition table: the reading of one item line, and the load with its limits.

#include "setup/item_table.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/console.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

struct LineCase {
  const char* line;
  unsigned char type;
  std::int32_t width;
};
const LineCase kLineCases[] = {
    {"M,10\n", 'M', 10},
    {"m,4", 'm', 4},  // upper-cased later, with the type test
    {"M ,10\n", 'M', 0},
    {"M,  10\n", 'M', 10},
    {"M,\t+7\n", 'M', 7},
    {"X,8abc\n", 'X', 8},
    {"Z", 'Z', 0},
    {"Z,\n", 'Z', 0},
    {"Z,abc\n", 'Z', 0},
    {"Z,-3\n", 'Z', -3},
    {"Z,- 3\n", 'Z', 0},
    {"9,010\n", '9', 10},
    {"9,0x10\n", '9', 0},
    {"9,2147483647", '9', 2147483647},
    {"9,2147483648", '9', -2147483647 - 1},
    {"9,-2147483648", '9', -2147483647 - 1},
    {"9,4294967306", '9', 10},                 // 2^32 + 10
    {"9,18446744073709551616", '9', 0},        // 2^64 wraps to 0
    {"9,18446744073709551626", '9', 10},       // 2^64 + 10
    {"9,-4294967295", '9', 1},
    {"\n", '\n', 0},
    {" M,5\n", ' ', 0},
    {"\x82\x6c,5\n", 0x82, 0},  // full-width Ｍ: its second byte is no comma
    {"", 'X', 0},               // a NUL first byte: nothing is stored
};

TEST(ItemTable, ReadsEachItemLine) {
  for (const LineCase& c : kLineCases) {
    const ItemDef item = parseItemLine(reinterpret_cast<const unsigned char*>(c.line));
    EXPECT_EQ(c.type, item.type) << c.line;
    EXPECT_EQ(c.width, item.width) << c.line;
  }
}

// Loads a table from memory; returns the exit status, or -1 when the load succeeded.
int load(tavrenso::Run& run, const std::string& definitions, std::string& errors) {
  run.definitionFile.openMemory(reinterpret_cast<const unsigned char*>(definitions.data()), definitions.size(), 7);
  run.standardError.openMemory(&errors, 0);
  try {
    loadItemTable(run);
  } catch (const RunEnded& ended) {
    return ended.status;
  }
  return -1;
}

std::string repeat(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

TEST(ItemTable, LoadsUpTo256ItemsAndUpperCasesTypes) {
  tavrenso::Run run;
  std::string errors;
  EXPECT_EQ(-1, load(run, "#c\r\nm,4\r\n" + repeat("# x\nz,1\n", 255) + "#\n", errors));
  EXPECT_EQ(256, run.table.count);
  EXPECT_EQ('M', run.table.entries[0].type);
  EXPECT_EQ(4, run.table.entries[0].width);
  EXPECT_EQ('Z', run.table.entries[255].type);
  EXPECT_EQ("", errors);
}

TEST(ItemTable, RefusesA257thItemLineWhateverItHolds) {
  tavrenso::Run run;
  std::string errors;
  EXPECT_EQ(1, load(run, repeat("?,1\n", 256) + "\n", errors));
  EXPECT_EQ(formatted(msg::kTooManyItems.sjis, {256}), errors);
}

TEST(ItemTable, ReportsTheFirstBadTypeInTableOrder) {
  tavrenso::Run run;
  std::string errors;
  EXPECT_EQ(1, load(run, "M,1\nX,2\n\n?,3\n", errors));  // the empty line is item 3
  EXPECT_EQ(formatted(msg::kBadItemType.sjis, {3}), errors);
}

TEST(ItemTable, EndsAtCtrlZAndReadsCrOnlyLinesAsOne) {
  tavrenso::Run run;
  std::string errors;
  EXPECT_EQ(-1, load(run, "M,3\rX,9\r\x1aN,2\n", errors));
  EXPECT_EQ(1, run.table.count);
  EXPECT_EQ(3, run.table.entries[0].width);  // "M,3X,9": the digits stop at the X
}

TEST(ItemTable, TakesALongLineInPiecesOf1024Bytes) {
  tavrenso::Run run;
  std::string errors;
  EXPECT_EQ(1, load(run, "M,5" + std::string(1021, ' ') + "\n", errors));  // the LF alone is item 2
  EXPECT_EQ(2, run.table.count);
  EXPECT_EQ(formatted(msg::kBadItemType.sjis, {2}), errors);
}

}  // namespace
}  // namespace tavrenso
