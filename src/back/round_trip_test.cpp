// The round trip, in process and seeded: for input that tavrenso converts without a cut or a
// scrub, tavrenso-back on the records gives lines that tavrenso converts to the same records
// again, with the same options. Tables of all five types and inputs of every kind of
// character, with -q, -t and -u. Where tavrenso-back empties a 9 item of spaces (and says so)
// the records cannot come back as they were, so such cases only check that the notice came.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "back/record_layouts.h"
#include "back/reverse_conversion.h"
#include "codepage/sjis.h"
#include "convert/record_scanner.h"
#include "convert/width_tables.h"
#include "setup/item_table.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

struct Result {
  bool failed;
  std::string output, notices;
};

Result toRecords(const Settings& settings, const std::string& text) {
  Result r{};
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 61);
  TextWriter output, noticeText;
  output.openMemory(&r.output, 4096);
  noticeText.openMemory(&r.notices, 0);
  NoticeWriter notices(noticeText);
  ConversionSink sink{output, notices};
  Conversion conversion{settings, reader, sink};
  r.failed = static_cast<bool>(convertRecords(conversion));
  output.close();
  return r;
}

// With layouts, the layouts given: each record's told by its first bytes.
Result toLines(const Settings& settings, const std::string& records, RecordLayouts* layouts = nullptr) {
  Result r{};
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(records.data()), records.size(), 53);
  reader.keepEveryByte();
  TextWriter output, notices;
  output.openMemory(&r.output, 4096);
  notices.openMemory(&r.notices, 0);
  LineMaker lines(settings, {});
  ReverseConversion conversion{reader, lines, settings.longOptions.recordEnd, output, notices, false, layouts};
  r.failed = static_cast<bool>(reverseRecords(conversion));
  output.close();
  return r;
}

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  Settings settings() {
    Settings s;
    s.quoted = chance(50);
    if (chance(30)) s.delimiter = '\t';
    s.upperCase = chance(30);
    s.table.count = 1 + below(10);
    for (int i = 0; i < s.table.count; ++i) {
      // Widths past 48 take the item writers' long path; 0 and below hold no bytes.
      const int width = chance(5) ? -below(3) : chance(15) ? 40 + below(50) : below(16);
      s.table.entries[static_cast<std::size_t>(i)] = {static_cast<unsigned char>("9MNXZ"[below(5)]), width};
    }
    return s;
  }

  // One character of a field: ASCII (spaces and zeros often, for the trims), half-width kana,
  // or a double-byte character (kana, full-width letters and digits, the full-width space, kanji).
  std::string character(const Settings& s) {
    const int kind = below(20);
    if (kind < 3) return " ";
    if (kind < 5) return "0";
    if (kind < 11) {
      for (;;) {
        const char c = static_cast<char>(0x20 + below(0x5F));
        if (c == s.delimiter && !s.quoted) continue;  // the delimiter only inside quotes
        return std::string(1, c);
      }
    }
    if (kind < 12) return chance(50) ? std::string(1, static_cast<char>(s.delimiter)) : "\"";  // quoted below
    if (kind < 14) {
      return std::string(1, static_cast<char>(kFirstHalfWidthKana + below(kLastHalfWidthKana - kFirstHalfWidthKana + 1)));
    }
    static const char* const kDoubleByte[] = {
        "\x82\xa0", "\x82\xf1", "\x83\x41", "\x83\x94", "\x83\x5c", "\x82\x60", "\x82\x81", "\x82\x4f",
        "\x81\x40", "\x81\x5b", "\x81\x7c", "\x88\x9f", "\x95\x5c", "\xe0\x40", "\x83\x81", "\x81\x41"};
    return kDoubleByte[below(static_cast<int>(std::size(kDoubleByte)))];
  }

  // A field that fits its item: converted, it is no longer than the width, so nothing is cut.
  std::string field(const Settings& s, const ItemDef& item) {
    std::string text;
    const int characters = chance(20) ? 30 : below(8);
    for (int i = 0; i < characters; ++i) {
      std::string c = character(s);
      if ((c[0] == s.delimiter || c[0] == '"') && !s.quoted) c = c[0] == '"' ? "\"" : "a";
      if (item.type == '9' && chance(60)) c = std::string(1, "0123456789-"[below(11)]);
      if (fits(item, text + c)) text += c;
    }
    return text;
  }

  // A definition of two to four named layouts and perhaps [*], read by the loader: each first
  // item of any type and wide enough for its name, the names of letters A-F and digits 1-9; then items as above,
  // and in one layout a computed count or sum of another (a 9 item after its first, summed).
  Settings layouts() {
    Settings s;
    s.quoted = chance(50);
    if (chance(30)) s.delimiter = '\t';
    s.upperCase = chance(30);
    std::vector<std::string> names;
    const int named = 2 + below(3);
    while (static_cast<int>(names.size()) < named) {
      std::string name;
      for (int n = 1 + below(3); n > 0; --n) name += "ABCDEF123456789"[below(15)];
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (chance(40)) names.insert(names.begin() + below(named + 1), "*");
    const int computing = below(named);  // among the named layouts, in their order
    std::string definition;
    int namedSeen = 0;
    std::vector<std::string> items(names.size());
    for (std::size_t l = 0; l < names.size(); ++l) {
      const bool computes = names[l] != "*" && namedSeen++ == computing;
      // A first item that holds its name: one cut to its pad may be what a [*] record starts with.
      const char type = "9MNXZ"[below(5)];
      const std::size_t holds = (type == 'N' ? 2 : 1) * (names[l] == "*" ? 1 : names[l].size());
      items[l] = std::string(1, type) + "," + std::to_string(holds + static_cast<std::size_t>(below(4))) + "\n";
      for (int i = below(5); i > 0; --i) {
        items[l] += std::string(1, "9MNXZ"[below(5)]) + "," + std::to_string(chance(10) ? 0 : 1 + below(12)) + "\n";
      }
      if (!computes) continue;
      std::size_t source = l;
      while (source == l) source = static_cast<std::size_t>(below(static_cast<int>(names.size())));
      computed_ = {static_cast<int>(l), static_cast<int>(source)};
    }
    for (std::size_t l = 0; l < names.size(); ++l) {
      definition += "[" + names[l] + "]\n" + items[l];
      if (static_cast<int>(l) != computed_.layout) continue;
      // A sum of the source's second item, made a 9 item of digits, or a count.
      const std::size_t source = static_cast<std::size_t>(computed_.source);
      if (chance(50) && names[source] != "*") {
        definition += "9," + std::to_string(8 + below(5)) + " =sum " + names[source] + ".2\n";
      } else {
        definition += "9," + std::to_string(2 + below(3)) + " =count " + names[source] + "\n";
      }
      definition += "M," + std::to_string(below(4)) + "\n";
    }
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
    std::string summed = definition;
    definition_ = definition;
    if (!loadDefinition(reader, s.table, s.layouts)) return s;
    // The loader refused the sum (its source has no 9 second item): a count instead.
    const std::string sum = " =sum " + names[static_cast<std::size_t>(computed_.source)] + ".2";
    definition.replace(definition.find(sum), sum.size(), " =count " + names[static_cast<std::size_t>(computed_.source)]);
    TextReader again;
    again.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
    s.layouts = {};
    EXPECT_FALSE(loadDefinition(again, s.table, s.layouts)) << definition << "\nsummed " << summed;
    definition_ = definition;
    return s;
  }

  // Lines of the layouts: each starts with a layout's name, or for [*] with letters that no name
  // holds (x, y, z), so that no [*] record starts as a named one. The computed item's field is
  // empty (tavrenso writes the value); a summed item's a number.
  std::string layoutInput(const Settings& s) {
    std::string text;
    const std::vector<Layout>& list = s.layouts.list;
    for (int line = below(9); line > 0; --line) {
      const auto l = static_cast<std::size_t>(below(static_cast<int>(list.size())));
      const Layout& layout = list[l];
      std::string first;
      if (static_cast<int>(l) == s.layouts.fallback) {
        for (int n = below(4); n > 0; --n) first += "xyz"[below(3)];
      } else {
        first = layout.name;
      }
      text += written(s, first);
      const bool summed = isSummed(s, static_cast<int>(l));
      const int fields = summed ? layout.table.count : 1 + below(layout.table.count);
      for (int i = 1; i < fields; ++i) {
        text += static_cast<char>(s.delimiter);
        const ItemDef& item = layout.table.entries[static_cast<std::size_t>(i)];
        if (isComputed(layout, i)) continue;
        if (summed && i == 1) {
          for (int n = below(std::max(item.width, 1)) + 1; n > 0 && item.width > 0; --n) text += "0123456789"[below(10)];
          continue;
        }
        text += written(s, field(s, item));
      }
      text += chance(50) ? "\r\n" : "\n";
    }
    return text;
  }

  std::string input(const Settings& s) {
    std::string text;
    const int lines = below(6);
    for (int line = 0; line < lines; ++line) {
      const int fields = below(s.table.count + 1);
      for (int i = 0; i < fields; ++i) {
        if (i > 0) text += static_cast<char>(s.delimiter);
        text += written(s, field(s, s.table.entries[static_cast<std::size_t>(i)]));
      }
      text += chance(50) ? "\r\n" : "\n";
    }
    return text;
  }

 private:
  static bool fits(const ItemDef& item, const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::vector<unsigned char> converted(2 * text.size() + 1);
    std::size_t length = text.size();
    if (item.type == 'N') length = toFullWidth(bytes, text.size(), converted.data());
    if (item.type == 'X') length = toHalfWidthKatakana(bytes, text.size(), converted.data());
    return static_cast<std::int64_t>(length) <= std::max<std::int32_t>(item.width, 0);
  }

  std::string written(const Settings& s, const std::string& text) {
    const bool needs = text.find(static_cast<char>(s.delimiter)) != std::string::npos ||
                       text.find('"') != std::string::npos;
    if (!s.quoted || (!needs && chance(30))) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  }

  static bool isComputed(const Layout& layout, int item) {
    return std::any_of(layout.computed.begin(), layout.computed.end(),
                       [item](const ComputedItem& c) { return c.item == item; });
  }
  static bool isSummed(const Settings& s, int layout) {
    for (const Layout& other : s.layouts.list) {
      for (const ComputedItem& c : other.computed) {
        if (c.kind == ComputedItem::Kind::Sum && c.source == layout) return true;
      }
    }
    return false;
  }

 public:
  const std::string& definition() const { return definition_; }

 private:
  struct Computing {
    int layout = -1, source = -1;
  } computed_;
  std::string definition_;
  std::mt19937 random_;
};

TEST(RoundTrip, TavrensoReadsBackTheSameRecords) {
  int checked = 0, emptied = 0;
  for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
    Generator g(seed);
    const Settings settings = g.settings();
    const std::string csv = g.input(settings);
    const Result records = toRecords(settings, csv);
    if (records.failed || !records.notices.empty()) continue;  // a scrub cannot be undone
    const Result lines = toLines(settings, records.output);
    SCOPED_TRACE("seed " + std::to_string(seed) + "\ninput " + hex(csv) + "\nrecords " + hex(records.output) +
                 "\nlines " + hex(lines.output));
    ASSERT_FALSE(lines.failed);
    const Result again = toRecords(settings, lines.output);
    ASSERT_FALSE(again.failed);
    EXPECT_EQ("", again.notices);
    if (!lines.notices.empty()) {
      ++emptied;  // a 9 of spaces came back as zeros: the only change, and it was told
      continue;
    }
    ASSERT_EQ(hex(records.output), hex(again.output));
    ++checked;
  }
  EXPECT_GT(checked, 2500);  // the filters above must leave most cases to compare
  EXPECT_GT(emptied, 0);
}

// Layouts, with each record end: tavrenso converts lines of header, data and trailer layouts
// (a computed count or sum among them, its field left for tavrenso to fill); tavrenso-back tells
// each record's layout and writes the name first again and the computed value as a number;
// tavrenso reads those lines to the same records, checking the value given.
TEST(RoundTrip, LayoutsComeBackTheSameAtEveryRecordEnd) {
  int checked = 0, refused = 0;
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    Generator g(seed);
    Settings settings = g.layouts();
    if (settings.layouts.list.empty()) continue;
    const std::string csv = g.layoutInput(settings);
    for (const RecordEnd end : {RecordEnd::CrLf, RecordEnd::Lf, RecordEnd::None}) {
      settings.longOptions.recordEnd = end;
      RecordLayouts layouts(settings, {}, recordEndLength(end));
      if (layouts.ambiguity()) {
        ++refused;  // tavrenso-back refuses the definition: its first items cannot tell the layouts
        break;
      }
      const Result records = toRecords(settings, csv);
      if (records.failed || !records.notices.empty()) continue;  // a scrub cannot be undone
      const Result lines = toLines(settings, records.output, &layouts);
      SCOPED_TRACE("seed " + std::to_string(seed) + " record end " + std::to_string(static_cast<int>(end)) +
                   "\ndefinition\n" + g.definition() + "input " + hex(csv) + "\nrecords " + hex(records.output) + "\nlines " + hex(lines.output));
      ASSERT_FALSE(lines.failed);
      const Result again = toRecords(settings, lines.output);
      ASSERT_FALSE(again.failed);
      EXPECT_EQ("", again.notices);
      if (!lines.notices.empty()) continue;  // a 9 of spaces came back as zeros, and was told
      ASSERT_EQ(hex(records.output), hex(again.output));
      ++checked;
    }
  }
  EXPECT_GT(checked, 1500);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace tavrenso
