// The check on threads against the check on one: seeded random tables and inputs of many
// lines, each checked whole, its report (text or JSON) and outcome compared byte for byte, in
// chunks small enough that most reach the workers and some are converted again on the writer.

#include "check/parallel_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "check/check_test_support.h"
#include "textio/test_support.h"

namespace tavrenso::check {
namespace {

using Checked = ReportInMemory;

struct Case {
  Settings options;
  std::string definition;
  std::string input;
  bool json = false;
  bool japanese = false;
  std::uint64_t max = 20;
  std::uint64_t show = 0;
  std::size_t blockSize = 4096;
  bool failsAtEnd = false;  // the input ends in a failed read
};

Checked runCheck(const Case& c, const ParallelPlan& plan) {
  CheckOptions options;
  options.json = c.json;
  options.max = c.max;
  options.show = c.show;
  return reportInMemory(c.options, c.definition, c.input, c.blockSize, options, plan, c.japanese, c.failsAtEnd);
}

// Fields of each sort the check looks at: ASCII that fits or not, numbers that are not,
// Shift-JIS of one and two bytes, bytes that are none, NULs, quotes, TABs.
std::string randomField(std::mt19937& random, bool utf8Looking) {
  static const std::vector<std::string> kPieces = {
      "a", "Z", "1", "42", "-3", "x7", " ", "\"", "\"\"", "\t",
      "\x82\xa0",  // あ
      "\x93\x8c",  // 東
      "\xb1\xde",  // ｱﾞ
      "\x82\x60",  // Ａ
  };
  static const std::vector<std::string> kRare = {"\x82", "\x80", "\xfd", std::string(1, '\0'), "\x81\x7f"};
  static const std::vector<std::string> kUtf8 = {"\xe3\x81\x82", "\xe6\x9d\xb1", "\xc3\xa9", "\xf0\x9f\x98\x80",
                                                 "\xe2\x80\x94"};
  std::string field;
  const int pieces = std::uniform_int_distribution<int>(0, 6)(random);
  for (int i = 0; i < pieces; ++i) {
    if (utf8Looking) {
      field += random() % 3 == 0 ? kUtf8[random() % kUtf8.size()] : std::string(1, static_cast<char>('a' + random() % 26));
    } else if (random() % 30 == 0) {
      field += kRare[random() % kRare.size()];
    } else {
      field += kPieces[random() % kPieces.size()];
    }
  }
  if (random() % 700 == 0) field += std::string(std::uniform_int_distribution<std::size_t>(30, 1100)(random), 'w');
  return field;
}

std::string randomDefinition(std::mt19937& random, bool layouts) {
  static const char kTypes[] = "9MNXZ";
  const auto items = [&](int most) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(1, most)(random);
    for (int i = 0; i < count; ++i) {
      text += kTypes[random() % 5];
      text += "," + std::to_string(std::uniform_int_distribution<int>(1, 9)(random) * 2) + "\n";
    }
    return text;
  };
  if (!layouts) return items(6);
  // The first field names the layout: 1 byte of X holds H, D or T; [*] takes the rest, or none does.
  std::string text = "[H]\nX,1\n" + items(3) + "[D]\nX,1\n" + items(4) + "[T]\nX,1\n" + items(2);
  if (random() % 2 == 0) text += "[*]\nX,2\n" + items(2);
  return text;
}

// Lines of the profile's sort, with lines that tavrenso stops at (too many fields, a field past
// its limit) anywhere, and now and then deep in the input only, or bytes of no UTF-8 there.
std::string randomInput(std::mt19937& random, int profile, const Settings& settings, bool layouts) {
  const char delimiter = static_cast<char>(settings.delimiter);
  const int lines = std::uniform_int_distribution<int>(20, 400)(random);
  const bool utf8Looking = profile == 1;
  const bool late = profile == 2 || (profile == 1 && random() % 2 == 0);
  const int lateTrouble = late ? std::uniform_int_distribution<int>(lines / 2, lines)(random) : -1;
  std::string text;
  if (random() % 6 == 0) text += "\xef\xbb\xbf";
  if (random() % 4 == 0) text += "code,name,city\n";  // a header without digits
  for (int line = 0; line < lines; ++line) {
    if (random() % 25 == 0) {
      text += random() % 2 == 0 ? "\n" : "\r\n";
      continue;
    }
    if (random() % 20 == 0 && !layouts) {  // a line that holds only a TAB or two
      text += "a\tb\n";
      continue;
    }
    int fields = std::uniform_int_distribution<int>(1, 7)(random);
    if (line == lateTrouble || random() % 150 == 0) fields = 300;  // too many fields
    for (int f = 0; f < fields; ++f) {
      if (f > 0) text += delimiter;
      if (layouts && f == 0) {
        static const char* kNames[] = {"H", "D", "D", "D", "T", "Q", "XY"};
        text += kNames[random() % std::size(kNames)];
        continue;
      }
      std::string field = randomField(random, utf8Looking && line != lateTrouble);
      if (line == lateTrouble && random() % 2 == 0) field += "\x82\xa0\x80";
      if (settings.quoted && random() % 3 == 0) field = "\"" + field + "\"";
      text += field;
    }
    text += random() % 5 == 0 ? "\r\n" : "\n";
  }
  switch (random() % 8) {
    case 0: text += "no,line,feed"; break;
    case 1: text += "\x1a" "after,the,end\n"; break;
    case 2: text += "\x1a"; break;
    default: break;
  }
  return text;
}

Case randomCase(std::mt19937& random, int n) {
  Case c;
  c.options.quoted = random() % 3 == 0;
  if (random() % 5 == 0) c.options.delimiter = '\t';
  c.options.upperCase = random() % 8 == 0;
  c.options.longOptions.header = random() % 6 == 0;
  const bool layouts = random() % 5 == 0;
  c.definition = randomDefinition(random, layouts);
  c.input = randomInput(random, n % 3, c.options, layouts);
  c.json = random() % 2 == 0;
  c.japanese = random() % 4 == 0;
  static constexpr std::uint64_t kMax[] = {1, 2, 3, 20, 50, 0};
  c.max = kMax[random() % std::size(kMax)];
  if (random() % 6 == 0) c.show = 1 + random() % 30;
  c.blockSize = std::size_t{1} << (4 + random() % 10);
  c.failsAtEnd = random() % 10 == 0;
  return c;
}

// UTF-8 as --from utf-8 reads it: characters with a form and the neighbours that take one,
// characters without one and invalid sequences (each stops the decoding, which the check goes
// on behind), a byte order mark at the start now and then, and lines tavrenso stops at.
Case randomUtf8Case(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {
      "a", "Z", "1", "42", " ", "\t", "\"",
      "\xe3\x81\x82",          // あ
      "\xe6\x9d\xb1",          // 東
      "\xef\xbd\xb1",          // ｱ
      "\xef\xbc\xa1",          // Ａ
      "\xe3\x80\x9c", "\xe2\x88\x92", "\xe2\x80\x96", "\xe2\x80\x94", "\xc2\xa2",
      "\xc2\xa3", "\xc2\xac", "\xc2\xa5", "\xe2\x80\xbe",  // the neighbours
  };
  static const std::vector<std::string> kRare = {
      "\xf0\x9f\x98\x80",  // an emoji: no form
      "\xf0\xa0\xae\xb7",  // 𠮷: no form
      "\xef\xbb\xbf",       // a byte order mark inside the text: no form
      "\xc3\xa9",            // é: no form
      "\xe3\x81",            // cut short
      "\xc0\xaf",            // overlong
      "\xed\xa0\x80",       // a surrogate
  };
  Case c;
  c.options.longOptions.fromUtf8 = true;
  c.options.quoted = random() % 3 == 0;
  if (random() % 6 == 0) c.options.delimiter = '\t';
  c.options.longOptions.header = random() % 4 == 0;
  static const char* kReplacements[] = {"", "", "?", "\x81\xac"};  // 〓
  c.options.longOptions.replacement = kReplacements[random() % std::size(kReplacements)];
  const bool layouts = random() % 5 == 0;
  c.definition = randomDefinition(random, layouts);
  const char delimiter = static_cast<char>(c.options.delimiter);
  static constexpr unsigned kRareness[] = {3, 25, 80};  // one piece in so many
  const unsigned rare = kRareness[random() % std::size(kRareness)];
  std::string& text = c.input;
  if (random() % 3 == 0) text += "\xef\xbb\xbf";
  const int lines = std::uniform_int_distribution<int>(20, 300)(random);
  for (int line = 0; line < lines; ++line) {
    if (random() % 25 == 0) {
      text += random() % 2 == 0 ? "\n" : "\r\n";
      continue;
    }
    int fields = std::uniform_int_distribution<int>(1, 6)(random);
    if (random() % 120 == 0) fields = 300;  // too many fields
    for (int f = 0; f < fields; ++f) {
      if (f > 0) text += delimiter;
      if (layouts && f == 0) {
        static const char* kNames[] = {"H", "D", "D", "T", "Q"};
        text += kNames[random() % std::size(kNames)];
        continue;
      }
      std::string field;
      const int pieces = std::uniform_int_distribution<int>(0, 6)(random);
      for (int i = 0; i < pieces; ++i) {
        field += random() % rare == 0 ? kRare[random() % kRare.size()]
                                                             : kPieces[random() % kPieces.size()];
      }
      if (random() % 400 == 0) field += std::string(std::uniform_int_distribution<std::size_t>(30, 1100)(random), 'w');
      if (c.options.quoted && random() % 3 == 0) field = "\"" + field + "\"";
      text += field;
    }
    text += random() % 5 == 0 ? "\r\n" : "\n";
  }
  switch (random() % 8) {
    case 0: text += "no,line,feed"; break;
    case 1: text += "\x1a" "after,the,end\n"; break;
    case 2: text += "\xe3\x81"; break;  // cut short at the end
    default: break;
  }
  c.json = random() % 2 == 0;
  c.japanese = random() % 4 == 0;
  static constexpr std::uint64_t kMax[] = {1, 2, 3, 20, 0};
  c.max = kMax[random() % std::size(kMax)];
  if (random() % 8 == 0) c.show = 1 + random() % 10;
  c.blockSize = std::size_t{1} << (4 + random() % 10);
  c.failsAtEnd = random() % 10 == 0;
  return c;
}

std::string described(const ParallelStatistics& s) {
  return "replayed " + std::to_string(s.replayed) + ", converted again " + std::to_string(s.convertedAgain) +
         ", handed on " + std::to_string(s.handedOn) + ", undecoded " + std::to_string(s.undecoded);
}

void expectSame(const Checked& one, const Checked& threads, const std::string& where) {
  ASSERT_EQ(one.report, threads.report) << where;
  ASSERT_EQ(one.outcome.status, threads.outcome.status) << where;
  ASSERT_EQ(one.outcome.tavrensoStatus, threads.outcome.tavrensoStatus) << where;
  ASSERT_EQ(one.outcome.records, threads.outcome.records) << where;
  ASSERT_EQ(one.outcome.outputBytes, threads.outcome.outputBytes) << where;
  ASSERT_EQ(one.outcome.inputUnreadable, threads.outcome.inputUnreadable) << where;
  ASSERT_EQ(one.outcome.definitionUnreadable, threads.outcome.definitionUnreadable) << where;
}

TEST(ParallelCheck, ReportsWhatOneThreadReports) {
  std::mt19937 random(20270104);
  ParallelStatistics statistics;
  for (int n = 0; n < 240; ++n) {
    const Case c = randomCase(random, n);
    const Checked one = runCheck(c, ParallelPlan{});
    static constexpr std::size_t kChunks[] = {6, 90, 400, 4096};
    for (const std::size_t chunk : kChunks) {
      const std::uint64_t threadsAfter = random() % 3 == 0 ? 0 : chunk * (1 + random() % 3);
      const ParallelPlan plan{1 + static_cast<int>(random() % 4), chunk, threadsAfter, &statistics};
      expectSame(one, runCheck(c, plan),
                 "case " + std::to_string(n) + ", " + std::to_string(plan.threads) + " threads, chunk " +
                     std::to_string(chunk) + "\ndefinition\n" + c.definition + "input " + hex(c.input));
      if (HasFatalFailure()) return;
    }
  }
  // The chunks reached the workers and were taken up, and the writer converted others itself.
  EXPECT_GE(statistics.replayed, 3000U) << described(statistics);
  EXPECT_GE(statistics.convertedAgain, 150U) << described(statistics);

  // --from utf-8: each chunk decoded where it is checked.
  ParallelStatistics utf8;
  for (int n = 0; n < 200; ++n) {
    const Case c = randomUtf8Case(random);
    const Checked one = runCheck(c, ParallelPlan{});
    static constexpr std::size_t kChunks[] = {12, 60, 300, 4096};
    for (const std::size_t chunk : kChunks) {
      const std::uint64_t threadsAfter = random() % 3 == 0 ? 0 : chunk * (1 + random() % 3);
      const ParallelPlan plan{1 + static_cast<int>(random() % 4), chunk, threadsAfter, &utf8};
      expectSame(one, runCheck(c, plan),
                 "UTF-8 case " + std::to_string(n) + ", " + std::to_string(plan.threads) + " threads, chunk " +
                     std::to_string(chunk) + ", replacement " + hex(c.options.longOptions.replacement) +
                     (c.options.longOptions.header ? ", --header" : "") + (c.options.quoted ? ", -q" : "") +
                     ", max " + std::to_string(c.max) + ", block " + std::to_string(c.blockSize) +
                     (c.failsAtEnd ? ", failing at the end" : "") + (c.show > 0 ? ", --show" : "") + "\ndefinition\n" + c.definition + "input " + hex(c.input));
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GE(utf8.undecoded, 400U) << described(utf8);
  EXPECT_GE(utf8.replayed, 1500U) << described(utf8);
  EXPECT_GE(utf8.convertedAgain, 100U) << described(utf8);
}

// Each finding kind past --max in every chunk: those listed are the first in the input, and
// the counts all of them; a stop in one chunk makes every later chunk's first error a repeat.
// With a --max of thousands, a large chunk lists more than it keeps: the writer converts it.
TEST(ParallelCheck, ListsTheFirstFindingsOfTheInput) {
  ParallelStatistics statistics;
  ParallelStatistics overCap;  // chunks of 1200 lines, each with a cut
  std::string input;
  for (int line = 1; line <= 3000; ++line) {
    input += std::to_string(line) + ",abcdefghijkl," + (line % 7 == 0 ? "x" : "12") + "\n";
    if (line % 500 == 0) input += "1,2,3,4,5,6\n";  // too many fields
  }
  for (const bool json : {false, true}) {
    for (const std::uint64_t max : {1U, 5U, 40U, 2000U}) {
      Case c;
      c.definition = "9,6\nM,4\n9,2\n";
      c.input = input;
      c.json = json;
      c.max = max;
      const Checked one = runCheck(c, ParallelPlan{});
      for (const std::size_t chunk : {32U, 1000U, 9000U, 30000U}) {
        ParallelStatistics& counted = max == 2000 && chunk == 30000 ? overCap : statistics;
        expectSame(one, runCheck(c, ParallelPlan{4, chunk, 0, &counted}),
                   "max " + std::to_string(max) + ", chunk " + std::to_string(chunk));
      }
    }
  }
  EXPECT_GE(statistics.replayed, 1000U) << described(statistics);
  EXPECT_EQ(0U, overCap.replayed) << described(overCap);
}

// What runs on from line to line, each input cut at every chunk size up to a few lines: the
// chunk's check must start where the input's stands, or leave the chunk to the writer.
TEST(ParallelCheck, CarriesWhatRunsAcrossLines) {
  const auto repeat = [](const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
  };
  struct Run {
    const char* name;
    std::string definition;
    std::string input;
    bool quoted;
    bool header;
    std::uint64_t show;
  };
  const Run runs[] = {
      // tavrenso stops at a line with a TAB, which has no record end: the TAB counts on into the
      // next line of the TAB hint.
      {"a TAB hint past a stopped line", "M,5\n", repeat("a\tb\n", 6) + "x\ty,1\nplain\n" + repeat("a\tb\n", 6), false,
       false, 0},
      // UTF-8 up to a Shift-JIS byte deep in the input: the findings held until then are let go.
      {"UTF-8 up to a late byte", "M,4\nM,3\n",
       "\xef\xbb\xbf" + repeat("\xe3\x81\x82\xe3\x81\x82,ab\n", 12) + "\x82\xa0\x80,x\n" + repeat("abcdef,1\n", 4), false,
       false, 0},
      {"UTF-8 to the end", "M,4\nM,3\n", repeat("\xe3\x81\x82\xe3\x81\x82,ab\n", 12) + "\xe6\x9d\xb1,c\n", false, false, 0},
      {"a stop, then more", "9,3\nM,2\n", repeat("1,ab\n", 5) + "1,2,3\n" + repeat("12,abc\n", 5) + "1,2,3\n", false, false,
       0},
      {"the first records shown", "9,3\nX,4\n", repeat("7,\x82\xa0\x82\xa2\x82\xa4\n", 9), false, false, 5},
      {"a header line", "M,4\n9,2\n", "name,city\n12,34\n" + repeat("ab,12\n", 8), false, false, 0},
      {"a header skipped", "M,4\n9,2\n", "name,city\nhead,er\n12,34\n" + repeat("ab,12\n", 8), false, true, 0},
      {"quotes", "M,3\nM,3\n", repeat("\"ab\",c\n", 4) + "a\"b\",\"c\"d\n" + repeat("\"abcd\",e\n", 4) + "\"open,x\n", true,
       false, 0},
      {"quotes without -q", "M,3\n", repeat("ab\n", 4) + repeat("\"ab\"\n", 4), false, false, 0},
      {"X items scrubbed", "X,2\nX,6\n", repeat("\x82\xa0,\x93\x8c\x82\xa0\n", 8), false, false, 0},
      {"a Ctrl-Z, bytes after it", "M,2\n", repeat("ab\n", 8) + "\x1a" "cd\nef", false, false, 0},
      {"no last line feed", "M,2\n", repeat("abc\n", 8) + "abc", false, false, 0},
      {"layouts", "[H]\nX,1\nM,2\n[D]\nX,1\n9,3\n[*]\nX,2\nM,1\n",
       repeat("H,abc\nD,1\nD,12345\nZZ,q\n", 4) + "Q\n" + repeat("D,7\n", 3), false, false, 0},
      {"layouts, none for a line", "[H]\nX,1\nM,2\n[D]\nX,1\n9,3\n", repeat("H,ab\nD,1\nQ,z\n", 4), false, false, 0},
  };
  // Each run in text and JSON, listing 1 and 3 of each kind, against one thread at every chunk size.
  const auto atEveryChunk = [](Case c, const std::string& name, ParallelStatistics& statistics) {
    for (const bool json : {false, true}) {
      for (const std::uint64_t max : {1U, 3U}) {
        c.json = json;
        c.max = max;
        const Checked one = runCheck(c, ParallelPlan{});
        for (std::size_t chunk = 4; chunk <= 80; ++chunk) {
          expectSame(one, runCheck(c, ParallelPlan{3, chunk, 0, &statistics}),
                     name + ", max " + std::to_string(max) + ", chunk " + std::to_string(chunk));
          if (HasFatalFailure()) return;
        }
      }
    }
  };
  ParallelStatistics statistics;
  for (const Run& run : runs) {
    Case c;
    c.definition = run.definition;
    c.input = run.input;
    c.options.quoted = run.quoted;
    c.options.longOptions.header = run.header;
    c.show = run.show;
    atEveryChunk(c, run.name, statistics);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(statistics.replayed, 3000U) << described(statistics);

  // --from utf-8: what the decoders of the chunks count is the input's, the byte order mark is
  // dropped only at the data's start, and every character that stops the decoding is listed.
  const std::string neighbours =
      "\xe3\x80\x9c,\xe2\x88\x92,\xe2\x80\x96\n\xe2\x80\x94,\xc2\xa2,\xc2\xa3\n\xc2\xac,\xc2\xa5,\xe2\x80\xbe\n";
  const std::string withoutForm = "a\xf0\x9f\x98\x80,\xf0\xa0\xae\xb7\n\xf0\x9f\x98\x80\nb,c\xef\xbb\xbf\n";
  const std::string invalid = "\xe3\x81,x\n\xc0\xaf\nq,\xed\xa0\x80z\n";
  struct Utf8Run {
    const char* name;
    std::string definition;
    std::string input;
    bool header;
    const char* replacement;
    bool quoted;
  };
  const Utf8Run utf8Runs[] = {
      {"the nine neighbours", "M,4\nX,2\nM,3\n", repeat(neighbours + "ab,cd,ef\n", 4), false, "", false},
      {"characters without a form", "M,4\nM,6\n", repeat("ab,cd\n" + withoutForm, 5), false, "", false},
      {"invalid sequences", "M,4\nM,3\n", repeat("ab,cd\n" + invalid, 5), false, "", false},
      {"all of them, quoted", "M,4\nN,4\nM,3\n",
       repeat("\"ab\",\"\xe3\x81\x82\"\n" + neighbours + withoutForm + invalid, 3), false, "", true},
      {"a byte order mark", "M,4\nM,3\n", "\xef\xbb\xbf" "abcdef,x\n" + repeat("ab,\xe2\x88\x92\n", 10), false, "", false},
      {"a byte order mark, a header", "M,4\nM,3\n",
       "\xef\xbb\xbfname,\xc2\xa5\n" + repeat("ab,\xe2\x88\x92\n", 10) + withoutForm, true, "", false},
      {"a header that stops", "M,4\nM,3\n", "na\xf0\x9f\x98\x80me,\xc2\xa5\n" + repeat(neighbours + invalid, 3), true,
       "", false},
      {"replaced by ?", "M,4\nM,6\n", repeat("ab,cd\n" + withoutForm + neighbours, 4) + invalid, false, "?", false},
      {"replaced by a geta mark", "M,4\nX,6\n", repeat(withoutForm + "ab,cd\n", 5), false, "\x81\xac", false},
  };
  ParallelStatistics utf8;
  for (const Utf8Run& run : utf8Runs) {
    Case c;
    c.definition = run.definition;
    c.input = run.input;
    c.options.longOptions.fromUtf8 = true;
    c.options.longOptions.header = run.header;
    c.options.longOptions.replacement = run.replacement;
    c.options.quoted = run.quoted;
    atEveryChunk(c, run.name, utf8);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(utf8.undecoded, 1000U) << described(utf8);
  EXPECT_GE(utf8.replayed, 6000U) << described(utf8);
}

}  // namespace
}  // namespace tavrenso::check
