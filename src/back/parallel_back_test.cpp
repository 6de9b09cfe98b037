// tavrenso-back on threads against the one-thread run, which is its oracle: for random records
// of a plain table and of layouts, at every record end, with and without -q and --to utf-8,
// every thread count and chunk size must give the lines, the notices, the message and the
// status of one thread, and the same mix of lines and notices where both go to one stream;
// errors deep in the input included (a byte that cannot be written back, a missing record end,
// a record that starts as no layout, the input ending inside a record, a failed read, a failed
// write).

#include "back/parallel_back.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "back/record_layouts.h"
#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

// A plain table, one of 1-byte items (whose lines outgrow a chunk's cap under -q), and layouts
// told by a one-byte name.
const char* const kDefinitions[] = {
    "M,3\n9,4\nN,2\nM,1\n",
    "M,1\nM,1\nM,1\nM,1\nM,1\n",
    "[H]\nM,1\nM,5\n[D]\nM,1\n9,4\nM,4\n[T]\nM,1\n9,3\n9,4\n",
};

struct Case {
  Settings settings;
  RecordEnd end = RecordEnd::CrLf;
  bool utf8 = false;
  std::string input;
  bool readFails = false;
  std::size_t outputLimit = SIZE_MAX;  // a flush past this many bytes of lines fails
};

struct Outcome {
  int status = 0;
  std::int64_t number = 0;  // where the conversion left its record number
  std::string output, notices, errors;
  std::string mixed;  // every stream into one, in the order the flushes reach it
};

// Converts as tavrenso-back does, through small buffers so that flushes fall often.
void reverseInto(const Case& run, const ParallelPlan& plan, std::string& output, std::string& notices,
                 std::string& errors, Outcome& outcome) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(run.input.data()), run.input.size(), 7, run.readFails);
  reader.keepEveryByte();
  TextWriter out, standardOutput, standardError;
  out.openMemory(&output, 61, run.outputLimit);
  standardOutput.openMemory(&notices, 17);
  standardError.openMemory(&errors, 0);
  std::unique_ptr<RecordLayouts> layouts;
  if (!run.settings.layouts.list.empty()) {
    layouts = std::make_unique<RecordLayouts>(run.settings, LineOptions{}, recordEndLength(run.end));
  }
  LineMaker lines(run.settings, {});
  ReverseConversion conversion{reader, lines, run.end, out, standardOutput, run.utf8, layouts.get()};
  const Finding failed = reverseInParallel(conversion, {run.settings, {}}, plan);
  outcome.number = conversion.number;
  if (failed) writeFinding(standardError, failed);
  if (!out.close() && failed.message != &msg::kOutputWriteFailed) {
    standardError.writeMessage(msg::kOutputWriteFailed, {""});
  }
  standardOutput.close();
  outcome.status = failed ? 1 : 0;
}

Outcome reverse(const Case& run, int threads, std::size_t chunkBytes, std::uint64_t threadsAfter,
                ParallelStatistics* statistics = nullptr) {
  ParallelPlan plan{threads, chunkBytes, threadsAfter, statistics};
  Outcome o;
  reverseInto(run, plan, o.output, o.notices, o.errors, o);
  plan.statistics = nullptr;
  Outcome mixed;
  reverseInto(run, plan, o.mixed, o.mixed, o.mixed, mixed);
  return o;
}

void expectSame(const Outcome& oracle, const Outcome& got, const std::string& where) {
  EXPECT_EQ(oracle.status, got.status) << where;
  expectBytes("lines", oracle.output, got.output, where);
  expectBytes("notices", oracle.notices, got.notices, where);
  expectBytes("errors", oracle.errors, got.errors, where);
  expectBytes("all streams in one", oracle.mixed, got.mixed, where);
  if (oracle.errors != formatted(msg::kOutputWriteFailed.sjis, {""})) {
    EXPECT_EQ(oracle.number, got.number) << where;
  }
}

// Item bytes that write back, with now and then one that does not: a line feed, a byte of no
// character, a lone lead byte, the delimiter, a quote.
std::string randomItem(Random& random, unsigned char type, std::int32_t width) {
  const char safe[] = {'a', 'b', 'Z', '7', '0', ' ', ' '};
  const char hostile[] = {'\n', '\x80', '\x82', ',', '"', '\xa0'};
  std::string item;
  if (type == '9') {
    if (random.below(5) == 0) return std::string(static_cast<std::size_t>(width), ' ');  // a notice
    for (std::int32_t i = 0; i < width; ++i) item += static_cast<char>('0' + random.below(10));
  } else {
    for (std::int32_t i = 0; i < width; ++i) item += safe[random.below(sizeof safe)];
    if (random.below(10) == 0 && width >= 2) item.replace(0, 2, "\x82\xa0");  // あ
  }
  if (random.below(300) == 0) item[random.below(static_cast<std::uint32_t>(width))] = hostile[random.below(sizeof hostile)];
  return item;
}

std::string randomRecord(Random& random, const ItemTable& table, const std::string& name, RecordEnd end) {
  std::string record;
  for (int i = 0; i < table.count; ++i) {
    const ItemDef& item = table.entries[static_cast<std::size_t>(i)];
    record += i == 0 && !name.empty() ? name : randomItem(random, item.type, item.width);
  }
  if (random.below(400) == 0) {
    record += "?";  // one byte too many: the record end is missing
  } else if (end == RecordEnd::CrLf) {
    record += "\r\n";
  } else if (end == RecordEnd::Lf) {
    record += "\n";
  }
  return record;
}

Case randomCase(Random& random) {
  Case run;
  const char* definition = kDefinitions[random.below(std::size(kDefinitions))];
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition), std::strlen(definition), 64);
  EXPECT_FALSE(loadDefinition(reader, run.settings.table, run.settings.layouts));
  run.settings.quoted = random.below(2) == 0;
  run.end = static_cast<RecordEnd>(random.below(3));
  run.utf8 = random.below(4) == 0;
  const std::uint32_t records = random.below(300);
  for (std::uint32_t r = 0; r < records; ++r) {
    const Layouts& layouts = run.settings.layouts;
    if (layouts.list.empty()) {
      run.input += randomRecord(random, run.settings.table, "", run.end);
    } else {
      const Layout& layout = layouts.list[random.below(static_cast<std::uint32_t>(layouts.list.size()))];
      run.input += randomRecord(random, layout.table, random.below(500) == 0 ? "X" : layout.name, run.end);
    }
  }
  if (random.below(4) == 0 && !run.input.empty()) run.input.resize(run.input.size() - 1 - random.below(5) % run.input.size());
  run.readFails = random.below(5) == 0;
  if (random.below(6) == 0) run.outputLimit = random.below(3000);
  return run;
}

std::string described(const ParallelStatistics& s) {
  return std::to_string(s.replayed) + " chunks replayed, " + std::to_string(s.convertedAgain) + " converted again, " +
         std::to_string(s.handedOn) + " handed on to one thread";
}

TEST(ParallelBack, WritesWhatOneThreadWrites) {
  ParallelStatistics statistics;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    const Case run = randomCase(random);
    const Outcome oracle = reverse(run, 1, 0, 0);
    for (const int threads : {2, 4}) {
      for (const std::size_t chunk : {std::size_t{9}, std::size_t{40}, std::size_t{130}, std::size_t{1000}}) {
        const std::uint64_t threadsAfter = threads == 4 ? 2 * std::uint64_t{chunk} : 0;
        expectSame(oracle, reverse(run, threads, chunk, threadsAfter, &statistics),
                   "seed " + std::to_string(seed) + ", " + std::to_string(threads) + " threads, chunks of " +
                       std::to_string(chunk));
      }
    }
  }
  // Each path was taken, many times over.
  EXPECT_GE(statistics.replayed, 6000U) << described(statistics);
  EXPECT_GE(statistics.convertedAgain, 3U) << described(statistics);
  EXPECT_GE(statistics.handedOn, 20U) << described(statistics);
}

// A layout named 0 with a 2-digit first item has the form 00, which a chunk can end inside: one
// byte 0 there is no record of [*] yet, whatever its own length, as the byte after it may make
// it 00. Records of 1 and 2 bytes without record ends put that byte at the end of every kind of
// chunk.
TEST(ParallelBack, CarriesARecordWhoseFormTheChunkCuts) {
  Case run;
  const std::string definition = "[0]\n9,2\n[*]\nM,1\n";
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
  ASSERT_FALSE(loadDefinition(reader, run.settings.table, run.settings.layouts));
  run.end = RecordEnd::None;
  run.input = "1000000\xc4\xb3" "00SSSS0000000000\xc4\xb3" "0000000000\xc4\xb3" "00";  // ﾄｳ among them
  const Outcome oracle = reverse(run, 1, 0, 0);
  ASSERT_EQ(0, oracle.status) << hex(oracle.errors);
  for (const int threads : {2, 4}) {
    for (std::size_t chunk = 2; chunk <= 30; ++chunk) {
      for (const std::uint64_t threadsAfter : {std::uint64_t{0}, std::uint64_t{chunk}}) {
        expectSame(oracle, reverse(run, threads, chunk, threadsAfter),
                   std::to_string(threads) + " threads, chunks of " + std::to_string(chunk) + " after " +
                       std::to_string(threadsAfter));
      }
    }
  }
}

}  // namespace
}  // namespace tavrenso
