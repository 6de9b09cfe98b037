// UTF-8 input and record layouts with computed items together, on threads: files of header,
// data and trailer groups in UTF-8 (a byte order mark, characters that map, characters without
// a code with and without --replace, bytes that are no UTF-8), with --header, -q, -t,
// --cell-breaks and every record end. Each is tested alone elsewhere; here the decoding on the
// workers meets the totals that the writer fills in. Every run on threads at chunks of a few
// bytes must write what one thread writes, and where the text has a code page 932 form, the
// UTF-8 run must write what the run on that form writes (the notices of replaced characters
// apart, which only the UTF-8 run gives).

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "codepage/cp932.h"
#include "convert/parallel_conversion.h"
#include "convert/parallel_test_support.h"
#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

using parallel_test::Case;
using parallel_test::convert;
using parallel_test::expectSame;
using parallel_test::Outcome;

// One text in UTF-8 and, as far as it has one, in code page 932.
struct TwoForms {
  std::string utf8, cp932;
  bool invalid = false;   // bytes that are no UTF-8: no code page form
  bool replaced = false;  // characters without a code: with --replace, the replacement
  bool missing = false;   // the same, without --replace: no code page form
};

class TextMaker {
 public:
  TextMaker(Random& random, const std::string& replacement, int stopsInEvery)
      : random_(random), replacement_(replacement), stopsInEvery_(stopsInEvery) {}

  void character(TwoForms& text, char32_t c) {
    appendUtf8(text.utf8, c);
    appendCp932(text.cp932, c);
  }
  void ascii(TwoForms& text, const std::string& bytes) {
    text.utf8 += bytes;
    text.cp932 += bytes;
  }

  // A field's text: characters that map (kanji, kana, half-width katakana, the nine neighbours,
  // private use, full-width digits, the scanner's bytes), now and then one without a code or
  // bytes that are no UTF-8.
  void field(TwoForms& text, bool digits) {
    const char32_t mapped[] = {'a', 'Z', '7', ' ', '"', 0x6771, 0x4EAC, 0x9AD9, 0x3042, 0x30AB, 0xFF76, 0xFF9E,
                               0x301C, 0x2212, 0x2016, 0x2014, 0x00A2, 0x00A5, 0x203E, 0xE000, 0x2170, 0xFF5E,
                               0xFF11, 0xFF10};
    const char32_t noCode[] = {0x1F600, 0x200B, 0xFEFF, 0x0301, 0x20BB7, 0xFE0F};
    const char* const invalid[] = {"\xE3\x81", "\xFF", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\x80"};
    if (digits) {
      for (std::uint32_t n = random_.below(4); n > 0; --n) ascii(text, std::string(1, static_cast<char>('0' + random_.below(10))));
      if (random_.below(40) == 0) character(text, 0xFF11);  // １: no number as written
      return;
    }
    for (std::uint32_t n = random_.below(5); n > 0; --n) {
      if (stopsInEvery_ > 0 && random_.below(static_cast<std::uint32_t>(stopsInEvery_)) == 0) {
        if (random_.below(3) == 0) {
          text.utf8 += invalid[random_.below(std::size(invalid))];
          text.invalid = true;
        } else {
          appendUtf8(text.utf8, noCode[random_.below(std::size(noCode))]);
          if (replacement_.empty()) {
            text.missing = true;
          } else {
            text.cp932 += replacement_;
            text.replaced = true;
          }
        }
        continue;
      }
      char32_t c = mapped[random_.below(std::size(mapped))];
      if (random_.below(6) == 0) {
        do {
          c = 0x80 + random_.below(0x10000 - 0x80);
        } while ((c >= 0xD800 && c < 0xE000) || cp932Entry(c) == kNoCp932Form);
      }
      character(text, c);
    }
    if (random_.below(150) == 0) ascii(text, std::string(1, '\0'));
    if (random_.below(400) == 0) ascii(text, "\x1a");  // the end of the data
  }

 private:
  Random& random_;
  const std::string& replacement_;
  int stopsInEvery_;
};

// The lines of the notices but those that name a replaced character (only a UTF-8 run has them).
std::string withoutReplacedNotices(const std::string& notices) {
  std::string kept;
  for (std::size_t at = 0; at < notices.size();) {
    std::size_t end = notices.find('\n', at);
    end = end == std::string::npos ? notices.size() : end + 1;
    const std::string_view line(notices.data() + at, end - at);
    if (line.find("(U+") == std::string_view::npos) kept += line;
    at = end;
  }
  return kept;
}

std::string described(const ParallelStatistics& s) {
  return std::to_string(s.replayed) + " chunks replayed, " + std::to_string(s.convertedAgain) + " converted again, " +
         std::to_string(s.handedOn) + " handed on, " + std::to_string(s.undecoded) + " runs decoded by chunks, " +
         std::to_string(s.patched) + " computed values filled in";
}

struct Counts {
  int rounds = 0;
  int compared = 0;       // rounds whose UTF-8 run was compared with its code page form
  int comparedReplaced = 0;  // ... of which held characters that --replace wrote
  int mismatches = 0;     // rounds that a given total stopped
  int replacements = 0;   // notices of replaced characters
  int utf8Stops = 0;      // rounds stopped by a character without a code or by bytes that are no UTF-8
  int recordEndNone = 0;  // rounds with --record-end none
};

TEST(ParallelConversion, Utf8LayoutsAndTotalsOnThreadsAsOnOne) {
  Random random(20261225);
  ParallelStatistics statistics;
  Counts counts;
  const std::string replacements[] = {"", "?", "\x81\xAC"};  // none, ?, 〓
  for (int round = 0; round < 240; ++round) {
    Case run;
    run.utf8 = true;
    run.replacement = replacements[random.below(3)];
    // In half of the rounds, one character in 8 to 37 has no code or is no UTF-8.
    const int stopsInEvery = random.below(2) == 0 ? 8 + static_cast<int>(random.below(30)) : 0;
    TextMaker maker(random, run.replacement, stopsInEvery);
    Settings& settings = run.settings;
    settings.delimiter = random.below(4) == 0 ? '\t' : ',';
    settings.quoted = random.below(2) == 0;
    settings.upperCase = random.below(5) == 0;
    settings.longOptions.header = random.below(3) == 0;
    settings.longOptions.fromUtf8 = true;
    settings.longOptions.replacement = run.replacement;
    if (settings.quoted && random.below(3) == 0) settings.longOptions.cellBreaks = random.below(2) == 0 ? " " : "";
    settings.longOptions.recordEnd = static_cast<RecordEnd>(random.below(3));
    if (settings.longOptions.recordEnd == RecordEnd::None) ++counts.recordEndNone;

    // H, data D of 1 to 3 items (the first 9 item summed), a trailer T that counts and sums
    // them, maybe [*] and an end record E that sums the trailers' sums.
    const char types[] = {'9', 'X', 'N', 'M', 'Z'};
    const int dataItems = 1 + static_cast<int>(random.below(3));
    std::string dataTypes;
    std::string definition = "[H]\nM,1\nX," + std::to_string(random.below(5)) + "\n[D]\nM,1\n";
    int nine = 0;
    for (int i = 0; i < dataItems; ++i) {
      const char type = types[random.below(std::size(types))];
      dataTypes += type;
      if (type == '9' && nine == 0) nine = i + 2;
      definition += std::string(1, type) + "," + std::to_string(random.below(7)) + "\n";
    }
    definition += "[T]\nM,1\n9," + std::to_string(1 + random.below(3)) + " =count D\n";
    if (nine > 0) definition += "9," + std::to_string(2 + random.below(5)) + " =sum D." + std::to_string(nine) + "\n";
    const bool fallback = random.below(3) == 0;
    if (fallback) definition += "[*]\nN,4\nX,3\n";
    const bool ends = nine > 0 && random.below(2) == 0;
    if (ends) definition += "[E]\nM,1\n9,8 =sum T.3\n9,2 =count T\n";
    TextReader definitions;
    definitions.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
    ASSERT_FALSE(loadDefinition(definitions, settings.table, settings.layouts)) << definition;

    TwoForms text;
    if (random.below(2) == 0) text.utf8 += "\xEF\xBB\xBF";  // a byte order mark, dropped
    const std::string delimiter(1, static_cast<char>(settings.delimiter));
    const auto lineEnd = [&] { maker.ascii(text, random.below(3) == 0 ? "\r\n" : "\n"); };
    // A field, in quotes now and then with -q (and then with a line break inside now and then).
    const auto field = [&](bool digits) {
      const bool quotes = settings.quoted && random.below(3) == 0;
      if (quotes) maker.ascii(text, "\"");
      maker.field(text, digits);
      if (quotes && random.below(4) == 0) {
        maker.ascii(text, random.below(2) == 0 ? "\r\n" : "\n");
        maker.field(text, false);
      }
      if (quotes && random.below(5) == 0) maker.ascii(text, "\"\"");
      if (quotes) maker.ascii(text, "\"");
    };
    const auto name = [&](const char* layout) {
      maker.ascii(text, settings.quoted && random.below(4) == 0 ? std::string("\"") + layout + "\"" : layout);
    };
    if (settings.longOptions.header) {
      maker.ascii(text, "id");
      maker.ascii(text, delimiter);
      field(false);
      lineEnd();
    }
    const std::uint32_t groups = 1 + random.below(8);
    for (std::uint32_t g = 0; g < groups; ++g) {
      name("H");
      maker.ascii(text, delimiter);
      field(false);
      lineEnd();
      for (std::uint32_t n = random.below(7); n > 0; --n) {
        name("D");
        for (int i = 0; i < dataItems; ++i) {
          maker.ascii(text, delimiter);
          field(dataTypes[static_cast<std::size_t>(i)] == '9');
        }
        lineEnd();
      }
      if (fallback && random.below(4) == 0) {
        field(false);
        maker.ascii(text, delimiter);
        field(false);
        lineEnd();
      }
      name("T");
      // A given count now and then, right or wrong, in half-width or full-width digits.
      if (random.below(10) == 0) {
        maker.ascii(text, delimiter);
        if (random.below(3) == 0) {
          maker.character(text, 0xFF10 + random.below(3));
        } else {
          maker.ascii(text, std::to_string(random.below(4)));
        }
      }
      lineEnd();
      if (ends && random.below(2) == 0) {
        name("E");
        lineEnd();
      }
    }
    if (random.below(3) == 0) text.utf8.pop_back(), text.cp932.pop_back();  // no line feed at the end
    // A failed read at the end, now and then inside a sequence, which is then no finding.
    run.readFails = random.below(6) == 0;
    if (run.readFails && random.below(2) == 0) text.utf8 += "\xE6\x9D";  // 東, cut
    run.input = text.utf8;

    const Outcome one = convert(run, 1, 0);
    const std::string where = "round " + std::to_string(round) + "\n" + definition + "\n" + hex(run.input);
    for (const int threads : {2, 4}) {
      for (const std::size_t chunk : {1U, 6U, 64U}) {
        expectSame(one, convert(run, threads, chunk, 0, &statistics),
                   where + "\n" + std::to_string(threads) + " threads, chunk " + std::to_string(chunk));
      }
    }
    ++counts.rounds;
    if (one.errors.find("(U+") != std::string::npos || one.errors.find("UTF-8") != std::string::npos) {
      ++counts.utf8Stops;
    }
    if (one.errors.find("\x8c\x76\x8e\x5a\x92\x6c") != std::string::npos) {  // 計算値: a given total differs
      ++counts.mismatches;
    }
    for (std::size_t at = one.notices.find("(U+"); at != std::string::npos; at = one.notices.find("(U+", at + 1)) {
      ++counts.replacements;
    }

    // Where the text has a code page form, the run on that form writes the same, the notices
    // of replaced characters apart.
    if (!text.invalid && !text.missing) {
      Case sjis = run;
      sjis.utf8 = false;
      sjis.replacement.clear();
      sjis.settings.longOptions.fromUtf8 = false;
      sjis.settings.longOptions.replacement.clear();
      sjis.input = text.cp932;
      Outcome page = convert(sjis, 1, 0);
      Outcome decoded = one;
      decoded.notices = withoutReplacedNotices(decoded.notices);
      expectSame(page, decoded, where + "\nagainst the code page form " + hex(sjis.input), !text.replaced);
      ++counts.compared;
      if (text.replaced) ++counts.comparedReplaced;
    }
    if (HasFailure()) break;
  }
  const std::string reached = described(statistics) + "; " + std::to_string(counts.compared) + " rounds compared (" +
                              std::to_string(counts.comparedReplaced) + " with replacements), " +
                              std::to_string(counts.mismatches) + " mismatches, " +
                              std::to_string(counts.replacements) + " replacements, " +
                              std::to_string(counts.utf8Stops) + " UTF-8 stops, " +
                              std::to_string(counts.recordEndNone) + " with --record-end none";
  RecordProperty("reached", reached);  // in --gtest_output=xml
  // About half of what they were (860 chunks replayed, 512 values filled in, 1170 runs decoded
  // by chunks; 164 rounds compared, 21 with replacements; 48 mismatches, 56 replacements, 57
  // stops in the UTF-8, 75 rounds without record ends): a change that kept the chunks, the totals or the decoding from the workers,
  // or the stops from the input, fails here.
  EXPECT_GE(statistics.replayed, 400U) << reached;
  EXPECT_GE(statistics.patched, 240U) << reached;
  EXPECT_GE(statistics.undecoded, 550U) << reached;
  EXPECT_GE(counts.compared, 80) << reached;
  EXPECT_GE(counts.comparedReplaced, 14) << reached;
  EXPECT_GE(counts.mismatches, 20) << reached;
  EXPECT_GE(counts.replacements, 30) << reached;
  EXPECT_GE(counts.utf8Stops, 30) << reached;
  EXPECT_GE(counts.recordEndNone, 40) << reached;
}

}  // namespace
}  // namespace tavrenso
