// Unit tests of the check: a seeded differential test against tavrenso's own conversion
// over random tables and inputs, the records --show prints, the definition findings and the
// check's own options.

#include "check/check_tool.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/check_test_support.h"
#include "codepage/cp932.h"
#include "textio/test_support.h"

namespace tavrenso::check {
namespace {

// Pieces that inputs are made of: what the scanner, the writers and the traps each look at.
const std::vector<std::string> kInputPieces = {
    "a", "Z", "1", "42", "-3", ",", ",", "\t", "\"", "\"\"", "\n", "\n", "\r\n", "\r", " ", "",
    "\x82\xa0",          // あ
    "\x93\x8c",          // 東
    "\x82\x60",          // Ａ
    "\xb1\xde",          // ｱﾞ
    "\x82",              // a lead byte alone
    "\x80", "\xef\xbb\xbf", "\xe3\x81\x82",  // no character, a byte order mark, あ in UTF-8
    std::string(1, '\0'), "\x1a",
};

std::string randomDefinition(std::mt19937& random) {
  static const char kTypes[] = "9MNXZ9MNXZmnxz";
  std::string text;
  const int count = std::uniform_int_distribution<int>(0, 7)(random);
  for (int i = 0; i < count; ++i) {
    if (random() % 8 == 0) text += "# a comment\n";
    text += kTypes[random() % (sizeof kTypes - 1)];
    switch (random() % 10) {
      case 0: text += ",0\n"; break;
      case 1: text += ",-2\n"; break;
      case 2: text += " ,5\n"; break;  // width 0
      // past the writers' fast path of 48 bytes, and now and then past a field's 1024 bytes
      case 3: text += "," + std::to_string(std::uniform_int_distribution<int>(40, 70)(random)) + "\n"; break;
      case 4: text += "," + std::to_string(std::uniform_int_distribution<int>(1020, 1030)(random)) + "\n"; break;
      default: text += "," + std::to_string(std::uniform_int_distribution<int>(1, 12)(random)) + "\n"; break;
    }
  }
  if (random() % 40 == 0) text += "Q,3\n";  // tavrenso stops at the definition
  return text;
}

std::string randomInput(std::mt19937& random) {
  std::string text;
  const int pieces = std::uniform_int_distribution<int>(0, 120)(random);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 200 == 0) {
      text += std::string(std::uniform_int_distribution<std::size_t>(1000, 1100)(random), 'x');  // near the limit
    } else {
      text += kInputPieces[random() % kInputPieces.size()];
    }
  }
  return text;
}

// A table and an input that convert with nothing lost: every line has a digit field for each item.
std::pair<std::string, std::string> tameCase(std::mt19937& random, unsigned char delimiter) {
  const int count = std::uniform_int_distribution<int>(1, 5)(random);
  std::string definition, input;
  for (int i = 0; i < count; ++i) definition += "9MZ"[random() % 3] + std::string(",") + std::to_string(3 + random() % 60) + "\n";
  const int lines = std::uniform_int_distribution<int>(0, 30)(random);
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < count; ++i) {
      if (i > 0) input += static_cast<char>(delimiter);
      input += std::to_string(random() % 1000);
    }
    input += random() % 2 == 0 ? "\n" : "\r\n";
  }
  return {definition, input};
}

Settings randomOptions(std::mt19937& random) {
  Settings settings;
  settings.delimiter = random() % 3 == 0 ? '\t' : ',';
  settings.quoted = random() % 2 == 0;
  settings.upperCase = random() % 4 == 0;
  return settings;
}

TEST(Check, PredictsWhatTavrensoDoes) {
  std::mt19937 random(20261220);
  int stopped = 0, clean = 0, changed = 0;
  for (int n = 0; n < 4000; ++n) {
    Settings options = randomOptions(random);
    options.longOptions.header = n % 6 == 5;
    if (n % 6 == 2) options.longOptions.cellBreaks = n % 12 == 2 ? " " : "";
    const bool tame = random() % 5 == 0;
    const auto [definition, input] = tame ? tameCase(random, options.delimiter) : std::pair{randomDefinition(random), randomInput(random)};
    const std::size_t blockSize = std::size_t{1} << (random() % 12);
    const Agreement a = compareWithConversion(options, definition, input, blockSize);
    ASSERT_TRUE(a.holds) << a.broken << "\ncase " << n << ", block size " << blockSize << "\ndefinition "
                         << hex(definition) << "\ninput " << hex(input) << "\ntavrenso: status " << a.tavrensoStatus
                         << ", " << a.records << " records, " << a.outputBytes << " bytes";
    stopped += a.tavrensoStatus;
    clean += a.checkStatus == kStatusClean;
    if (tame) {
      EXPECT_EQ(kStatusClean, a.checkStatus) << "definition " << definition << "input " << input;
    }
    changed += a.tavrensoStatus == 0 && a.checkStatus == kStatusChanges;
  }
  // The cases reach every verdict, or the test would prove little.
  EXPECT_GT(stopped, 400);
  EXPECT_GT(clean, 500);
  EXPECT_GT(changed, 400);
}

// With --from utf-8 the check reads the input as tavrenso does: the same random cases in
// UTF-8 (a byte that is no character becomes U+FFFD, which has no code and stops both), now and
// then with a byte order mark first or bytes that are no UTF-8, and now and then --replace.
TEST(Check, PredictsWhatTavrensoDoesFromUtf8) {
  std::mt19937 random(20261224);
  int stopped = 0, clean = 0;
  for (int n = 0; n < 1500; ++n) {
    Settings options = randomOptions(random);
    options.longOptions.header = n % 6 == 5;
    options.longOptions.fromUtf8 = true;
    if (n % 5 == 1) options.longOptions.replacement = "?";  // the emoji then stops nothing
    const bool tame = random() % 3 != 0;
    const auto [definition, text] = tame ? tameCase(random, options.delimiter) : std::pair{randomDefinition(random), randomInput(random)};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string input = (n % 4 == 0 ? "\xEF\xBB\xBF" : "") + cp932ToUtf8(bytes, text.size());
    if (random() % 8 == 0) input.insert(random() % (input.size() + 1), random() % 2 == 0 ? "\xE3\x81" : "\xF0\x9F\x98\x80");
    const std::size_t blockSize = std::size_t{1} << (random() % 12);
    const Agreement a = compareWithConversion(options, definition, input, blockSize);
    ASSERT_TRUE(a.holds) << a.broken << "\ncase " << n << ", block size " << blockSize << "\ndefinition "
                         << hex(definition) << "\ninput " << hex(input) << "\ntavrenso: status " << a.tavrensoStatus
                         << ", " << a.records << " records, " << a.outputBytes << " bytes";
    stopped += a.tavrensoStatus;
    clean += a.checkStatus == kStatusClean;
  }
  EXPECT_GT(stopped, 200);
  EXPECT_GT(clean, 200);
}

// Long enough to fill several of the relay's blocks between the two threads.
TEST(Check, PredictsALongInputHeardThroughTheRelay) {
  const std::string definition = "N,6\nX,4\n9,4\n";
  for (const std::string& text : {std::string("\x82\xa0\x82\xa2"), std::string("ab")}) {  // あい, ab
    std::string input;
    for (int line = 0; line < 60000; ++line) input += text + "," + text + "," + std::to_string(line % 9999) + "\n";
    input += "a,b,c,d\n\x1a,";  // an error, then a Ctrl-Z
    const Agreement a = compareWithConversion(Settings{}, definition, input, 4096);
    EXPECT_TRUE(a.holds) << a.broken;
    EXPECT_EQ(60000U, a.records);
  }
}

// A definition of a few layouts named A, B, C (and now and then [*]), each item 1 the name
// field, with counts and sums of the others' 9 items; now and then one that is amiss.
std::string randomLayoutDefinition(std::mt19937& random) {
  static const char* const kNames[] = {"A", "B", "C"};
  const int layouts = std::uniform_int_distribution<int>(1, 3)(random);
  std::vector<std::vector<int>> nines(static_cast<std::size_t>(layouts));  // each layout's 9 items, 1-based
  std::string text;
  for (int l = 0; l < layouts; ++l) {
    text += std::string("[") + kNames[l] + "]\n" + (random() % 3 == 0 ? "M,1\n" : "X,2\n");
    const int items = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < items; ++i) {
      const int width = std::uniform_int_distribution<int>(0, 9)(random);
      const int other = std::uniform_int_distribution<int>(0, layouts - 1)(random);
      switch (random() % 6) {
        case 0: text += "M," + std::to_string(width) + "\n"; break;
        case 1:
          text += "9," + std::to_string(width) + " =count " + kNames[other] + "\n";
          break;
        case 2: {
          const std::vector<int>& summed = nines[static_cast<std::size_t>(other)];
          const int k = summed.empty() || random() % 10 == 0 ? 1 + static_cast<int>(random() % 5)
                                                             : summed[random() % summed.size()];
          text += "9," + std::to_string(width) + " =sum " + kNames[other] + "." + std::to_string(k) + "\n";
          break;
        }
        default:
          text += "9," + std::to_string(width) + "\n";
          nines[static_cast<std::size_t>(l)].push_back(i + 2);
          break;
      }
    }
  }
  if (random() % 3 == 0) text += "[*]\nX,3\n9,2\n";
  return text;
}

// Lines that start with a layout's name (or another field), then numbers, blanks and text.
std::string randomLayoutInput(std::mt19937& random, unsigned char delimiter) {
  static const char* const kFirst[] = {"A", "B", "C", "A", "B", "C", "D", "", "\"A\""};
  static const char* const kFields[] = {"", "", "1", "7", "20", "003", " 5 ", "12345678901", "x", "-3", "\x82\xa0"};
  std::string text;
  const int lines = std::uniform_int_distribution<int>(0, 25)(random);
  for (int line = 0; line < lines; ++line) {
    text += kFirst[random() % std::size(kFirst)];
    const int fields = std::uniform_int_distribution<int>(0, 5)(random);
    for (int f = 0; f < fields; ++f) text += static_cast<char>(delimiter) + std::string(kFields[random() % std::size(kFields)]);
    text += random() % 8 == 0 ? "\r\n" : "\n";
  }
  return text;
}

// A header, data records and a trailer that counts them and sums their item 2, whose fields
// are empty or the right totals: converted with nothing lost.
std::pair<std::string, std::string> tameLayoutCase(std::mt19937& random, unsigned char delimiter) {
  const std::string definition = "[H]\nX,1\nM,8\n[D]\nX,1\n9,6\nM,4\n[T]\nX,1\n9,4 =count D\n9,9 =sum D.2\n";
  std::string input;
  const char d = static_cast<char>(delimiter);
  for (int group = std::uniform_int_distribution<int>(0, 3)(random); group > 0; --group) {
    input += std::string("H") + d + "head\n";
    std::uint64_t count = 0, sum = 0;
    for (int data = std::uniform_int_distribution<int>(0, 6)(random); data > 0; --data) {
      const std::uint64_t amount = random() % 100000;
      input += std::string("D") + d + std::to_string(amount) + d + "ab\n";
      ++count;
      sum += amount;
    }
    input += "T";
    if (random() % 2 == 0) input += d + std::to_string(count) + d + "000" + std::to_string(sum);
    input += "\n";
  }
  return {definition, input};
}

TEST(Check, PredictsWhatTavrensoDoesWithLayouts) {
  std::mt19937 random(20261230);
  int stopped = 0, clean = 0, definitionStops = 0;
  for (int n = 0; n < 3000; ++n) {
    Settings options = randomOptions(random);
    options.longOptions.recordEnd = static_cast<RecordEnd>(random() % 3);
    const bool tame = random() % 4 == 0;
    const auto [definition, input] = tame ? tameLayoutCase(random, options.delimiter)
                                          : std::pair{randomLayoutDefinition(random), randomLayoutInput(random, options.delimiter)};
    const std::size_t blockSize = std::size_t{1} << (random() % 12);
    const Agreement a = compareWithConversion(options, definition, input, blockSize);
    ASSERT_TRUE(a.holds) << a.broken << "\ncase " << n << ", block size " << blockSize << "\ndefinition\n"
                         << definition << "input " << hex(input) << "\ntavrenso: status " << a.tavrensoStatus << ", "
                         << a.records << " records, " << a.outputBytes << " bytes";
    std::string shown, written;
    ASSERT_TRUE(shownRecordsMatch(options, definition, input, 1 + random() % 6, shown, written))
        << "definition\n" << definition << "input " << hex(input) << "\nshown " << hex(shown) << "\nwritten "
        << hex(written);
    stopped += a.tavrensoStatus;
    clean += a.checkStatus == kStatusClean;
    definitionStops += a.tavrensoStatus == 1 && a.outputBytes == 0;
    if (tame) {
      EXPECT_EQ(kStatusClean, a.checkStatus) << "definition\n" << definition << "input\n" << input;
    }
  }
  EXPECT_GT(stopped, 500);
  EXPECT_GT(clean, 500);
  EXPECT_GT(definitionStops, 100);
}

// With --replace, one finding for each of tavrenso's notices of a replaced character, in its
// order, at its line and item and of its character: the same random cases in UTF-8 (plain and of
// layouts), with characters without a code put in anywhere. A line that no layout takes, or a
// table of no items, has no item to name: its findings name the line alone. Past tavrenso's stop
// the check lists on.
class ReplacedNotices final : public NoticeSink {
 public:
  struct Notice {
    std::int32_t line;
    std::int32_t item;
    char32_t codePoint;
  };
  void notice(std::int32_t, std::int32_t) override {}
  void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) override {
    notices.push_back({line, item, codePoint});
  }
  std::vector<Notice> notices;
};

TEST(Check, ListsEachCharacterTavrensoReplaces) {
  std::mt19937 random(20261231);
  static const char* const kWithoutCode[] = {"\xF0\x9F\x98\x80", "\xF0\xA0\xAE\xB7", "\xE2\x80\x8B"};  // 😀 𠮷 U+200B
  std::size_t replaced = 0, inLayouts = 0;
  for (int n = 0; n < 1500; ++n) {
    Settings options = randomOptions(random);
    options.longOptions.fromUtf8 = true;
    options.longOptions.header = n % 6 == 5;
    options.longOptions.replacement = n % 2 == 0 ? "?" : "\x81\xac";  // 〓
    const bool layouts = n % 3 == 0;
    const bool tame = layouts && random() % 2 == 0;
    const std::pair<std::string, std::string> made =
        tame      ? tameLayoutCase(random, options.delimiter)
        : layouts ? std::pair{randomLayoutDefinition(random), randomLayoutInput(random, options.delimiter)}
                  : std::pair{randomDefinition(random), randomInput(random)};
    const std::string& definition = made.first;
    const std::string& text = made.second;
    std::string input = cp932ToUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    for (int k = std::uniform_int_distribution<int>(0, 6)(random); k > 0; --k) {
      // In a line of layouts, most often behind a delimiter, so that the line keeps its layout.
      std::size_t at = random() % (input.size() + 1);
      if (layouts && random() % 4 != 0) at = std::min(input.find(static_cast<char>(options.delimiter), at) + 1, input.size());
      input.insert(at, kWithoutCode[random() % std::size(kWithoutCode)]);
    }
    // Inserted inside a sequence, a character makes bytes that are no UTF-8: tavrenso stops there.
    const std::size_t blockSize = std::size_t{1} << (random() % 12);

    Settings settings = options;
    TextReader definitions;
    definitions.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
    if (loadDefinition(definitions, settings.table, settings.layouts)) continue;
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
    reader.decodeUtf8(settings.longOptions.replacement);
    TextWriter writer;
    writer.openCounting(512);
    ReplacedNotices tavrenso;
    ConversionSink sink{writer, tavrenso};
    Conversion conversion{settings, reader, sink};
    skipHeader(conversion);
    const bool stops = static_cast<bool>(convertRecords(conversion));

    CheckOptions checkOptions;
    checkOptions.max = 0;
    const CheckedInMemory checked(options, definition, input, blockSize, checkOptions);
    std::vector<const CheckFinding*> found;
    for (const CheckFinding& f : checked.report.findings) {
      if (f.is<Replaced>()) found.push_back(&f);
    }

    const auto trace = [&] { return "case " + std::to_string(n) + "\ndefinition\n" + definition + "input " + hex(input); };
    ASSERT_TRUE(stops ? found.size() >= tavrenso.notices.size() : found.size() == tavrenso.notices.size()) << trace();
    for (std::size_t i = 0; i < tavrenso.notices.size(); ++i) {
      const ReplacedNotices::Notice& notice = tavrenso.notices[i];
      const CheckFinding& f = *found[i];
      ASSERT_EQ(notice.line, f.line) << trace();
      const bool noItems = layouts ? f.layout < 0 : settings.table.count == 0;
      ASSERT_TRUE(notice.item == f.item || (f.item == 0 && noItems)) << trace();
      ASSERT_EQ(notice.codePoint, std::get<Replaced>(f.details).codePoint) << trace();
      ASSERT_EQ(options.longOptions.replacement, std::get<Replaced>(f.details).written) << trace();
    }
    replaced += tavrenso.notices.size();
    if (layouts) inLayouts += tavrenso.notices.size();
  }
  EXPECT_GT(replaced, 1500U);
  EXPECT_GT(inLayouts, 300U);
}

TEST(Check, ShowsTheRecordsTavrensoWrites) {
  std::mt19937 random(7);
  for (int n = 0; n < 500; ++n) {
    Settings options = randomOptions(random);
    options.longOptions.header = n % 6 == 5;
    if (n % 6 == 2) options.longOptions.cellBreaks = n % 12 == 2 ? " " : "";
    const std::string definition = randomDefinition(random);
    const std::string input = randomInput(random);
    std::string shown, written;
    ASSERT_TRUE(shownRecordsMatch(options, definition, input, 1 + random() % 4, shown, written))
        << "definition " << hex(definition) << "\ninput " << hex(input) << "\nshown " << hex(shown) << "\nwritten "
        << hex(written);
  }
}

struct DefinitionCase {
  const char* name;
  std::string definition;
  std::vector<Kind> kinds;  // in the order of the lines
};

const DefinitionCase kDefinitionCases[] = {
    {"a clean table", "9,6\n# a comment\nN,20\nM,10 # phone\n", {}},
    {"a blank before the comma", "M ,10\n", {kindOf<WidthZero>}},
    {"no width at all", "M,\nX\nZ,abc\n9,0\n", {kindOf<WidthZero>, kindOf<WidthZero>, kindOf<WidthZero>, kindOf<WidthZero>}},
    {"a negative width", "Z,-3\n", {kindOf<WidthNegative>}},
    {"an odd N width", "N,7\n", {kindOf<WidthOdd>}},
    {"text right after the number", "9,10x\nM,1 0\n", {kindOf<WidthNotAsWritten>, kindOf<WidthNotAsWritten>}},
    {"a number past 32 bits", "Z,4294967306\n", {kindOf<WidthNotAsWritten>}},
    {"thousands of digits", "M," + std::string(1000, '7') + "\n", {kindOf<WidthNotAsWritten>}},
    {"an empty last line", "M,3\n\n", {kindOf<BadType>}},
    {"a blank before the type", "M,3\n X,2\n", {kindOf<BadType>}},
    {"no item line", "# nothing but a comment\n", {kindOf<NoItems>}},
    {"257 item lines", [] {
       std::string text;
       for (int i = 0; i < 257; ++i) text += "M,1\n";
       return text;
     }(),
     {kindOf<TooManyItems>}},
    // several layouts
    {"a definition of layouts", "[A]\nX,1\n9,3\n[B]\nX,1\n9,4 =sum A.2\n9,2 =count A\n", {}},
    {"a computed item glued to its width", "[A]\nX,1\n9,3\n[B]\nX,1\n9,4=count A\n", {}},
    {"an odd N width in a layout", "[A]\nX,1\n[B]\nN,3\n", {kindOf<WidthOdd>}},
    {"257 item lines in a layout, and more", [] {
       std::string text = "[A]\n";
       for (int i = 0; i < 259; ++i) text += "M,1\n";
       return text + "[B]\nX,2\n";
     }(),
     {kindOf<TooManyItems>}},
};

TEST(Check, FindsWhatADefinitionLoadsAs) {
  for (const DefinitionCase& c : kDefinitionCases) {
    SCOPED_TRACE(c.name);
    CheckSubject subject;
    TextReader definition;
    definition.openMemory(reinterpret_cast<const unsigned char*>(c.definition.data()), c.definition.size(), 512);
    subject.definition = &definition;
    TextWriter unused;
    unused.openCounting(0);
    KeptReport report(unused);
    const CheckOutcome outcome = checkConversion(subject, report, CheckOptions{});
    std::vector<Kind> kinds;
    for (const CheckFinding& f : report.findings) kinds.push_back(f.kind());
    EXPECT_EQ(c.kinds, kinds);
    const bool changes = !c.kinds.empty() && c.kinds != std::vector<Kind>{kindOf<WidthOdd>};
    EXPECT_EQ(changes ? kStatusChanges : kStatusClean, outcome.status);
  }
}

TEST(Check, TakesItsOwnOptionsOutOfTheWords) {
  std::vector<std::string> words = {"-q", "--show", "3", "-f", "def", "--json", "in", "--max=0", "out"};
  const CheckOptions options = takeLongOptions(words);
  EXPECT_EQ((std::vector<std::string>{"-q", "-f", "def", "in", "out"}), words);
  EXPECT_TRUE(options.json);
  EXPECT_EQ(3U, options.show);
  EXPECT_EQ(0U, options.max);
  EXPECT_TRUE(options.unknown.empty() && options.needsNumber.empty());

  std::vector<std::string> bad = {"--show", "x", "--colour"};
  const CheckOptions refused = takeLongOptions(bad);
  EXPECT_EQ("--show", refused.needsNumber);
  EXPECT_EQ("--colour", refused.unknown);
  std::vector<std::string> last = {"--max"};
  EXPECT_EQ("--max", takeLongOptions(last).needsNumber);
}

}  // namespace
}  // namespace tavrenso::check
