// The parallel conversion against the sequential one, which is its oracle: for random tables
// and inputs, every thread count and chunk size must give the output, the notices, the message
// and the status of one thread, and the same mix of output and notices where both go to one
// stream (an output named /dev/stdout, or `>log 2>&1`).

#include "convert/parallel_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "codepage/cp932.h"
#include "convert/parallel_test_support.h"
#include "os/platform.h"
#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

using parallel_test::Case;
using parallel_test::convert;
using parallel_test::expectSame;
using parallel_test::Outcome;

// Lines of the bytes that matter (delimiters, quotes, CR, NUL, Ctrl-Z, lead and trail bytes,
// runs of letters), with now and then a line that ends the run: a field over the limit or one
// field too many, placed early, in the middle or last.
std::string randomInput(Random& random, const ItemTable& table, unsigned char delimiter) {
  const std::string tokens[] = {"a", "b", "z", ",", "\t", "\"", "\r", "\r\n", std::string(1, '\0'), "\x82",
                                "\xa0", "\x82\xa0", "\x93\x8c", "\xb6\xde", "abcdefghijklmnopqrstuvwxyz0123456789",
                                "\"q,\"\"r\""};
  const std::uint32_t lines = random.below(60);
  const std::uint32_t bad = random.below(4) == 0 ? random.below(lines + 1) : lines + 1;
  std::string input;
  for (std::uint32_t line = 0; line < lines; ++line) {
    if (line == bad) {
      if (random.below(2) == 0) {
        input += std::string(1025 + random.below(3), 'x');
      } else {
        for (int i = 0; i <= table.count; ++i) input += std::string(1, static_cast<char>(delimiter)) + "f";
      }
    }
    for (std::uint32_t n = random.below(12); n > 0; --n) input += tokens[random.below(std::size(tokens))];
    if (random.below(200) == 0) input += "\x1a";
    if (line + 1 < lines || random.below(3) != 0) input += "\n";
  }
  return input;
}

Settings randomSettings(Random& random) {
  const char types[] = {'M', 'M', '9', 'Z', 'N', 'X', 'X'};
  Settings settings;
  settings.table.count = static_cast<int>(random.below(6));
  for (int i = 0; i < settings.table.count; ++i) {
    const auto width = random.below(10) == 0 ? static_cast<std::int32_t>(random.below(3000))
                                             : static_cast<std::int32_t>(random.below(60)) - 2;
    settings.table.entries[static_cast<std::size_t>(i)] = {static_cast<unsigned char>(types[random.below(7)]), width};
  }
  settings.delimiter = random.below(4) == 0 ? '\t' : ',';
  settings.quoted = random.below(2) == 0;
  settings.upperCase = random.below(4) == 0;
  return settings;
}

std::string described(const ParallelStatistics& s) {
  return std::to_string(s.replayed) + " chunks replayed (" + std::to_string(s.noticeAtStart) +
         " with a notice first), " + std::to_string(s.convertedAgain) + " converted again, " +
         std::to_string(s.handedOn) + " handed on to one thread, " + std::to_string(s.undecoded) +
         " runs of UTF-8 decoded by chunks, " + std::to_string(s.patched) + " computed values filled in";
}

TEST(ParallelConversion, WritesWhatOneThreadWrites) {
  Random random(20261220);
  ParallelStatistics statistics;
  for (int round = 0; round < 200; ++round) {
    Case run;
    run.settings = randomSettings(random);
    run.input = randomInput(random, run.settings.table, run.settings.delimiter);
    run.readFails = random.below(5) == 0;
    if (random.below(5) == 0) run.outputLimit = random.below(4000);
    if (random.below(5) == 0) run.firstLine = INT32_MAX - static_cast<std::int32_t>(random.below(40));
    run.settings.longOptions.header = round % 4 == 3;
    // With -q, --cell-breaks joins lines inside quotes, which no chunk may cut.
    if (round % 4 == 1) run.settings.longOptions.cellBreaks = round % 8 == 1 ? " " : "";
    const Outcome oracle = convert(run, 1, 0);
    // With --header, one thread converts what follows the first line as if it began the input
    // one line on (unless a Ctrl-Z ends the data inside that line).
    if (const std::size_t lineFeed = run.input.find('\n');
        run.settings.longOptions.header && lineFeed != std::string::npos && run.input.find('\x1a') > lineFeed) {
      Case rest = run;
      rest.settings.longOptions.header = false;
      rest.input.erase(0, lineFeed + 1);
      rest.firstLine = static_cast<std::int32_t>(static_cast<std::uint32_t>(run.firstLine) + 1U);
      expectSame(oracle, convert(rest, 1, 0), "round " + std::to_string(round) + ", the first line cut off");
    }
    for (const int threads : {2, 3, 8}) {
      for (const std::size_t chunk : {1U, 2U, 5U, 16U, 64U, 300U, 4096U}) {
        // On 3 threads, this thread converts two chunks' worth before the threads start.
        const std::uint64_t threadsAfter = threads == 3 ? 2 * std::uint64_t{chunk} : 0;
        expectSame(oracle, convert(run, threads, chunk, threadsAfter, &statistics),
                   "round " + std::to_string(round) + ", " + std::to_string(threads) + " threads, chunk " +
                       std::to_string(chunk));
      }
    }
    if (HasFailure()) break;
  }
  // The workers' share of the chunks, half of what it was (702 replayed, 39 with a notice
  // first, 1364 converted again): a change that kept the input from them fails here.
  EXPECT_GE(statistics.replayed, 350U) << described(statistics);
  EXPECT_GE(statistics.noticeAtStart, 20U) << described(statistics);
  EXPECT_GE(statistics.convertedAgain, 700U) << described(statistics);
}

// Files of header, data and trailer groups: random layouts whose trailers count and sum the
// data (and an end record that sums the trailers' sums), lines that no layout takes, given
// totals right and wrong, summed items that are no number, X items with notices, and every
// record end. The totals run across chunks as small as a line: each parallel run must write
// what one thread writes, also where a trailer's chunk comes after its data's and where a
// mismatch stops the run.
TEST(ParallelConversion, TotalsRunAcrossChunks) {
  Random random(20261222);
  ParallelStatistics statistics;
  const std::string texts[] = {"", "a", "\x93\x8c", "\xb6\xde", "7", "12", "0042", "x1"};
  for (int round = 0; round < 120; ++round) {
    const bool fallback = random.below(3) == 0;
    const bool ends = random.below(2) == 0;  // an end record, summing the trailers' sums
    const int dataItems = 1 + static_cast<int>(random.below(3));
    std::string definition = "[H]\nM,1\nX," + std::to_string(random.below(4)) + "\n[D]\nM,1\n";
    for (int i = 0; i < dataItems; ++i) {
      definition += random.below(3) == 0 ? "X,2\n" : "9," + std::to_string(random.below(5)) + "\n";
    }
    const bool sums = definition.find("9,", definition.find("[D]")) != std::string::npos;
    // The summed item must be a 9 item: the first of D's.
    int nine = 0;
    {
      int item = 0;
      for (std::size_t at = definition.find("[D]"); (at = definition.find('\n', at + 1)) != std::string::npos;) {
        if (at + 1 >= definition.size()) break;
        ++item;
        if (definition.compare(at + 1, 2, "9,") == 0 && nine == 0) nine = item;
      }
    }
    definition += "[T]\nM,1\n9," + std::to_string(random.below(4)) + " =count D\n";
    if (sums && nine > 0) definition += "9," + std::to_string(2 + random.below(6)) + " =sum D." + std::to_string(nine) + "\n";
    if (fallback) definition += "[*]\nM,2\n";
    if (ends && sums && nine > 0) definition += "[E]\nM,1\n9,9 =sum T.3\n9,3 =count T\n";
    Case run;
    TextReader definitions;
    definitions.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
    ASSERT_FALSE(loadDefinition(definitions, run.settings.table, run.settings.layouts)) << definition;
    run.settings.longOptions.recordEnd = static_cast<RecordEnd>(random.below(3));
    const std::uint32_t groups = 1 + random.below(12);
    for (std::uint32_t g = 0; g < groups; ++g) {
      run.input += "H," + texts[random.below(4)] + "\n";
      for (std::uint32_t n = random.below(6); n > 0; --n) {
        run.input += "D";
        for (int i = 0; i < dataItems; ++i) run.input += "," + texts[random.below(random.below(20) == 0 ? 8 : 7)];
        run.input += "\n";
      }
      if (random.below(15) == 0) run.input += (fallback ? "Q,z\n" : "Q\n");
      // A given count now and then: mostly wrong, sometimes right by chance.
      run.input += random.below(8) == 0 ? "T," + std::to_string(random.below(3)) + "\n" : "T\n";
      if (ends && random.below(2) == 0) run.input += "E\n";
    }
    if (random.below(3) == 0) run.input.pop_back();  // a last line without its line feed
    const Outcome oracle = convert(run, 1, 0);
    for (const int threads : {2, 4}) {
      for (const std::size_t chunk : {1U, 3U, 8U, 40U, 4096U}) {
        expectSame(oracle, convert(run, threads, chunk, 0, &statistics),
                   "round " + std::to_string(round) + ", " + std::to_string(threads) + " threads, chunk " +
                       std::to_string(chunk) + "\n" + definition + "\n" + run.input);
      }
    }
    if (HasFailure()) break;
  }
  // Half of what they were (294 values filled in, 886 chunks replayed, 184 converted again).
  EXPECT_GE(statistics.patched, 140U) << described(statistics);
  EXPECT_GE(statistics.replayed, 400U) << described(statistics);
  EXPECT_GE(statistics.convertedAgain, 90U) << described(statistics);
}

// Hundreds of narrow records in chunks that hold a few lines each, so that the workers convert
// nearly all of the input and the writer replays it: an X item first, where a kanji (which has
// no half-width form) gives a notice before any output byte of its record, and so of its chunk
// where the chunk begins with that line; now and then a line with one field too many; and half
// of the runs starting near the end of the line counter, which wraps as it does on one thread.
TEST(ParallelConversion, NarrowRecordsGoThroughTheWorkers) {
  // 東, ｶﾞ, か, 東京
  const std::string fields[] = {"", "a", "Bc", "\x93\x8c", "\xb6\xde", "\x82\xa9", "\x93\x8c\x8b\x9e"};
  Random random(20261221);
  ParallelStatistics statistics;
  for (int round = 0; round < 24; ++round) {
    Case run;
    run.settings.table.count = 2 + static_cast<int>(random.below(3));
    for (int i = 0; i < run.settings.table.count; ++i) {
      const unsigned char type = i == 0 ? 'X' : static_cast<unsigned char>("MX9N"[random.below(4)]);
      run.settings.table.entries[static_cast<std::size_t>(i)] = {type, 1 + static_cast<std::int32_t>(random.below(4))};
    }
    const std::uint32_t lines = 200 + random.below(400);
    const std::uint32_t bad = random.below(3) == 0 ? random.below(lines) : lines;
    for (std::uint32_t line = 0; line < lines; ++line) {
      const int count = run.settings.table.count + (line == bad ? 1 : 0);
      for (int i = 0; i < count; ++i) {
        if (i > 0) run.input += ',';
        run.input += fields[random.below(std::size(fields))];
      }
      run.input += '\n';
    }
    if (round % 2 == 1) run.firstLine = INT32_MAX - static_cast<std::int32_t>(random.below(lines));
    const Outcome oracle = convert(run, 1, 0);
    for (const int threads : {2, 4}) {
      for (const std::size_t chunk : {24U, 100U}) {
        expectSame(oracle, convert(run, threads, chunk, 0, &statistics),
                   "round " + std::to_string(round) + ", " + std::to_string(threads) + " threads, chunk " +
                       std::to_string(chunk));
      }
    }
    if (HasFailure()) break;
  }
  // Half of what they were: 10390 replayed, 3274 with a notice first.
  EXPECT_GE(statistics.replayed, 5000U) << described(statistics);
  EXPECT_GE(statistics.noticeAtStart, 1600U) << described(statistics);
}

// A full disk at every few bytes of a run with notices, then lines without any, then a last
// line with one field too many: the output stops at the same flush, and the notices before it
// are the same ones (or the error, when the disk lasts),
// whether the writer replays what a worker converted (narrow records) or converts the chunks
// again itself (records too long for a slot).
TEST(ParallelConversion, AWriteFailureStopsBeforeTheSameNotice) {
  for (const std::int32_t width : {3, 30}) {
    Case run;
    run.settings.table.count = 2;
    run.settings.table.entries[0] = {'X', 4};
    run.settings.table.entries[1] = {'M', width};
    for (int line = 0; line < 24; ++line) run.input += line % 2 == 0 ? "\x93\x8c\x8b\x9e,ab\n" : "a\x93\x8c,b\n";  // 東京
    run.input += "ab,c\nde,f\ngh,i\njk,l\na,b,c\n";
    const std::size_t total = convert(run, 1, 0).output.size();
    for (run.outputLimit = 0; run.outputLimit <= total; run.outputLimit += 3) {
      const Outcome oracle = convert(run, 1, 0);
      for (const std::size_t chunk : {9U, 40U}) {
        expectSame(oracle, convert(run, 3, chunk),
                   "width " + std::to_string(width) + ", limit " + std::to_string(run.outputLimit) + ", chunk " +
                       std::to_string(chunk));
      }
    }
  }
}

// The same text in UTF-8 and in code page 932.
struct TwoForms {
  std::string utf8, cp932;
};

// Random text of characters that code page 932 writes: the bytes that matter to the scanner,
// kanji, kana, half-width katakana, the nine neighbours, private use and any other character
// of the Basic Multilingual Plane that has a code.
TwoForms randomMappableText(Random& random) {
  const char32_t tokens[] = {'a', 'Z', '0', ',', '\t', '"', '\r', '\n', 0, 0x1A, 0x6771, 0x4EAC, 0x9AD9, 0x3042,
                             0x30AB, 0xFF76, 0xFF9E, 0x301C, 0x2212, 0x2016, 0x2014, 0x00A2, 0x00A3, 0x00AC,
                             0x00A5, 0x203E, 0xE000, 0x2170, 0xFF5E};
  TwoForms text;
  const std::uint32_t lines = random.below(40);
  for (std::uint32_t line = 0; line < lines; ++line) {
    for (std::uint32_t n = random.below(14); n > 0; --n) {
      char32_t c = tokens[random.below(std::size(tokens))];
      if (random.below(4) == 0) {
        do {
          c = 0x80 + random.below(0x10000 - 0x80);
        } while ((c >= 0xD800 && c < 0xE000) || cp932Entry(c) == kNoCp932Form);
      }
      if (c == 0x1A && random.below(8) != 0) continue;  // a Ctrl-Z ends the data: now and then
      appendUtf8(text.utf8, c);
      appendCp932(text.cp932, c);
    }
    if (line + 1 < lines || random.below(3) != 0) {
      text.utf8 += '\n';
      text.cp932 += '\n';
    }
  }
  return text;
}

// Settings of every type, -q and -t, without --header.
Settings randomTypedSettings(Random& random) {
  Settings settings = randomSettings(random);
  settings.table.count = 1 + static_cast<int>(random.below(5));
  const char types[] = {'9', 'Z', 'M', 'N', 'X'};
  for (int i = 0; i < settings.table.count; ++i) {
    settings.table.entries[static_cast<std::size_t>(i)] = {static_cast<unsigned char>(types[random.below(5)]),
                                                          static_cast<std::int32_t>(random.below(20))};
  }
  return settings;
}

// Decoding comes before everything else: UTF-8 text converts as the same text in code page
// 932 does (its encoding by the table), on one thread and on many, with --header too; where
// the input ends in a failed read, a sequence that the failure cut is no finding.
TEST(ParallelConversion, Utf8ConvertsAsItsCodePageForm) {
  Random random(20261222);
  ParallelStatistics statistics;
  for (int round = 0; round < 150; ++round) {
    Case run;
    run.settings = randomTypedSettings(random);
    run.settings.longOptions.header = round % 4 == 2;
    run.readFails = round % 5 == 1;
    const TwoForms text = randomMappableText(random);
    run.input = text.cp932;
    const Outcome oracle = convert(run, 1, 0);
    Case utf8 = run;
    utf8.utf8 = true;
    utf8.input = (round % 3 == 0 ? "\xEF\xBB\xBF" : "") + text.utf8;  // a byte order mark, dropped
    if (run.readFails) utf8.input += "\xE6\x9D";  // 東, cut
    const std::string where = "round " + std::to_string(round);
    expectSame(oracle, convert(utf8, 1, 0), where + ", one thread");
    for (const std::size_t chunk : {1U, 6U, 128U}) {
      expectSame(oracle, convert(utf8, 4, chunk, 0, &statistics), where + ", 4 threads, chunk " + std::to_string(chunk));
    }
    if (HasFailure()) break;
  }
  // Every run on threads decodes in its chunks (but one whose header took all of the data, or
  // whose first block stopped the decoding): most of 450.
  EXPECT_GE(statistics.undecoded, 400U) << described(statistics);
}

// A character without a code, or bytes that are no UTF-8, end the data as a failed read at
// that place would: the same output and notices, then the finding that names its line and
// item; on many threads as on one.
TEST(ParallelConversion, AStopInUtf8EndsTheDataAsAFailedReadThere) {
  const char* const stoppers[] = {"\xF0\x9F\x98\x80", "\xE2\x80\x8B", "\xE3\x81", "\xFF", "\xED\xA0\x80"};
  Random random(20261223);
  int stops = 0;
  for (int round = 0; round < 150; ++round) {
    Case run;
    run.settings = randomTypedSettings(random);
    TwoForms before = randomMappableText(random);
    before.utf8.erase(std::min(before.utf8.find('\x1a'), before.utf8.size()));  // the stop must be reached
    before.cp932.erase(std::min(before.cp932.find('\x1a'), before.cp932.size()));
    Case failing = run;
    failing.input = before.cp932;
    failing.readFails = true;
    const Outcome oracle = convert(failing, 1, 0);
    Case utf8 = run;
    utf8.utf8 = true;
    utf8.input = before.utf8 + stoppers[random.below(std::size(stoppers))] + randomMappableText(random).utf8;
    const Outcome one = convert(utf8, 1, 0);
    const std::string where = "round " + std::to_string(round);
    expectBytes("output", oracle.output, one.output, where);
    expectBytes("notices", oracle.notices, one.notices, where);
    EXPECT_EQ(1, one.status) << where;
    if (oracle.errors == formatted(msg::kInputReadFailed.sjis, {""})) {
      // The stop's own message, in the line where the failed read left the counter.
      const bool named = one.errors.starts_with("(" + std::to_string(oracle.lineAfter) + ")") &&
                         (one.errors.find("(U+") != std::string::npos || one.errors.find("UTF-8") != std::string::npos);
      EXPECT_TRUE(named) << where << ": " << hex(one.errors);
      ++stops;
    } else {
      expectBytes("errors", oracle.errors, one.errors, where);  // an error before the stop
    }
    for (const std::size_t chunk : {1U, 6U, 128U}) {
      expectSame(one, convert(utf8, 4, chunk), where + ", 4 threads, chunk " + std::to_string(chunk));
    }
    if (HasFailure()) break;
  }
  EXPECT_GE(stops, 50) << "rounds that reached the stop";
}

// With --replace, each character without a code is written as the replacement, with a notice
// where the scan meets it: the output and the message are those of the code page text with
// the replacement in its place, and on many threads everything is as on one, the notices
// in their places among the X items' too (the double-byte replacement in an X item gives one).
TEST(ParallelConversion, ReplacedCharactersAreNamedWhereTheyStand) {
  const char* const missing[] = {"\xF0\x9F\x98\x80", "\xE2\x80\x8B", "\xEF\xBB\xBF", "\xCC\x81", "\xF0\xA0\xAE\xB7"};
  const std::string replacements[] = {"?", "\x81\xAC"};  // ?, 〓
  Random random(20261224);
  std::uint64_t noticed = 0;
  ParallelStatistics statistics;
  for (int round = 0; round < 150; ++round) {
    Case run;
    run.settings = randomTypedSettings(random);
    run.settings.longOptions.header = round % 4 == 3;
    const std::string& replacement = replacements[round % 2];
    // Mappable text with characters without a code among it, also at the very start and end
    Case utf8 = run;
    utf8.utf8 = true;
    utf8.replacement = replacement;
    for (int piece = static_cast<int>(random.below(6)); piece >= 0; --piece) {
      if (random.below(3) != 0) {
        const std::size_t n = 1 + random.below(3);
        for (std::size_t k = 0; k < n; ++k) {
          utf8.input += missing[random.below(std::size(missing))];
          run.input += replacement;
        }
      }
      const TwoForms text = randomMappableText(random);
      utf8.input += text.utf8;
      run.input += text.cp932;
    }
    if (utf8.input.starts_with("\xEF\xBB\xBF")) {  // the first character dropped, not replaced
      utf8.input.insert(0, "a");
      run.input.insert(0, "a");
    }
    const Outcome sjis = convert(run, 1, 0);
    const Outcome one = convert(utf8, 1, 0, 0, &statistics);
    const std::string where = "round " + std::to_string(round);
    EXPECT_EQ(sjis.status, one.status) << where;
    expectBytes("output", sjis.output, one.output, where);
    expectBytes("errors", sjis.errors, one.errors, where);
    for (std::size_t at = one.notices.find("(U+"); at != std::string::npos; at = one.notices.find("(U+", at + 1)) {
      ++noticed;
    }
    for (const std::size_t chunk : {1U, 6U, 40U, 128U}) {
      expectSame(one, convert(utf8, 4, chunk, 0, &statistics), where + ", 4 threads, chunk " + std::to_string(chunk));
    }
    if (HasFailure()) break;
  }
  // Half of what they were (348 notices; 1082 chunks replayed, 209 with a notice first).
  EXPECT_GE(noticed, 170U) << "notices of replaced characters";
  EXPECT_GE(statistics.replayed, 500U) << described(statistics);
}

// A file long enough for threads: cut into chunks by its size, with the threads from its first
// byte on. Notices all through it and a line with one field too many near its end give the
// same bytes in every stream, and the same status, as one thread gives.
TEST(ParallelConversion, AFileLongEnoughForThreadsConvertsAsOneThread) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / ("tavrenso-parallel-" + std::to_string(std::random_device{}()));
  Settings settings;
  settings.table.count = 2;
  settings.table.entries[0] = {'X', 4};
  settings.table.entries[1] = {'M', 12};
  std::string input;
  for (int line = 0; input.size() < (std::size_t{9} << 20); ++line) {
    input += line % 997 == 0 ? "\x93\x8c," : "ab,";  // 東: a notice
    input += std::to_string(line) + (line == 400000 ? ",extra\n" : "\n");
  }
  std::ofstream(path, std::ios::binary) << input;
  ParallelStatistics statistics;
  Outcome outcomes[2];
  Finding findings[2];
  for (const int threads : {1, 4}) {
    Outcome& o = outcomes[threads == 1 ? 0 : 1];
    Finding& failed = findings[threads == 1 ? 0 : 1];
    TextReader reader;
    reader.open(openForReading(path.string().c_str()), "input");
    TextWriter out, standardOutput;
    out.openMemory(&o.output, TextWriter::kDefaultBufferSize);
    standardOutput.openMemory(&o.notices, 17);
    NoticeWriter notices(standardOutput);
    ConversionSink sink{out, notices, 1};
    Conversion conversion{settings, reader, sink};
    failed = convertInParallel(conversion, {threads, 0, 0, &statistics});
    o.lineAfter = sink.lineNumber;
    out.close();
    standardOutput.close();
    reader.close();
  }
  fs::remove(path);
  EXPECT_EQ(&msg::kTooManyFields, findings[0].message);
  EXPECT_EQ(400001, findings[0].line);
  EXPECT_EQ(findings[0].message, findings[1].message);
  EXPECT_EQ(findings[0].line, findings[1].line);
  EXPECT_EQ(findings[0].item, findings[1].item);
  EXPECT_EQ(outcomes[0].lineAfter, outcomes[1].lineAfter);
  EXPECT_TRUE(outcomes[0].output == outcomes[1].output) << "outputs of " << outcomes[0].output.size() << " and "
                                                        << outcomes[1].output.size() << " bytes differ";
  EXPECT_TRUE(outcomes[0].notices == outcomes[1].notices);
  EXPECT_GE(statistics.replayed, 10U) << described(statistics);
}

}  // namespace
}  // namespace tavrenso
