// UTF-8 there and back, in process and seeded. Delimited UTF-8 text of characters that code
// page 932 writes (all five item types, -q with doubled quotes, -t, -u, --header, a byte order
// mark, the nine characters written as a neighbour) converts with --from utf-8 to exactly the
// records of the same text encoded by the table, on one thread and on many in tiny chunks;
// tavrenso-back --to utf-8 gives each line back as it was, the nine as their neighbours read,
// wherever no item cut or converted its field; and every record that tavrenso-back writes in
// UTF-8 converts with --from utf-8 to the same record again.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "back/reverse_conversion.h"
#include "back/round_trip_test_support.h"
#include "codepage/cp932.h"
#include "codepage/sjis.h"
#include "convert/parallel_conversion.h"
#include "convert/width_tables.h"
#include "setup/item_table.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

// The nine and what tavrenso-back gives for their neighbours' codes: Windows' decoding.
struct Neighbour {
  char32_t written;  // in the UTF-8 input
  char32_t read;     // what its code reads as
};
constexpr std::array<Neighbour, 9> kNeighbours = {{
    {0x301C, 0xFF5E},  // 〜 → 81 60 → ～
    {0x2212, 0xFF0D},  // − → 81 7C → －
    {0x2016, 0x2225},  // ‖ → 81 61 → ∥
    {0x2014, 0x2015},  // — → 81 5C → ―
    {0x00A2, 0xFFE0},  // ¢ → 81 91 → ￠
    {0x00A3, 0xFFE1},  // £ → 81 92 → ￡
    {0x00AC, 0xFFE2},  // ¬ → 81 CA → ￢
    {0x00A5, 0x005C},  // ¥ → 5C
    {0x203E, 0x007E},  // ‾ → 7E
}};

// A text in its three forms: as the input holds it, encoded by the table, and as
// tavrenso-back writes it again.
struct Text {
  std::string utf8, cp932, back;

  void add(char32_t c) {
    appendUtf8(utf8, c);
    char32_t read = c;
    for (const Neighbour& n : kNeighbours) read = n.written == c ? n.read : read;
    appendUtf8(back, read);
    appendCp932(cp932, c);
  }
  void add(const Text& other) {
    utf8 += other.utf8;
    cp932 += other.cp932;
    back += other.back;
  }
  void add(const std::string& ascii) {
    utf8 += ascii;
    cp932 += ascii;
    back += ascii;
  }
};

using round_trip_test::Outcome;
using round_trip_test::toRecords;

// tavrenso-back --to utf-8 on the records.
Outcome toUtf8Lines(const Settings& settings, const std::string& records) {
  Outcome o;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(records.data()), records.size(), 53);
  reader.keepEveryByte();
  TextWriter output, notices;
  output.openMemory(&o.output, 4096);
  notices.openMemory(&o.notices, 0);
  LineMaker lines(settings, {});
  ReverseConversion conversion{reader, lines, RecordEnd::CrLf, output, notices, true};
  o.status = reverseRecords(conversion) ? 1 : 0;
  output.close();
  return o;
}

void expectSame(const Outcome& expected, const Outcome& got, const std::string& where) {
  EXPECT_EQ(expected.status, got.status) << where;
  EXPECT_EQ(expected.lineAfter, got.lineAfter) << where;
  if (expected.output != got.output) {
    ADD_FAILURE() << where << ", records\n expected: " << hex(expected.output) << "\n got:      " << hex(got.output);
  }
  EXPECT_EQ(hex(expected.notices), hex(got.notices)) << where;
  EXPECT_EQ(hex(expected.errors), hex(got.errors)) << where;
}

// Characters that the table writes, the bytes the scanner and the writers treat apart among
// them: ASCII (spaces, zeros and letters often, for the trims and -u), kana of both widths,
// kanji, full-width letters and the full-width space, NEC and IBM extensions, private use,
// the nine, and now and then any character of the Basic Multilingual Plane with a code.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  Settings settings() {
    Settings s;
    s.quoted = chance(50);
    if (chance(30)) s.delimiter = '\t';
    s.upperCase = chance(25);
    s.longOptions.header = chance(10);
    s.table.count = 1 + below(8);
    for (int i = 0; i < s.table.count; ++i) {
      // Mostly wide enough for the fields below; past 48 the writers' long path; 0 and below
      // hold nothing.
      const int width = chance(4) ? -below(2) : chance(10) ? 49 + below(200) : 4 + below(40);
      const unsigned char type = chance(40) ? 'M' : static_cast<unsigned char>("9MNXZ"[below(5)]);
      s.table.entries[static_cast<std::size_t>(i)] = {type, width};
    }
    return s;
  }

  char32_t character(const Settings& s) {
    static constexpr char32_t kWide[] = {0x6771, 0x4EAC, 0x9AD9, 0xFA11, 0x7E8A, 0x3042, 0x304C, 0x30AB, 0x30F4,
                                         0x30FC, 0xFF21, 0xFF41, 0xFF10, 0x3000, 0x2460, 0x2170, 0x2252, 0x3231,
                                         0xFFE2, 0xFF5E, 0xE000, 0xE757, 0x00A7, 0x0391};
    const int kind = below(30);
    if (kind < 3) return ' ';
    if (kind < 5) return '0' + static_cast<char32_t>(below(10));
    if (kind < 11) {
      for (;;) {
        const auto c = static_cast<char32_t>(0x20 + below(0x5F));
        if ((c == s.delimiter || c == '"') && s.quoted && chance(50)) return c;  // quoted below
        if (c == s.delimiter || (c == '"' && s.quoted)) continue;
        return c;
      }
    }
    if (kind < 13) return 0xFF61 + static_cast<char32_t>(below(0x3F));  // half-width katakana
    if (kind < 17) return kNeighbours[static_cast<std::size_t>(below(9))].written;
    if (kind < 27) return kWide[below(static_cast<int>(std::size(kWide)))];
    for (;;) {
      const auto c = static_cast<char32_t>(0x80 + below(0x10000 - 0x80));
      if ((c < 0xD800 || c > 0xDFFF) && cp932Entry(c) != kNoCp932Form) return c;
    }
  }

  // A field for the item: one that it holds as it stands (no cut, no conversion, no pad
  // taken for text on the way back) when keep is set, else any.
  Text field(const Settings& s, const ItemDef& item, bool keep) {
    Text text;
    const int characters = keep ? 1 + below(20) : below(30);
    for (int i = 0; i < characters; ++i) {
      Text more = text;
      more.add(character(s));
      if (!keep || holdsAsItStands(s, item, more.cp932)) text = more;
    }
    return text;
  }

  // The field as the line writes it: under -q quoted when it must be and now and then when
  // it need not, each quote doubled.
  Text written(const Settings& s, const Text& text) {
    const bool needs = text.utf8.find(static_cast<char>(s.delimiter)) != std::string::npos ||
                       text.utf8.find('"') != std::string::npos;
    if (!s.quoted || (!needs && chance(40))) return text;
    return quoted(text);
  }

  static Text quoted(const Text& text) {
    Text q;
    q.add("\"");
    q.utf8 += doubledQuotes(text.utf8);
    q.cp932 += doubledQuotes(text.cp932);
    q.back += doubledQuotes(text.back);
    q.add("\"");
    return q;
  }

  // Whether the item writes text as it stands and tavrenso-back takes off its pad alone.
  static bool holdsAsItStands(const Settings& s, const ItemDef& item, const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();
    if (length > static_cast<std::size_t>(std::max<std::int32_t>(item.width, 0))) return false;
    std::vector<unsigned char> converted(2 * length + 1);
    std::size_t convertedLength = length;
    if (item.type == 'N') convertedLength = toFullWidth(bytes, length, converted.data());
    if (item.type == 'X') convertedLength = toHalfWidthKatakana(bytes, length, converted.data());
    if (item.type == 'N' || item.type == 'X') {
      if (std::string(converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(convertedLength)) != text) {
        return false;
      }
    }
    std::size_t last = 0;  // where the last character starts
    for (std::size_t i = 0; i < length; i += isLeadByte(bytes[i]) ? 2 : 1) {
      last = i;
      if (s.upperCase && bytes[i] >= 'a' && bytes[i] <= 'z') return false;
      if (item.type == 'X' && isLeadByte(bytes[i])) return false;  // written as spaces
    }
    if (length == 0) return true;
    switch (item.type) {
      case '9': return (text[0] != '0' || text == "0") && text.find_first_not_of(' ') != std::string::npos;
      case 'Z': return text[0] != ' ';
      case 'N': return text[last] != ' ' && text.compare(last, 2, "\x81\x40") != 0;  // 　
      default: return text[length - 1] != ' ';
    }
  }

 private:
  static std::string doubledQuotes(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out;
  }

  std::mt19937 random_;
};

// A case: the input in its forms, and for each line the line tavrenso-back writes for its
// record when every field of the line is one that its item holds as it stands (else empty).
struct Case {
  Settings settings;
  Text input;
  std::vector<std::string> backLines;
  std::vector<bool> comesBack;
};

Case makeCase(Generator& g) {
  Case c;
  c.settings = g.settings();
  const Settings& s = c.settings;
  if (g.chance(30)) c.input.utf8 = "\xEF\xBB\xBF";  // a byte order mark, which is dropped
  if (s.longOptions.header) {
    Text header;
    for (int i = 0; i < 4; ++i) header.add(g.character(s));
    c.input.add(g.written(s, header));
    c.input.add("\n");
  }
  const int lines = g.below(30);
  for (int line = 0; line < lines; ++line) {
    const bool keep = g.chance(70);
    // An empty line is one empty field.
    const int fields = keep && g.chance(70) ? s.table.count : 1 + g.below(s.table.count);
    // What tavrenso-back writes: each field it does not find blank, quoted under -q; blank
    // items between them as empty fields, those at the end left off (the first always stands).
    std::string back, blanks;
    bool holds = true;
    const std::size_t lineStart = c.input.cp932.size();
    for (int i = 0; i < s.table.count; ++i) {
      const ItemDef& item = s.table.entries[static_cast<std::size_t>(i)];
      Text text;
      if (i < fields) {
        text = g.field(s, item, keep && g.chance(95));
        holds = holds && Generator::holdsAsItStands(s, item, text.cp932) &&
                (item.type != '9' || !text.cp932.empty() || item.width <= 0);
        if (i > 0) c.input.add(std::string(1, static_cast<char>(s.delimiter)));
        c.input.add(g.written(s, text));
      }
      if (i > 0) blanks += static_cast<char>(s.delimiter);
      blanks += s.quoted ? Generator::quoted(text).back : text.back;
      if (text.cp932.empty() && i > 0) continue;  // left off unless a field follows
      back += blanks;
      blanks.clear();
    }
    // A last line without its line feed is a record unless it is empty.
    if (line + 1 < lines || g.chance(70) || c.input.cp932.size() == lineStart) {
      c.input.add(g.chance(30) ? "\r\n" : "\n");
    }
    c.backLines.push_back(back + "\r\n");
    c.comesBack.push_back(holds);
  }
  return c;
}

TEST(Utf8RoundTrip, RecordsAsFromTheCodePageAndLinesBackAsTheyWere) {
  int comparedLines = 0, comparedRecords = 0;
  ParallelStatistics statistics;
  std::array<int, 9> neighboursBack{};
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    Generator g(seed);
    const Case c = makeCase(g);
    const Settings& s = c.settings;
    const std::string where = "seed " + std::to_string(seed);
    SCOPED_TRACE(where + "\ninput " + hex(c.input.utf8));

    // Through --from utf-8, the records of the text encoded by the table, on one thread and
    // on many, in chunks from below a character up.
    const Outcome expected = toRecords(s, c.input.cp932, false, {});
    const Outcome one = toRecords(s, c.input.utf8, true, {});
    expectSame(expected, one, where + ", one thread");
    for (const int threads : {2, 5}) {
      for (const std::size_t chunk : {1U, 7U, 64U, 256U}) {
        expectSame(one, toRecords(s, c.input.utf8, true, {threads, chunk, 0, &statistics}),
                   where + ", " + std::to_string(threads) + " threads, chunk " + std::to_string(chunk));
      }
    }
    ASSERT_EQ(0, one.status) << one.errors;
    const auto recordBytes = static_cast<std::size_t>(recordLength(s.table));
    ASSERT_EQ(c.backLines.size() * recordBytes, one.output.size());

    // Each record back in UTF-8: the line as it was where its fields stood in their items, and
    // whatever tavrenso-back writes, the same record again through --from utf-8.
    for (std::size_t r = 0; r < c.backLines.size(); ++r) {
      const std::string record = one.output.substr(r * recordBytes, recordBytes);
      const Outcome line = toUtf8Lines(s, record);
      if (c.comesBack[r]) {
        EXPECT_EQ(0, line.status) << "record " << r + 1;
        EXPECT_EQ(hex(c.backLines[r]), hex(line.output)) << "record " << r + 1 << ": " << hex(record);
        ++comparedLines;
        for (std::size_t n = 0; n < kNeighbours.size(); ++n) {
          std::string read;
          appendUtf8(read, kNeighbours[n].read);
          if (line.output.find(read) != std::string::npos) ++neighboursBack[n];
        }
      }
      if (line.status != 0 || !line.notices.empty()) continue;  // a 9 of spaces comes back as zeros
      Settings again = s;
      again.longOptions.header = false;
      const Outcome twice = toRecords(again, line.output, true, {});
      EXPECT_EQ(0, twice.status) << "record " << r + 1 << ": " << twice.errors;
      EXPECT_EQ(hex(record), hex(twice.output)) << "record " << r + 1 << ", line " << hex(line.output);
      ++comparedRecords;
    }
    if (HasFailure()) break;
  }
  // Half of what they were: the filters must leave most lines to compare (3932 lines, 5925
  // records), every one of the nine among them (1350 lines or more each), and the workers
  // must convert a share of the chunks (3724 replayed, 1152 converted again).
  EXPECT_GT(comparedLines, 1900);
  EXPECT_GT(comparedRecords, 2900);
  for (std::size_t n = 0; n < kNeighbours.size(); ++n) EXPECT_GT(neighboursBack[n], 650) << "neighbour " << n;
  EXPECT_GE(statistics.replayed, 1800U);
  EXPECT_GE(statistics.convertedAgain, 550U);
}

}  // namespace
}  // namespace tavrenso
