// Record lines: each item trimmed by its type, and a record's items joined into the line that
// tavrenso reads back as the same record.

#include "back/record_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "convert/item_writers.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

// Checks trimItem and LineMaker against exact bytes, then against each other. One table pairs an
// item with its trimmed text, another pairs a record with its line or its problem. A random test
// then joins trimItem's fields in a plain way and expects the line that LineMaker makes from the
// whole record. Where a test makes a line, it puts kMakeSlack extra bytes after the record,
// because the maker's copies may read that far past the items.
struct TrimCase {
  const char* name;
  char type;
  std::string item, field;
  bool blank;
};
// The 40-byte M item is wider than one sixteen-byte step: with SSE2 its end moves from 40 to 24 to
// 8, then byte by byte to 1. For N only the very last byte may be the odd single-byte space, so
// three spaces keep two. For 9 the zeros are skipped up to but not including the last byte, so
// "000000" keeps one zero. The width 0 rows make sure that no byte of an empty item is needed to
// call it blank.
const TrimCase kTrimCases[] = {
    {"M loses trailing spaces", 'M', "ab  ", "ab", false},
    {"M keeps leading and inner spaces", 'M', "  a b ", "  a b", false},
    {"M of spaces is blank", 'M', "    ", "", true},
    {"M of width 0 is blank", 'M', "", "", true},
    {"M loses a pad longer than a word", 'M', "a" + std::string(39, ' '), "a", false},
    {"M keeps a lead byte before its pad", 'M', "\x82 ", "\x82", false},
    {"X loses trailing spaces after half-width kana", 'X', "\xb1\xb2  ", "\xb1\xb2", false},
    {"N loses full-width spaces", 'N', "\x82\x60\x81\x40\x81\x40", "\x82\x60", false},  // Ａ　　
    {"N of odd width loses the final space too", 'N', "\x82\x60\x81\x40 ", "\x82\x60", false},
    {"N loses only one single-byte space", 'N', "\x82\x60  ", "\x82\x60 ", false},
    {"N keeps a space before full-width spaces", 'N', "\x82\x60 \x81\x40", "\x82\x60 ", false},
    {"N: 81 40 inside a character is no space", 'N', "\x83\x81\x40", "\x83\x81\x40", false},  // メ@
    {"N: a full-width space after 83 81 40 goes", 'N', "\x83\x81\x40\x81\x40", "\x83\x81\x40", false},
    {"N keeps a lone lead byte at its end", 'N', "\x82\x60\x82", "\x82\x60\x82", false},
    {"N of full-width spaces and one space is blank", 'N', "\x81\x40\x81\x40 ", "", true},
    {"N of single-byte spaces keeps all but one", 'N', "   ", "  ", false},
    {"Z loses leading spaces", 'Z', "   12", "12", false},
    {"Z keeps inner and trailing spaces", 'Z', " 1 2 ", "1 2 ", false},
    {"Z of spaces is blank", 'Z', std::string(20, ' '), "", true},
    {"9 loses leading zeros", '9', "000087", "87", false},
    {"9 keeps a sign after its zeros", '9', "0000-3200", "-3200", false},
    {"9 of zeros keeps the last", '9', "000000", "0", false},
    {"9 keeps leading spaces", '9', "  12", "  12", false},
    {"9 keeps the spaces after its zeros", '9', "00  ", "  ", false},
    {"9 loses zeros before a double-byte digit", '9', "00\x82\x4f", "\x82\x4f", false},  // ０
    {"9 of spaces is blank and carries nothing", '9', "      ", "", true},
    {"9 of width 0 is blank", '9', "", "", true},
};

TEST(TrimItem, TrimsEachTypeByItsPad) {
  for (const TrimCase& c : kTrimCases) {
    SCOPED_TRACE(c.name);
    // A copy, because trimItem takes a pointer to writable bytes and the table is const.
    std::string item = c.item;
    auto* bytes = reinterpret_cast<unsigned char*>(item.data());
    // The item alone is the whole record here, so an item shorter than sixteen bytes never gets a
    // sixteen-byte window. Windows that reach into neighbouring items are left to the LineMaker
    // tests.
    const ItemText text = trimItem(static_cast<unsigned char>(c.type), bytes, item.size());
    EXPECT_EQ(hex(c.field), hex(std::string(text.begin, text.end)));
    EXPECT_EQ(c.blank, text.blank);
  }
}

// Keeps the order of the list, which is also the order of the items' bytes in a record. The list
// must fit the table's entries, since the count is not checked here.
ItemTable tableOf(const std::vector<ItemDef>& items) {
  ItemTable table;
  for (const ItemDef& item : items) table.entries[static_cast<std::size_t>(table.count++)] = item;
  return table;
}

struct LineCase {
  const char* name;
  std::vector<ItemDef> items;
  std::string options;  // q: -q, t: -t, k: --keep-pads
  std::string record;   // the items' bytes, without the line end
  std::string line;     // or, when problem is set, nothing
  // The 1-based numbers expected from emptiedNumbers(), in order; a row that leaves this out
  // demands that none are reported.
  std::vector<std::int32_t> emptied = {};
  // Compared by address, so a row must point at the message object itself, not at an equal text.
  const Message* problem = nullptr;
  // Counted from 1; 0 goes with a row that expects no problem.
  std::int32_t problemItem = 0;
};
const std::vector<ItemDef> kMMM = {{'M', 3}, {'M', 3}, {'M', 3}};
// Blank items are held back until a later field is written: in "abcd" with widths 2, 0, -5, 2 the
// two middle items are blank, and "cd" brings out their empty fields as "ab,,,cd". The first item
// is written even when blank, so a leading 9 of spaces is reported as emptied although the line is
// empty, while a 9 left off at the end is not reported. The NUL row gives its lengths because a
// plain literal would end at the NUL. A doubled quote counts once towards the field limit, so 1024
// quotes pass and 1025 do not.
const LineCase kLineCases[] = {
    {"fields joined by the delimiter", kMMM, "", "ab cd ef ", "ab,cd,ef"},
    {"TAB with -t", kMMM, "t", "ab cd ef ", "ab\tcd\tef"},
    {"blank items at the end are left off", kMMM, "", "ab       ", "ab"},
    {"a blank item before a field is an empty field", kMMM, "", "   cd    ", ",cd"},
    {"a record of blank items is an empty line", kMMM, "", "         ", ""},
    {"-q quotes every field written", kMMM, "q", "ab    ef ", "\"ab\",\"\",\"ef\""},
    {"-q: a blank record is one empty quoted field", kMMM, "q", "         ", "\"\""},
    {"-q doubles quotes", {{'M', 5}}, "q", "a\"\"b ", "\"a\"\"\"\"b\""},
    {"-q keeps the delimiter inside quotes", {{'M', 4}, {'M', 2}}, "q", "a,b x ", "\"a,b\",\"x\""},
    {"-q -t keeps a TAB inside quotes", {{'M', 4}}, "qt", "a\tb ", "\"a\tb\""},
    {"without -q a quote is a plain byte", {{'M', 4}}, "", "a\"b ", "a\"b"},
    {"with -t a comma is a plain byte", {{'M', 4}}, "t", "a,b ", "a,b"},
    {"a NUL is written as it stands", {{'M', 4}}, "", std::string("a\0b ", 4), std::string("a\0b", 3)},
    {"widths 0 and below hold no bytes", {{'M', 2}, {'M', 0}, {'Z', -5}, {'M', 2}}, "", "abcd", "ab,,,cd"},
    {"a 9 of spaces before a field is emptied", {{'9', 3}, {'9', 3}, {'M', 1}}, "", "012   x", "12,,x", {2}},
    {"a 9 of spaces at the end is left off", {{'M', 1}, {'9', 3}}, "", "x   ", "x"},
    {"a first 9 of spaces is emptied", {{'9', 3}, {'M', 1}}, "", "    ", "", {1}},
    {"a 9 of width 0 is no notice", {{'9', 0}, {'M', 1}}, "", "x", ",x"},
    {"every emptied 9 of a record is told", {{'9', 1}, {'9', 1}, {'9', 1}, {'M', 1}}, "q", "   x",
     "\"\",\"\",\"\",\"x\"", {1, 2, 3}},
    {"each type trimmed in one line", {{'9', 4}, {'Z', 4}, {'M', 4}, {'X', 4}, {'N', 5}}, "",
     "0042  -1ab  \xb1   \x82\x60\x81\x40 ", "42,-1,ab,\xb1,\x82\x60"},
    {"--keep-pads writes every item whole", kMMM, "k", "ab       ", "ab ,   ,   "},
    {"--keep-pads writes a 9 of spaces as spaces", {{'9', 2}, {'M', 1}}, "k", "  x", "  ,x"},
    {"the delimiter without -q", kMMM, "", "ab c,d   ", "", {}, &msg::kDelimiterInItem, 2},
    {"TAB with -t and without -q", kMMM, "t", "ab c\td   ", "", {}, &msg::kDelimiterInItem, 2},
    {"LF in an item", kMMM, "", "ab cd e\nf", "", {}, &msg::kLineBreakInItem, 3},
    {"CR in an item, with -q", kMMM, "q", "a\"bcd e\rf", "", {}, &msg::kLineBreakInItem, 3},
    {"Ctrl-Z in an item", kMMM, "q", "\x1a        ", "", {}, &msg::kLineBreakInItem, 1},
    {"the first bad byte names its item", kMMM, "", "a\nb,  \r  ", "", {}, &msg::kLineBreakInItem, 1},
    {"a bad byte is found under --keep-pads too", kMMM, "k", "ab cd e\n ", "", {}, &msg::kLineBreakInItem, 3},
    // tavrenso reads fields of up to 1024 bytes: what it would stop on is a problem
    {"a text of 1024 bytes in a wide item", {{'M', 1030}}, "", std::string(1024, 'a') + "      ",
     std::string(1024, 'a')},
    {"a text of 1025 bytes", {{'M', 1030}}, "", std::string(1025, 'a') + "     ", "", {}, &msg::kItemTooLong, 1},
    {"a short text in a wide item, then a field", {{'M', 2000}, {'M', 1}}, "", "a" + std::string(1999, ' ') + "b",
     "a,b"},
    {"--keep-pads measures the whole item", {{'M', 1025}}, "k", "a" + std::string(1024, ' '), "", {},
     &msg::kItemTooLong, 1},
    {"-q: 1024 quotes are 1024 bytes read back", {{'M', 1024}}, "q", std::string(1024, '"'),
     "\"" + std::string(2048, '"') + "\""},
    {"-q: 1025 quotes are too long", {{'M', 1025}}, "q", std::string(1025, '"'), "", {}, &msg::kItemTooLong, 1},
    {"the long item is named", {{'M', 2}, {'N', 1100}}, "", "ab" + std::string(1100, 'x'), "", {}, &msg::kItemTooLong,
     2},
    {"an earlier bad byte comes first", {{'M', 2}, {'M', 1100}}, "", "a\n" + std::string(1100, 'x'), "", {},
     &msg::kLineBreakInItem, 1},
};

// Ties the number in the message text to kMaxFieldLength, so that changing the limit alone fails
// here. A byte search is enough, since ASCII digits are never trail bytes in Shift_JIS.
TEST(LineMaker, TheLongItemMessageNamesTheLimitThatTavrensoReads) {
  EXPECT_NE(nullptr, std::strstr(msg::kItemTooLong.sjis, std::to_string(kMaxFieldLength).c_str()));
}

TEST(LineMaker, NamesTheItemOfAByteInItsLine) {
  struct ItemAtCase {
    const char* line;
    bool quoted;
    std::size_t offset;
    int item;
  };
  // In "a"",","c" the quotes at 0, 2 and 3 leave the scan inside quotes, so the comma at 4 belongs
  // to item 1. The quote at 5 closes the field and the comma at 6 starts item 2, which holds
  // offset 8.
  const ItemAtCase cases[] = {
      {"ab,cd", false, 0, 1}, {"ab,cd", false, 3, 2},        {",,x", false, 2, 3},
      {"\"a,b\",\"c\"", true, 3, 1}, {"\"a\"\",\",\"c\"", true, 4, 1}, {"\"a\"\",\",\"c\"", true, 8, 2},
  };
  for (const ItemAtCase& c : cases) {
    SCOPED_TRACE(c.line);
    Settings settings;
    settings.quoted = c.quoted;
    // No table is needed: itemAt reads only the delimiter and the quoting that the maker took from
    // the settings, and the line need not come from this maker's buffer.
    const LineMaker lines(settings, {});
    EXPECT_EQ(c.item, lines.itemAt(reinterpret_cast<const unsigned char*>(c.line), c.offset));
  }
}

TEST(LineMaker, MakesEachLineExactly) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.table = tableOf(c.items);
    settings.quoted = c.options.find('q') != std::string::npos;
    // Must be set before the maker is built, which copies the delimiter and puts it into its stop
    // set.
    if (c.options.find('t') != std::string::npos) settings.delimiter = '\t';
    LineMaker lines(settings, {c.options.find('k') != std::string::npos});
    // Stops the test when a row's record does not match its widths; the maker trusts the widths
    // and would take slack bytes for item bytes, or leave some out.
    ASSERT_EQ(c.record.size(), lines.itemBytes());
    std::string record = c.record + std::string(kMakeSlack, '\xff');  // read by the copies, never written
    const Finding problem = lines.make(reinterpret_cast<unsigned char*>(record.data()));
    EXPECT_EQ(c.problem, problem.message);
    EXPECT_EQ(c.problemItem, problem.item);
    // After a problem the buffer holds only what was written up to it, so there is no line to
    // compare.
    if (problem) continue;
    EXPECT_EQ(hex(c.line), hex(std::string(reinterpret_cast<const char*>(lines.line()), lines.length())));
    const std::int32_t* emptied = lines.emptiedNumbers();
    EXPECT_EQ(c.emptied, std::vector<std::int32_t>(emptied, emptied + lines.emptiedCount()));
  }
}

// The line loops look at an item through sixteen-byte windows that may reach into its neighbours;
// trimItem sees the item alone. Random records of pads, zeros and text at random widths: each line
// must be the one joined from trimItem's fields.
std::string joinedLine(const Settings& settings, std::string record) {
  std::vector<std::string> fields;
  // The index of the last field that is not blank. Starting at 0 keeps the first field even when
  // every item is blank.
  std::size_t last = 0;
  // The record is passed by value, so these writable bytes are the function's own copy.
  auto* at = reinterpret_cast<unsigned char*>(record.data());
  for (int i = 0; i < settings.table.count; ++i) {
    const ItemDef& def = settings.table.entries[static_cast<std::size_t>(i)];
    // Counts a negative width as 0, as LineMaker does, so that both step through the record alike.
    const auto width = static_cast<std::size_t>(std::max<std::int32_t>(def.width, 0));
    const ItemText text = trimItem(def.type, at, width);
    std::string field(text.begin, text.end);
    if (settings.quoted) {
      std::string quoted = "\"";
      for (const char c : field) quoted += c == '"' ? "\"\"" : std::string(1, c);
      field = quoted + "\"";
    }
    // Taken before the push, when the size is still this field's own index.
    if (!text.blank) last = fields.size();
    fields.push_back(field);
    at += width;
  }
  std::string line;
  // Fields "ab", "", "cd", "" give last = 2 and the line "ab,,cd". The second test covers an empty
  // table, where last is 0 but there is no field 0.
  for (std::size_t i = 0; i <= last && i < fields.size(); ++i) {
    if (i > 0) line += static_cast<char>(settings.delimiter);
    line += fields[i];
  }
  return line;
}

TEST(LineMaker, AgreesWithTrimItemOnRandomRecords) {
  // A fixed seed, so that a failing round comes back on the next run of the same build.
  std::mt19937 random(7);
  const auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Spaces and zeros stand twice to come up more often. No piece holds LF, CR, Ctrl-Z or the
  // delimiter, and no item comes near the field limit, so every record must give a line.
  const char* const pieces[] = {" ", " ", "0", "0", "1", "a", "\"", "\x81\x40", "\x82\x60", "\x83\x81"};
  for (int round = 0; round < 3000; ++round) {
    Settings settings;
    settings.quoted = below(2) == 1;
    settings.table.count = 1 + below(8);
    std::string record;
    for (int i = 0; i < settings.table.count; ++i) {
      // Three items in four are 0 to 17 bytes wide, around the sixteen-byte window; the rest go up
      // to 39, which takes more than one step.
      const int width = below(4) == 0 ? below(40) : below(18);
      settings.table.entries[static_cast<std::size_t>(i)] = {static_cast<unsigned char>("9MNXZ"[below(5)]), width};
      std::string item;
      const int style = below(4);  // pads at the right, pads at the left, zeros at the left, anything
      while (static_cast<int>(item.size()) < width) {
        const char* piece = pieces[below(static_cast<int>(std::size(pieces)))];
        // In the three padded styles about two pieces in three become the pad, which makes long
        // runs likely.
        if (style < 3 && below(3) > 0) piece = style == 2 ? "0" : " ";
        item += piece;
      }
      // A two-byte piece may overshoot the width by one; the cut then leaves a lone lead byte at
      // the item's end.
      item.resize(static_cast<std::size_t>(width));
      // Turns the bytes, not the characters, so 81 40 becomes 40 81 and lead bytes land in odd
      // places.
      if (style == 1) std::reverse(item.begin(), item.end());
      if (!settings.quoted) std::replace(item.begin(), item.end(), '"', 'q');
      record += item;
    }
    LineMaker lines(settings, {});
    // A byte of 0xFF is neither a pad nor a stop, so slack that slipped into a line would show up
    // as a difference.
    std::string padded = record + std::string(kMakeSlack, '\xff');
    ASSERT_FALSE(lines.make(reinterpret_cast<unsigned char*>(padded.data())));
    EXPECT_EQ(hex(joinedLine(settings, record)),
              hex(std::string(reinterpret_cast<const char*>(lines.line()), lines.length())))
        << "record " << hex(record);
  }
}

TEST(LineMaker, LeavesTheRecordAsItWas) {
  Settings settings;
  settings.table = tableOf({{'M', 6}});
  settings.quoted = true;
  LineMaker lines(settings, {});
  std::string record = "a\"b\"  " + std::string(kMakeSlack, '\xff');
  // Includes the slack, so a write just past the items would be noticed as well. The item holds
  // quotes because doubling them makes the line longer than its source, and that growth must
  // happen in the line's buffer only.
  const std::string before = record;
  lines.make(reinterpret_cast<unsigned char*>(record.data()));
  EXPECT_EQ(before, record);
  EXPECT_EQ("\"a\"\"b\"\"\"", std::string(reinterpret_cast<const char*>(lines.line()), lines.length()));
}

}  // namespace
}  // namespace tavrenso
