// Record layouts with computed items through UTF-8 both ways: UTF-8 text of header, data and
// trailer groups (a byte order mark, --header, -q with quoted cells and doubled quotes, -t, -u,
// every record end) converts with --from utf-8 to records; tavrenso-back --to utf-8 (with --bom
// now and then) tells each record's layout and writes its line in UTF-8; and those lines convert
// with --from utf-8 to the same records again, the totals given now by the lines themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "back/record_layouts.h"
#include "back/reverse_conversion.h"
#include "back/round_trip_test_support.h"
#include "codepage/cp932.h"
#include "convert/parallel_conversion.h"
#include "setup/item_table.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

using round_trip_test::Outcome;
using round_trip_test::toRecords;

// tavrenso-back --to utf-8, its records' layouts told by their first bytes.
Outcome toUtf8Lines(const Settings& settings, const std::string& records, bool byteOrderMark) {
  Outcome o;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(records.data()), records.size(), 53);
  reader.keepEveryByte();
  TextWriter output, notices, errors;
  output.openMemory(&o.output, 4096);
  notices.openMemory(&o.notices, 0);
  errors.openMemory(&o.errors, 0);
  if (byteOrderMark) output.writeText(reinterpret_cast<const unsigned char*>("\xEF\xBB\xBF"), 3);
  const RecordEnd end = settings.longOptions.recordEnd;
  LineMaker lines(settings, {});
  RecordLayouts layouts(settings, {}, recordEndLength(end));
  EXPECT_FALSE(layouts.ambiguity());
  ReverseConversion conversion{reader, lines, end, output, notices, true, &layouts};
  const Finding failed = reverseRecords(conversion);
  if (failed) writeFinding(errors, failed);
  o.status = failed ? 1 : 0;
  output.close();
  return o;
}

// A field's text in UTF-8: characters that code page 932 writes (kanji, kana of both widths,
// full-width letters and digits, the nine neighbours, NEC and IBM extensions, private use),
// and with -q the delimiter and quotes, doubled inside the quotes that then enclose it.
std::string randomField(Random& random, const Settings& settings, bool digits) {
  std::string text;
  if (digits) {
    for (std::uint32_t n = random.below(4); n > 0; --n) text += static_cast<char>('0' + random.below(10));
    return text;
  }
  const char32_t mapped[] = {'a', 'b', 'Z', '7', ' ', '-', 0x6771, 0x4EAC, 0x9AD9, 0xFA11, 0x3042, 0x30AB, 0x30F4,
                             0xFF76, 0xFF9E, 0xFF21, 0xFF11, 0x3000, 0x301C, 0x2212, 0x2016, 0x2014, 0x00A2,
                             0x00A3, 0x00AC, 0x00A5, 0x203E, 0xE000, 0xE757, 0x2160, 0x2170, 0x3231, 0xFF5E};
  bool quotes = false;
  for (std::uint32_t n = random.below(5); n > 0; --n) {
    if (settings.quoted && random.below(8) == 0) {
      text += random.below(2) == 0 ? std::string("\"\"") : std::string(1, static_cast<char>(settings.delimiter));
      quotes = true;
      continue;
    }
    char32_t c = mapped[random.below(std::size(mapped))];
    if (random.below(8) == 0) {
      do {
        c = 0x80 + random.below(0x10000 - 0x80);
      } while ((c >= 0xD800 && c < 0xE000) || cp932Entry(c) == kNoCp932Form);
    }
    appendUtf8(text, c);
  }
  return quotes || (settings.quoted && random.below(4) == 0) ? "\"" + text + "\"" : text;
}

TEST(Utf8RoundTrip, LayoutsWithTotalsComeBackAsTheSameRecords) {
  Random random(20261226);
  int compared = 0, withTotals = 0, byteOrderMarks = 0;
  for (int round = 0; round < 300; ++round) {
    Settings settings;
    settings.delimiter = random.below(4) == 0 ? '\t' : ',';
    settings.quoted = random.below(2) == 0;
    settings.upperCase = random.below(5) == 0;
    settings.longOptions.fromUtf8 = true;
    settings.longOptions.header = random.below(3) == 0;
    settings.longOptions.recordEnd = static_cast<RecordEnd>(random.below(3));
    const char types[] = {'9', 'X', 'N', 'M', 'Z'};
    const int dataItems = 1 + static_cast<int>(random.below(4));
    std::string dataTypes;
    std::string definition = "[HD]\nM,2\nN," + std::to_string(2 + random.below(9)) + "\n[D]\nM,1\n";
    int nine = 0;
    for (int i = 0; i < dataItems; ++i) {
      const char type = types[random.below(std::size(types))];
      dataTypes += type;
      if (type == '9' && nine == 0) nine = i + 2;
      definition += std::string(1, type) + "," + std::to_string(1 + random.below(12)) + "\n";
    }
    definition += "[TR]\nM,2\n9,4 =count D\n";
    if (nine > 0) definition += "9,9 =sum D." + std::to_string(nine) + "\n";
    definition += "X,3\n";
    Settings& s = settings;
    TextReader definitions;
    definitions.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
    ASSERT_FALSE(loadDefinition(definitions, s.table, s.layouts)) << definition;

    std::string input = random.below(2) == 0 ? "\xEF\xBB\xBF" : "";
    const std::string delimiter(1, static_cast<char>(s.delimiter));
    const auto lineEnd = [&] { return random.below(3) == 0 ? "\r\n" : "\n"; };
    if (s.longOptions.header) input += "name" + delimiter + "\xE5\x90\x8D\xE5\x89\x8D" + lineEnd();  // 名前
    for (std::uint32_t g = 1 + random.below(5); g > 0; --g) {
      input += "HD" + delimiter + randomField(random, s, false) + lineEnd();
      for (std::uint32_t n = random.below(6); n > 0; --n) {
        input += "D";
        for (int i = 0; i < dataItems; ++i) {
          input += delimiter + randomField(random, s, dataTypes[static_cast<std::size_t>(i)] == '9');
        }
        input += lineEnd();
      }
      input += "TR" + delimiter + (nine > 0 ? delimiter : "") + delimiter + randomField(random, s, false) + lineEnd();
    }
    const std::string where = "round " + std::to_string(round) + "\n" + definition + "\n" + hex(input);
    const Outcome records = toRecords(s, input, true, {});
    ASSERT_EQ(0, records.status) << where << "\n" << hex(records.errors);
    const bool byteOrderMark = random.below(2) == 0;
    const Outcome lines = toUtf8Lines(s, records.output, byteOrderMark);
    // A field that its item cut inside a character, or a delimiter that X made of a full-width
    // comma without -q, is no line that tavrenso reads back: those stop tavrenso-back.
    if (lines.status != 0 || !lines.notices.empty()) continue;
    Settings again = s;
    again.longOptions.header = false;
    const Outcome back = toRecords(again, lines.output, true, {});
    EXPECT_EQ(0, back.status) << where << "\nlines " << hex(lines.output) << "\n" << hex(back.errors);
    if (records.output != back.output) {
      ADD_FAILURE() << where << "\nlines " << hex(lines.output) << "\n expected: " << hex(records.output)
                    << "\n got:      " << hex(back.output);
    }
    ++compared;
    withTotals += nine > 0 ? 1 : 0;
    byteOrderMarks += byteOrderMark ? 1 : 0;
    if (HasFailure()) break;
  }
  // Half of what they were (300 rounds compared, 129 with sums, 157 with a byte order mark).
  EXPECT_GE(compared, 150) << withTotals << " with sums, " << byteOrderMarks << " with a byte order mark";
  EXPECT_GE(withTotals, 60);
  EXPECT_GE(byteOrderMarks, 75);
}

}  // namespace
}  // namespace tavrenso
