// The item definition table: the reading of one item line (what loads and what a person reads
// there), and the load with its limits.

#include "setup/item_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

// How a line's width is written, as far as a width 0 needs telling.
enum class Form { NoComma, BlankBeforeComma, NoNumber, Number };

struct LineCase {
  const char* line;
  unsigned char type;  // as loaded, before the type test upper-cases it
  std::int32_t width;
  Form form;
  const char* number = "";  // the number written, its sign and no leading zeros
  bool asWritten = true;
  const char* ignored = "";
};
const LineCase kLineCases[] = {
    {"M,10\n", 'M', 10, Form::Number, "10"},
    {"m,4", 'm', 4, Form::Number, "4"},  // upper-cased later, with the type test
    {"M ,10\n", 'M', 0, Form::BlankBeforeComma},
    {"M\t ,3", 'M', 0, Form::BlankBeforeComma},
    {"M,  10\n", 'M', 10, Form::Number, "10"},
    {"M,\t+7\n", 'M', 7, Form::Number, "7"},
    {"M,\t\x0b\x0c\r4\n", 'M', 4, Form::Number, "4"},  // all of C's white space
    {"X,8abc\n", 'X', 8, Form::Number, "8", true, "abc"},
    {"9,10.5\r\n", '9', 10, Form::Number, "10", true, ".5"},
    {"9,10x y\n", '9', 10, Form::Number, "10", true, "x"},  // glued text ends at white space
    {"M,1 0\n", 'M', 1, Form::Number, "1", true, " 0"},     // a digit after blanks reads as more number
    {"M,10 # phone\n", 'M', 10, Form::Number, "10"},        // anything else after blanks is a comment
    {"M,10\t\t5", 'M', 10, Form::Number, "10", true, "\t\t5"},
    {"Z", 'Z', 0, Form::NoComma},
    {"Z,\n", 'Z', 0, Form::NoNumber},
    {"Z,abc\n", 'Z', 0, Form::NoNumber},
    {"Z,-3\n", 'Z', -3, Form::Number, "-3"},
    {"Z,- 3\n", 'Z', 0, Form::NoNumber},
    {"Z,-0\n", 'Z', 0, Form::Number, ""},
    {"9,010\n", '9', 10, Form::Number, "10"},
    {"9,0x10\n", '9', 0, Form::Number, "", true, "x10"},
    {"9,00000000000000000001", '9', 1, Form::Number, "1"},  // leading zeros never wrap
    {"9,2147483647", '9', 2147483647, Form::Number, "2147483647"},
    {"9,2147483648", '9', -2147483647 - 1, Form::Number, "2147483648", false},
    {"9,-2147483648", '9', -2147483647 - 1, Form::Number, "-2147483648"},
    {"9,-2147483649", '9', 2147483647, Form::Number, "-2147483649", false},
    {"9,4294967306", '9', 10, Form::Number, "4294967306", false},                      // 2^32 + 10
    {"9,18446744073709551616", '9', 0, Form::Number, "18446744073709551616", false},   // 2^64 wraps to 0
    {"9,18446744073709551626", '9', 10, Form::Number, "18446744073709551626", false},  // 2^64 + 10
    {"9,-4294967295", '9', 1, Form::Number, "-4294967295", false},
    {"\n", '\n', 0, Form::NoComma},
    {" M,5\n", ' ', 0, Form::NoComma},
    {"\x82\x6c,5\n", 0x82, 0, Form::NoComma},  // full-width Ｍ: its second byte is no comma
    {"", 'X', 0, Form::NoComma},               // a NUL first byte: nothing is stored
    {"M,1\0\x30", 'M', 1, Form::Number, "1"},  // the line ends at a NUL
};

TEST(ItemTable, ReadsEachItemLineAsItIsWritten) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.line);
    const ItemLine read = readItemLine(reinterpret_cast<const unsigned char*>(c.line));
    EXPECT_EQ(c.type, read.item.type);
    EXPECT_EQ(c.width, read.item.width);
    const Form form = read.blankBeforeComma ? Form::BlankBeforeComma
                      : !read.comma         ? Form::NoComma
                      : !read.anyDigit      ? Form::NoNumber
                                            : Form::Number;
    EXPECT_EQ(c.form, form);
    std::string number(read.negative && !read.digits.empty() ? 1 : 0, '-');
    EXPECT_EQ(c.number, number.append(read.digits));
    EXPECT_EQ(c.asWritten, read.asWritten);
    EXPECT_EQ(c.ignored, read.ignored);
  }
}

TEST(ItemTable, ARecordIsItsItemsWidthsAndItsLineEnd) {
  ItemTable table;
  for (const ItemDef item : {ItemDef{'M', 3}, ItemDef{'N', -2147483647 - 1}, ItemDef{'9', 4}, ItemDef{'N', 5}}) {
    table.entries[static_cast<std::size_t>(table.count++)] = item;
  }
  EXPECT_EQ(3 + 4 + 5 + 2, recordLength(table));  // a negative width counts as none, an odd N as its width
  EXPECT_EQ(3 + 4 + 5 + 1, recordLength(table, 1));
  EXPECT_EQ(3 + 4 + 5, recordLength(table, 0));
  table.count = kMaxItems;
  table.entries.fill({'M', 2147483647});
  EXPECT_EQ(256LL * 2147483647 + 2, recordLength(table));  // no overflow
  EXPECT_EQ(2, recordLength(ItemTable{}));
}

struct Loaded {
  ItemTable table;
};

// Loads a table from memory; returns tavrenso's exit status after it, or -1 when the load
// succeeded. What stopped it goes to errors as tavrenso writes it.
int load(Loaded& run, const std::string& definitions, std::string& errors,
         DefinitionListener* listener = nullptr) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definitions.data()), definitions.size(), 7);
  TextWriter standardError;
  standardError.openMemory(&errors, 0);
  const Finding failed = loadItemTable(reader, run.table, listener);
  if (failed) writeFinding(standardError, failed);
  return failed ? 1 : -1;
}

std::string repeat(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

TEST(ItemTable, LoadsUpTo256ItemsAndUpperCasesTypes) {
  Loaded run;
  std::string errors;
  EXPECT_EQ(-1, load(run, "#c\r\nm,4\r\n" + repeat("# x\nz,1\n", 255) + "#\n", errors));
  EXPECT_EQ(256, run.table.count);
  EXPECT_EQ('M', run.table.entries[0].type);
  EXPECT_EQ(4, run.table.entries[0].width);
  EXPECT_EQ('Z', run.table.entries[255].type);
  EXPECT_EQ("", errors);
}

TEST(ItemTable, RefusesA257thItemLineWhateverItHolds) {
  Loaded run;
  std::string errors;
  EXPECT_EQ(1, load(run, repeat("?,1\n", 256) + "\n", errors));
  EXPECT_EQ(formatted(msg::kTooManyItems.sjis, {256}), errors);
}

TEST(ItemTable, ReportsTheFirstBadTypeInTableOrder) {
  Loaded run;
  std::string errors;
  EXPECT_EQ(1, load(run, "M,1\nX,2\n\n?,3\n", errors));  // the empty line is item 3
  EXPECT_EQ(formatted(msg::kBadItemType.sjis, {3}), errors);
}

TEST(ItemTable, EndsAtCtrlZAndReadsCrOnlyLinesAsOne) {
  Loaded run;
  std::string errors;
  EXPECT_EQ(-1, load(run, "M,3\rX,9\r\x1aN,2\n", errors));
  EXPECT_EQ(1, run.table.count);
  EXPECT_EQ(3, run.table.entries[0].width);  // "M,3X,9": the digits stop at the X
}

TEST(ItemTable, TakesALongLineInPiecesOf1024Bytes) {
  Loaded run;
  std::string errors;
  EXPECT_EQ(1, load(run, "M,5" + std::string(1021, ' ') + "\n", errors));  // the LF alone is item 2
  EXPECT_EQ(2, run.table.count);
  EXPECT_EQ(formatted(msg::kBadItemType.sjis, {2}), errors);
}

// The listener hears every line with the file's own line number: a line read in pieces
// keeps its number, comments fill no slot.
TEST(ItemTable, TellsTheListenerEveryLineWithItsNumber) {
  struct Lines final : DefinitionListener {
    std::string log;
    void line(const DefinitionLine& l) override {
      log += std::to_string(l.number) + (l.comment ? "#" : "") + ":" + std::to_string(l.index) + ":" +
             static_cast<char>(l.item.type) + std::to_string(l.item.width) + " ";
    }
  } lines;
  Loaded run;
  std::string errors;
  // Line 3 is 1026 bytes: "9," and 1022 ones (wrapping to -954437177), then "1\n".
  EXPECT_EQ(1, load(run, "#c\nM,3\n9," + std::string(1023, '1') + "\nz,-2", errors, &lines));
  EXPECT_EQ("1#:-1:X0 2:0:M3 3:1:9-954437177 3:2:10 4:3:z-2 ", lines.log);
  EXPECT_EQ(formatted(msg::kBadItemType.sjis, {3}), errors);
}

// Several layouts: what each [NAME] line starts, and every way such a definition is refused,
// with the definition line its message names.
struct DefinitionCase {
  const char* text;
  const Message* error;  // nullptr: it loads
  std::int32_t line;     // the error's definition line (0: today's bad type, which names none)
};
const DefinitionCase kDefinitionCases[] = {
    {"[1]\r\n9,2\r\nm,3\r\n[*]\nM,1\n# [x]\n[8]\n9,6 =count 1\n9,12\t=sum  1.1 \r\n", nullptr, 0},
    {"M,1 =count X\nZ,2 =sum\n", nullptr, 0},  // outside layouts the text after a width is ignored
    {"[A]\n9,3 # =count B\n", nullptr, 0},
    {"M,1\n#\n[A]\nM,1\n", &msg::kItemBeforeLayout, 1},
    {"#c\n[A]\n[B]\nM,1\n", &msg::kLayoutWithoutItems, 2},
    {"[A]\nM,1\n[B]\n", &msg::kLayoutWithoutItems, 3},
    {"[A]\nM,1\n[A]\nM,2\n", &msg::kLayoutNameTwice, 3},
    {"[A]\nM,1\n[B]\n9,3 =count C\n", &msg::kComputedUnknownLayout, 4},
    {"[A]\n9,3 =count A\n", &msg::kComputedOwnLayout, 2},
    {"[A]\nM,1\n[B]\nM,3 =count A\n", &msg::kComputedNotNumber, 4},
    {"[A]\nM,1\n[B]\n9,3 =sum A.2\n", &msg::kSummedItemOutOfRange, 4},
    {"[A]\nM,1\n[B]\n9,3 =sum A.0\n", &msg::kSummedItemOutOfRange, 4},
    {"[A]\nM,1\n[B]\n9,3 =sum A.99999999999\n", &msg::kSummedItemOutOfRange, 4},
    {"[A]\nM,1\n[B]\n9,3 =sum A.1\n", &msg::kSummedNotNumber, 4},
    {"[A]\nM,1\n[B]\n9,3 =cnt A\n", &msg::kComputedSyntax, 4},
    {"[A]\nM,1\n[B]\n9,3 =count\n", &msg::kComputedSyntax, 4},
    {"[A]\nM,1\n[B]\n9,3 =countA\n", &msg::kComputedSyntax, 4},
    {"[A]\nM,1\n[B]\n9,3 =sum A\n", &msg::kComputedSyntax, 4},
    {"[A]\nM,1\n[B]\n9,3 =sum A.x\n", &msg::kComputedSyntax, 4},
    {"[A]\nM,1\n[B]\n9,3 =count ABCDEFGHIJKLMNOPQ\n", &msg::kComputedSyntax, 4},
    {"[A]\nM,1\n[B]\n9,3=count A\n", nullptr, 0},  // glued to the width, still read
    {"[A]\nM,1\nq,2\n", &msg::kBadItemType, 3},
    {"[A]\nM,1\n\n", &msg::kBadItemType, 3},  // an empty line is an item line, as everywhere
    // Not layout lines: today's bad type.
    {"[ABCDEFGHIJKLMNOPQ]\nM,1\n", &msg::kBadItemType, 0},
    {"[]\nM,1\n", &msg::kBadItemType, 0},
    {"[A] \nM,1\n", &msg::kBadItemType, 0},
    {"[A]x\nM,1\n", &msg::kBadItemType, 0},
};

TEST(ItemTable, LoadsLayoutsAndRefusesWhatCannotStandInThem) {
  for (const DefinitionCase& c : kDefinitionCases) {
    SCOPED_TRACE(c.text);
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(c.text), std::strlen(c.text), 5);
    ItemTable table;
    Layouts layouts;
    const Finding found = loadDefinition(reader, table, layouts);
    EXPECT_EQ(c.error, found.message);
    EXPECT_EQ(c.line, found.line);
  }
}

TEST(ItemTable, ALayoutHoldsItsItemsAndComputedItems) {
  const std::string text = "[1]\r\n9,2\r\nm,3\r\n[*]\nM,1\n[8]\n9,6 =count 1\n9,12\t=sum  1.1 \r\n9,3 =count *\n";
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 7);
  ItemTable table;
  Layouts layouts;
  ASSERT_FALSE(loadDefinition(reader, table, layouts));
  EXPECT_EQ(0, table.count);
  ASSERT_EQ(3U, layouts.list.size());
  EXPECT_EQ(1, layouts.fallback);
  EXPECT_EQ("1", layouts.list[0].name);
  EXPECT_EQ(1, layouts.list[0].line);
  EXPECT_EQ(2, layouts.list[0].table.count);
  EXPECT_EQ('M', layouts.list[0].table.entries[1].type);
  EXPECT_EQ(3, layouts.list[0].table.entries[1].width);
  EXPECT_EQ("*", layouts.list[1].name);
  const Layout& trailer = layouts.list[2];
  EXPECT_EQ(6, trailer.line);
  EXPECT_EQ(3, trailer.table.count);
  ASSERT_EQ(3U, trailer.computed.size());
  EXPECT_EQ(ComputedItem::Kind::Count, trailer.computed[0].kind);
  EXPECT_EQ(0, trailer.computed[0].item);
  EXPECT_EQ(0, trailer.computed[0].source);
  EXPECT_EQ(ComputedItem::Kind::Sum, trailer.computed[1].kind);
  EXPECT_EQ(1, trailer.computed[1].item);
  EXPECT_EQ(0, trailer.computed[1].source);
  EXPECT_EQ(0, trailer.computed[1].sourceItem);
  EXPECT_EQ(1, trailer.computed[2].source);  // [*] counts as any layout does
}

// With a listener the load reads on: every line is heard with its layout, every error too.
TEST(ItemTable, TellsTheListenerEveryLayoutLineAndEveryError) {
  struct Lines final : DefinitionListener {
    std::string log;
    void line(const DefinitionLine& l) override {
      log += std::to_string(l.number) + ":" + std::to_string(l.layout) + (l.layoutLine ? "[]" : "") + ":" +
             std::to_string(l.index);
      if (l.computed.present) {
        log += (l.computed.kind == ComputedItem::Kind::Sum ? "=sum " : "=count ") + std::string(l.computed.name) +
               "." + std::string(l.computed.number);
      }
      log += " ";
    }
    void error(const Finding& f) override { log += "E" + std::to_string(f.line) + " "; }
  } lines;
  const std::string text = "M,1\n[A]\n9,1 =sum B.1\n[A]\n[B]\n9,2 =count A\n9,2 =count C\n";
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 7);
  ItemTable table;
  Layouts layouts;
  const Finding found = loadDefinition(reader, table, layouts, &lines);
  EXPECT_EQ(&msg::kItemBeforeLayout, found.message);
  EXPECT_EQ("1:-1:0 E1 2:0[]:-1 3:0:0=sum B.1 E4 4:1[]:-1 E4 5:2[]:-1 6:2:0=count A. 7:2:1=count C. E7 ",
            lines.log);
}

// Without a [NAME] line the load is loadItemTable's, finding for finding.
TEST(ItemTable, ADefinitionWithoutLayoutsLoadsAsBefore) {
  for (const std::string& text : {std::string("M,1\nX,2\n\n?,3\n"), repeat("?,1\n", 256) + "\n[A]\n",
                                  std::string("m,4\n9,3 =count A\n"), std::string("")}) {
    TextReader before;
    before.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 7);
    TextReader now;
    now.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 7);
    ItemTable old;
    ItemTable table;
    Layouts layouts;
    const Finding expected = loadItemTable(before, old, nullptr);
    const Finding found = loadDefinition(now, table, layouts);
    EXPECT_EQ(expected.message, found.message);
    EXPECT_EQ(expected.line, found.line);
    EXPECT_EQ(expected.item, found.item);
    EXPECT_EQ(old.count, table.count);
    for (int i = 0; i < old.count; ++i) {
      EXPECT_EQ(old.entries[static_cast<std::size_t>(i)].type, table.entries[static_cast<std::size_t>(i)].type);
      EXPECT_EQ(old.entries[static_cast<std::size_t>(i)].width, table.entries[static_cast<std::size_t>(i)].width);
    }
    EXPECT_TRUE(layouts.list.empty());
  }
}

TEST(ItemTable, RefusesA257thItemOfALayout) {
  const std::string text = "[A]\n" + repeat("M,1\n", 257) + "[B]\nM,1\n";
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 7);
  ItemTable table;
  Layouts layouts;
  const Finding found = loadDefinition(reader, table, layouts);
  EXPECT_EQ(&msg::kTooManyItems, found.message);
  EXPECT_EQ(258, found.line);
  ASSERT_EQ(2U, layouts.list.size());
  EXPECT_EQ(256, layouts.list[0].table.count);
}

}  // namespace
}  // namespace tavrenso
