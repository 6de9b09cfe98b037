// The reverse conversion in process: records read whole whatever the reader's block size, the
// record checks with their numbers and offsets, and the lines written before a stop.

#include "back/reverse_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "back/record_layouts.h"
#include "codepage/cp932.h"
#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

// Runs reverseRecords on records held in memory and compares the lines, notices and error text
// with expected bytes. Two helpers do the setup: reverse builds a flat item table, reverseLayouts
// loads a definition text, and both wire a reader, writers and a LineMaker to one conversion and
// return this struct. The table-driven tests repeat each case at block sizes from 1 to one past
// the input's length, since a result must not depend on where the reads split a record. The
// LineInUtf8 tests check the UTF-8 step alone, against written-out bytes and then against the code
// page's own decoding. The last test checks that large record numbers and offsets are printed in
// full.
struct Reversed {
  bool failed;
  std::string output, notices, errors;
};

// The writers fill strings inside r, so r is made before them. The small default output buffer of
// 7 bytes makes even short lines cross a buffer boundary.
Reversed reverse(const std::vector<ItemDef>& items, const std::string& input, std::size_t blockSize,
                 RecordEnd end = RecordEnd::CrLf, std::size_t outputBuffer = 7, bool utf8 = false,
                 bool quoted = false) {
  Settings settings;
  settings.quoted = quoted;
  // The count is both the next free index and the running total. Nothing here checks the capacity,
  // so a case must not list more items than the table's entries hold.
  for (const ItemDef& item : items) settings.table.entries[static_cast<std::size_t>(settings.table.count++)] = item;
  Reversed r{};
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  // A 1A byte counts as record data in the cases below, even at the end of the input, so the
  // reader must hand over each byte as it stands.
  reader.keepEveryByte();
  TextWriter output, notices, errors;
  output.openMemory(&r.output, outputBuffer);
  notices.openMemory(&r.notices, 0);
  errors.openMemory(&r.errors, 0);
  LineMaker lines(settings, {});
  ReverseConversion conversion{reader, lines, end, output, notices, utf8};
  const Finding failed = reverseRecords(conversion);
  // reverseRecords only returns what stopped it; the text is written here, so errors stays empty
  // for a run that succeeds.
  if (failed) writeFinding(errors, failed);
  r.failed = static_cast<bool>(failed);
  // Closed before r is returned, so that lines still in the buffer are in r.output when the caller
  // compares it.
  output.close();
  return r;
}

// Expected texts come from the same message table as the real ones. A reworded message breaks no
// case, while a wrong record number, item number or offset does.
std::string message(const Message& m, std::initializer_list<FormatArg> args) { return formatted(m.sjis, args); }

// A case with a non-empty errors text is expected to fail, and its output then holds just the
// lines of the records before the stop.
struct ReverseCase {
  const char* name;
  std::vector<ItemDef> items;
  RecordEnd end;
  std::string input, output;
  std::string notices = "";
  std::string errors = "";
};
constexpr RecordEnd kCrLf = RecordEnd::CrLf, kLf = RecordEnd::Lf, kNone = RecordEnd::None;
// Four item bytes, so a record takes 6 bytes with CR LF, 5 with LF and 4 with no record end.
// Record 2 therefore starts at offset 6, 5 or 4, which is the second number in the record messages
// below.
const std::vector<ItemDef> kM2M2 = {{'M', 2}, {'M', 2}};
// Records count from 1. The second number is the record's start offset, from 0, for a bad end or a
// short record, but the item number, from 1, for a bad byte. The record end is checked before the
// items: "ab\r\ncd\r\n" puts CR LF into item 2, yet the case expects the complaint about the end,
// because "cd" stands where CR LF belongs. Trailing spaces of M items and leading zeros of 9 items
// are dropped, so "01b" gives "1,b".
const ReverseCase kReverseCases[] = {
    {"records to lines", kM2M2, kCrLf, "a b \r\ncdef\r\n", "a,b\r\ncd,ef\r\n"},
    {"no input, no lines", kM2M2, kCrLf, "", ""},
    {"CR, LF and Ctrl-Z are record bytes like any other", {{'M', 1}}, kCrLf, "\x1a\r\n\r\r\n", "", "",
     message(msg::kLineBreakInItem, {1, 1})},
    {"a table without items gives empty lines", {}, kCrLf, "\r\n\r\n", "\r\n\r\n"},
    {"--lf records", kM2M2, kLf, "a b \ncdef\n", "a,b\r\ncd,ef\r\n"},
    {"the second record lacks its CR LF", kM2M2, kCrLf, "a b \r\ncdefgh\r\n", "a,b\r\n", "",
     message(msg::kRecordEndNotCrLf, {2, 6})},
    {"a record of the wrong length fails at once", kM2M2, kCrLf, "ab\r\ncd\r\n", "", "",
     message(msg::kRecordEndNotCrLf, {1, 0})},
    {"LF alone without --lf", {{'M', 3}}, kCrLf, "ab \nc", "", "", message(msg::kRecordEndNotCrLf, {1, 0})},
    {"--lf: a record that does not end in LF", {{'M', 4}}, kLf, "abcde", "", "",
     message(msg::kRecordEndNotLf, {1, 0})},
    {"--lf: the CR of a CR LF is an item byte", {{'M', 3}}, kLf, "ab\r\n", "", "",
     message(msg::kLineBreakInItem, {1, 1})},
    {"the input ends inside a record", kM2M2, kCrLf, "a b \r\ncd", "a,b\r\n", "",
     message(msg::kRecordCutShort, {2, 6})},
    {"the input ends one byte short", kM2M2, kCrLf, "a b \r", "", "", message(msg::kRecordCutShort, {1, 0})},
    {"a trailing Ctrl-Z is a short record", kM2M2, kCrLf, "a b \r\n\x1a", "a,b\r\n", "",
     message(msg::kRecordCutShort, {2, 6})},
    {"a bad byte stops before its record", kM2M2, kCrLf, "a b \r\nc,d \r\ne f \r\n", "a,b\r\n", "",
     message(msg::kDelimiterInItem, {2, 1})},
    {"--record-end none: records back to back", kM2M2, kNone, "a b cdefgh  ", "a,b\r\ncd,ef\r\ngh\r\n"},
    {"--record-end none: CR and LF are item bytes", {{'M', 2}}, kNone, "ab\r\n", "ab\r\n", "",
     message(msg::kLineBreakInItem, {2, 1})},
    {"--record-end none: the input ends inside a record", kM2M2, kNone, "a b cde", "a,b\r\n", "",
     message(msg::kRecordCutShort, {2, 4})},
    {"notices name record and item", {{'9', 2}, {'M', 1}}, kCrLf, "  a\r\n01b\r\n  c\r\n", ",a\r\n1,b\r\n,c\r\n",
     message(msg::kBlankNumberNotice, {1, 1}) + message(msg::kBlankNumberNotice, {3, 1})},
};

TEST(ReverseRecords, SameResultAtEveryBlockSize) {
  for (const ReverseCase& c : kReverseCases) {
    SCOPED_TRACE(c.name);
    // Size 1 splits every pair and record end, and one past the length takes the input in a single
    // block. Empty input still gets one run, at size 1.
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      // Each third size uses an output buffer of 0 and the others one as large as the block, so
      // the writing side varies along with the reading side.
      const Reversed r = reverse(c.items, c.input, size, c.end, size % 3 == 0 ? 0 : size);
      EXPECT_EQ(hex(c.output), hex(r.output)) << "block " << size;
      EXPECT_EQ(hex(c.notices), hex(r.notices)) << "block " << size;
      EXPECT_EQ(hex(c.errors), hex(r.errors)) << "block " << size;
      EXPECT_EQ(!c.errors.empty(), r.failed);
    }
  }
}

// A record is 5 * 1003 + 2 = 5017 bytes against a block of 4096, so no record fits in one block.
// The second starts at 5017 and the third at 10034, at different places within a block, and each
// must still be put together whole.
TEST(ReverseRecords, RecordsLongerThanABlockComeWhole) {
  // Five items of 1003 bytes: each as long a field as tavrenso reads, the record past a block.
  const std::string item(1000, 'x');
  const std::vector<ItemDef> items(5, ItemDef{'M', 1003});
  std::string input;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 5; ++k) input += item + std::string(3, ' ');
    input += "\r\n";
  }
  const Reversed r = reverse(items, input, 4096);
  std::string expected;
  for (int i = 0; i < 3; ++i) expected += item + "," + item + "," + item + "," + item + "," + item + "\r\n";
  EXPECT_EQ(expected, r.output);
  EXPECT_FALSE(r.failed);
}

// Returns an empty string on failure, which an empty line gives too, so callers tell the two apart
// by bad. The tests set bad to SIZE_MAX first and expect a good line to leave it so.
std::string inUtf8(const std::string& line, std::size_t& bad) {
  // lineInUtf8 is given no capacity, so the buffer must be sized for the longest possible result
  // beforehand and cut to the real end afterwards.
  std::string out(maxUtf8Length(line.size()), '\0');
  auto* const to = reinterpret_cast<unsigned char*>(out.data());
  const unsigned char* const end =
      lineInUtf8(reinterpret_cast<const unsigned char*>(line.data()), line.size(), to, bad);
  if (end == nullptr) return "";
  out.resize(static_cast<std::size_t>(end - to));
  return out;
}

TEST(LineInUtf8, DecodesByTheCodePage) {
  struct Case {
    const char* name;
    std::string line, utf8;
    std::size_t bad = SIZE_MAX;  // the offset of a byte without a character
  };
  // The expected offset is where the unreadable character starts, not where the trouble shows: 82
  // A0 82 fails at 2, its lone lead byte, and 85 40 after an "a" fails at 1. In "82 , a" the comma
  // must not be swallowed as a trail byte.
  const Case cases[] = {
      {"ASCII as it stands, backslash and tilde too", "a,\\~\"", "a,\\~\""},
      {"81 60 is U+FF5E, as Windows decodes it", "\x81\x60", "\xef\xbd\x9e"},        // ～
      {"hiragana", "\x82\xa0", "\xe3\x81\x82"},                                 // あ
      {"two bytes of UTF-8", "\x81\x7e", "\xc3\x97"},                             // ×
      {"half-width katakana", "\xb1\xdf", "\xef\xbd\xb1\xef\xbe\x9f"},              // ｱﾟ
      {"NEC row 13", "\x87\x40", "\xe2\x91\xa0"},                                // ①
      {"NEC-selected IBM extension", "\xed\x40", "\xe7\xba\x8a"},                // 纊
      {"IBM extension", "\xfa\x40", "\xe2\x85\xb0"},                            // ⅰ
      {"private use", "\xf0\x40", "\xee\x80\x80"},                              // U+E000
      {"a trail byte that is ASCII", "\x95\x5c", "\xe8\xa1\xa8"},                // 表
      {"80", "a\x80", "", 1},
      {"A0", "\xa0", "", 0},
      {"FD", "ab\xfd", "", 2},
      {"FE", "\xfe", "", 0},
      {"FF", "\xff", "", 0},
      {"a lead byte at the end", "\x82\xa0\x82", "", 2},
      {"a lead byte before a comma", "\x82,a", "", 0},
      {"a pair that is no character", "a\x85\x40", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t bad = SIZE_MAX;
    EXPECT_EQ(hex(c.utf8), hex(inUtf8(c.line, bad)));
    EXPECT_EQ(c.bad, bad);
  }
}

// Every character of the code page, alone and in a line of all of them, as the table's own
// decoding gives it.
TEST(LineInUtf8, AgreesWithTheTableOnEveryCharacter) {
  std::string all;
  for (int b = 0; b < 0x100; ++b) {
    // A single byte gets one pass with t at -1, meaning no trail byte; a lead byte tries each
    // trail from 40 to FF. So 41 is tested alone, and 82 as 82 40, 82 41 and so on.
    for (int t = isLeadByte(static_cast<unsigned char>(b)) ? 0x40 : -1; t < 0x100; ++t) {
      std::string code(1, static_cast<char>(b));
      if (t >= 0) code += static_cast<char>(t);
      char32_t c = 0;
      // Codes that the table does not decode whole, or decodes to the replacement character, are
      // left out, as lineInUtf8 reports such bytes instead of replacing them.
      if (decodeCp932(reinterpret_cast<const unsigned char*>(code.data()), code.size(), c) != code.size() ||
          c == kReplacementCharacter) {
        // A single byte has no further trail to try, while a lead byte goes on to its next one.
        if (t < 0) break;
        continue;
      }
      std::size_t bad = SIZE_MAX;
      EXPECT_EQ(hex(cp932ToUtf8(reinterpret_cast<const unsigned char*>(code.data()), code.size())),
                hex(inUtf8(code, bad)));
      all += code;
      if (t < 0) break;
    }
  }
  std::size_t bad = SIZE_MAX;
  // In the joined line, a character taken with the wrong length would shift all that follow, which
  // the test of each code alone could miss.
  EXPECT_EQ(cp932ToUtf8(reinterpret_cast<const unsigned char*>(all.data()), all.size()), inUtf8(all, bad));
  EXPECT_EQ(SIZE_MAX, bad);
}

TEST(ReverseRecords, Utf8LinesAtEveryBlockSize) {
  struct Case {
    const char* name;
    bool quoted;
    std::string input, output;
    std::string errors = "";
  };
  // Seven item bytes and CR LF make a record of 9 bytes. The N item's padding is the full-width
  // space 81 40, which is trimmed from the line as well.
  const std::vector<ItemDef> items = {{'M', 3}, {'N', 4}};
  // The numbers in these messages are record and item, so a bad byte in the finished line has to
  // be traced back to its item. With -q the first item is itself a quote, a comma and a quote, and
  // FD must still be counted in item 2. In the last case the comma in item 1 is reported ahead of
  // the 80 in item 2.
  const Case cases[] = {
      {"each line in UTF-8", false, "a\x81\x60\x82\xa0\x81\x40\r\n   \x82\x60\x81\x40\r\n",
       "a\xef\xbd\x9e,\xe3\x81\x82\r\n,\xef\xbc\xa1\r\n"},
      {"a byte without a character names its record and item", false, "ab \x82\xa0\x81\x40\r\n\x82  \xa0   \r\n",
       "ab,\xe3\x81\x82\r\n", formatted(msg::kNoUnicodeForByte.sjis, {2, 1})},
      {"-q: the item past a quoted comma", true, "\",\"\x82\xa0\xfd \r\n", "",
       formatted(msg::kNoUnicodeForByte.sjis, {1, 2})},
      {"a line that tavrenso would not read stops first", false, "a,b\x80   \r\n", "",
       formatted(msg::kDelimiterInItem.sjis, {1, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Reversed r = reverse(items, c.input, size, RecordEnd::CrLf, size % 3 == 0 ? 0 : size, true, c.quoted);
      EXPECT_EQ(hex(c.output), hex(r.output)) << "block " << size;
      EXPECT_EQ(hex(c.errors), hex(r.errors)) << "block " << size;
      EXPECT_EQ(!c.errors.empty(), r.failed);
    }
  }
}

// With layouts: the same at every block size, each record's layout told by its first bytes.
struct LayoutCase {
  const char* name;
  std::string definition;
  RecordEnd end;
  std::string input, output;
  std::string notices = "";
  std::string errors = "";
  // The flags are given by position, so a case that sets a later one must spell out those before
  // it.
  bool quoted = false;
  bool utf8 = false;
  bool keepPads = false;
};
// A header, data and a trailer of 6 bytes, 9 bytes and 8 bytes before their record ends.
const char kGroups[] = "[H]\nM,1\nM,5\n[D]\nM,1\n9,4\nM,4\n[T]\nM,1\n9,3 =count D\n9,4 =sum D.2\n";
// With kGroups a header fills 6 bytes, so record 2 starts at 6 with nothing between records and at
// 8 with CR LF. The trailer's values come back as plain numbers: T0020112 holds a count of 2 and a
// sum of 12 + 100, and gives "T,2,112". A [*] record "1 a" is refused because its trimmed first
// field "1" would be read as the layout [1]; with keepPads the field stays "1 " and passes. A
// missing CR LF is reported ahead of that clash.
const LayoutCase kLayoutCases[] = {
    {"header, data and trailer with CR LF", kGroups, kCrLf, "H0101 \r\nD0012ab  \r\nD0100c   \r\nT0020112\r\n",
     "H,0101\r\nD,12,ab\r\nD,100,c\r\nT,2,112\r\n"},
    {"with LF", kGroups, kLf, "H0101 \nD0012ab  \nT0010012\n", "H,0101\r\nD,12,ab\r\nT,1,12\r\n"},
    {"with nothing between records", kGroups, kNone, "H0101 D0012ab  D0100c   T0020112",
     "H,0101\r\nD,12,ab\r\nD,100,c\r\nT,2,112\r\n"},
    {"two groups", kGroups, kNone, "H1    D0001    T0010001H2    T0000000", "H,1\r\nD,1\r\nT,1,1\r\nH,2\r\nT,0,0\r\n"},
    {"a record that starts as no layout", kGroups, kNone, "H0101 X0012ab  ", "H,0101\r\n", "",
     message(msg::kNoLayoutForRecord, {2, 6})},
    {"the first record starts as no layout", kGroups, kCrLf, "d0012ab  \r\n", "", "",
     message(msg::kNoLayoutForRecord, {1, 0})},
    {"a Ctrl-Z after the last record starts as no layout", kGroups, kCrLf, "H0101 \r\n\x1a", "H,0101\r\n", "",
     message(msg::kNoLayoutForRecord, {2, 8})},
    {"a record of the wrong length misses its CR LF", kGroups, kCrLf, "H0101 \r\nD0012\r\nT0010012\r\n",
     "H,0101\r\n", "", message(msg::kRecordEndNotCrLf, {2, 8})},
    {"the input ends inside a record", kGroups, kNone, "H0101 D0012a", "H,0101\r\n", "",
     message(msg::kRecordCutShort, {2, 6})},
    {"the input ends inside a first item", "[HD]\nM,2\nM,1\n[DT]\nM,2\n", kNone, "HDxH", "HD,x\r\n", "",
     message(msg::kRecordCutShort, {2, 3})},
    {"[*] takes a record of no named form", "[1]\n9,2\nM,2\n[*]\nM,3\nM,1\n", kCrLf, "01ab\r\nxyzw\r\n02cd\r\n",
     "1,ab\r\nxyz,w\r\n02c,d\r\n"},
    {"a [*] record whose first field would be a name", "[1]\n9,2\nM,2\n[*]\nM,2\nM,1\n", kCrLf, "xyz\r\n1 a\r\n",
     "xy,z\r\n", "", formatted(msg::kFallbackFieldNamesLayout.sjis, {2, 5, "1"})},
    {"a [*] record of the wrong length misses its CR LF first", "[1]\n9,2\nM,2\n[*]\nM,2\nM,1\n", kCrLf,
     "1 a\nxy", "", "", message(msg::kRecordEndNotCrLf, {1, 0})},
    {"--keep-pads: the [*] field that names no layout", "[1]\n9,2\nM,2\n[*]\nM,2\nM,1\n", kCrLf, "1 a\r\n",
     "1 ,a\r\n", "", "", false, false, true},
    {"[*] whole where the data could start a named record", "[12]\nM,2\nM,1\n[*]\nM,1\n", kNone, "12x1",
     "12,x\r\n1\r\n"},
    // tavrenso takes the line by its first field: the name, whatever the first item keeps of it
    {"the name, not the first item's bytes", "[007]\n9,4\nM,1\n[ABC]\nM,2\nM,1\n", kCrLf,
     "0007a\r\nABb\r\n", "007,a\r\nABC,b\r\n"},
    {"-q quotes the name and doubles its quotes", "[a\"b]\nM,3\nM,2\n", kCrLf, "a\"bxy\r\n", "\"a\"\"b\",\"xy\"\r\n",
     "", "", true},
    {"-q keeps the delimiter of a name", "[a,b]\nM,3\nM,2\n", kCrLf, "a,bxy\r\n", "\"a,b\",\"xy\"\r\n", "", "",
     true},
    {"a name holding the delimiter without -q", "[a,b]\nM,3\nM,2\n", kCrLf, "a,bxy\r\n", "", "",
     message(msg::kDelimiterInItem, {1, 1})},
    {"a 9 of spaces is told with its record", kGroups, kCrLf, "D    ab  \r\nD0001    \r\n", "D,,ab\r\nD,1\r\n",
     message(msg::kBlankNumberNotice, {1, 2})},
    // ｱ (B1) and あ (82 A0): the lines in UTF-8
    {"UTF-8 lines of layouts", "[\xb1]\nX,1\nN,2\n[B]\nM,1\nM,1\n", kNone, "\xb1\x82\xa0" "Bb",
     "\xef\xbd\xb1,\xe3\x81\x82\r\nB,b\r\n", "", "", false, true},
};

Reversed reverseLayouts(const LayoutCase& c, std::size_t blockSize) {
  Settings settings;
  settings.quoted = c.quoted;
  TextReader definition;
  definition.openMemory(reinterpret_cast<const unsigned char*>(c.definition.data()), c.definition.size(), 64);
  // The loader fills both the table and the layouts, so it must run before RecordLayouts and
  // LineMaker are built from settings. EXPECT is used because a gtest ASSERT cannot stand in a
  // function that returns a value.
  EXPECT_FALSE(loadDefinition(definition, settings.table, settings.layouts));
  RecordLayouts layouts(settings, {c.keepPads}, recordEndLength(c.end));
  // The layouts must be told apart by their first items; an ambiguous definition in a case shows
  // up here rather than as puzzling output.
  EXPECT_FALSE(layouts.ambiguity());
  Reversed r{};
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size(), blockSize);
  reader.keepEveryByte();
  TextWriter output, notices, errors;
  output.openMemory(&r.output, blockSize % 3 == 0 ? 0 : blockSize);
  notices.openMemory(&r.notices, 0);
  errors.openMemory(&r.errors, 0);
  LineMaker lines(settings, {c.keepPads});
  // Unlike in reverse, the layouts are passed too, by pointer, so they have to live until
  // reverseRecords returns.
  ReverseConversion conversion{reader, lines, c.end, output, notices, c.utf8, &layouts};
  const Finding failed = reverseRecords(conversion);
  if (failed) writeFinding(errors, failed);
  r.failed = static_cast<bool>(failed);
  output.close();
  return r;
}

TEST(ReverseRecords, LayoutsAtEveryBlockSize) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    // Small blocks also split a layout's name, so the choice of layout has to wait for enough
    // bytes.
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Reversed r = reverseLayouts(c, size);
      EXPECT_EQ(hex(c.output), hex(r.output)) << "block " << size;
      EXPECT_EQ(hex(c.notices), hex(r.notices)) << "block " << size;
      EXPECT_EQ(hex(c.errors), hex(r.errors)) << "block " << size;
      EXPECT_EQ(!c.errors.empty(), r.failed);
    }
  }
}

// 3,000,000,000 is past a signed 32-bit integer and 9,000,000,000 past an unsigned one too, so a
// narrowing to either type changes at least one number.
TEST(Finding, NumbersPastThirtyTwoBits) {
  std::string sink;
  TextWriter out;
  out.openMemory(&sink, 0);
  writeFinding(out, {&msg::kRecordEndNotCrLf, 3'000'000'000, 0, 9'000'000'000});
  EXPECT_EQ(message(msg::kRecordEndNotCrLf, {std::int64_t{3'000'000'000}, std::int64_t{9'000'000'000}}), sink);
  // The expected text above is itself made by formatted, which could cut a number in the same way;
  // searching for the plain digits rules that out.
  EXPECT_NE(std::string::npos, sink.find("3000000000"));
  EXPECT_NE(std::string::npos, sink.find("9000000000"));
}

}  // namespace
}  // namespace tavrenso
