// Whole runs of the tool in process, driven by libFuzzer: one input becomes the option
// letters, the definition file and the input file, the run goes through the real command
// line and real files, and afterwards the rules that hold for every run are checked.
//
// An input:
//   byte 0  option bits: 1 -t, 2 -c (after -t, so it wins), 4 -q, 8 -u, 16 raw (see below);
//           bits 5-7: 0 one thread, else a thread count and chunk size of kParallel
//   byte 1  bits 0-2: the input block size, bits 3-5: the output buffer size (kSizes);
//           bits 6-7: the command line: 0 "-opts -f def in out", 1 "in -opts out -f def",
//           2 the output names the input, 3 the output names the definition file
//   then    optionally kLongOptions and a byte of --long options: bit 0 --from utf-8, bit 1
//           --header, bits 2-3 --cell-breaks (0 none, 1 "", 2 " ", 3 "<br>"), bit 4 the
//           spelling --from=UTF8, bit 5 the long options after the other words, bit 6
//           --replace (kReplacement)
//   then    the definition file, up to the first kSeparator byte; after it, the input file
// Without the raw bit, a lead byte that no trail byte follows is replaced by 'A' before the
// run: a field that itself ends in half a character is written as it stands, so only then
// can every item be required to end on a whole character. With --from utf-8 the input is
// taken as it stands (the raw bit means nothing): decoded, it holds whole characters only.
//
// With --from utf-8, an input that decodes whole (up to a Ctrl-Z) is also encoded by the code
// page's table, and the run on that must give the same bytes, and the check on it must
// predict the UTF-8 run, as the check on the UTF-8 input does.
//
// The run on threads is checked against the same conversion on one thread, in memory.
//
// Several layouts and record ends: a definition with [NAME] lines (and computed items) loads
// layouts, and one whose first line is "#end=lf" or "#end=none" is run with --record-end lf
// or none. Such runs are checked against the same conversion in memory, at other block and
// buffer sizes and on one thread, and the check must predict them as it predicts the others
// (fuzzLayouts).
//
// The files are memfds named /proc/self/fd/N, created once and rewritten for each input.
// -p is never given: the key wait would block on a terminal.

#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "check/check_test_support.h"
#include "convert/record_scanner.h"
#include "codepage/cp932.h"
#include "codepage/sjis.h"
#include "convert/width_tables.h"
#include "tavrenso/run_tool.h"
#include "setup/item_table.h"
#include "setup/item_types.h"
#include "textio/messages.h"

namespace tavrenso {
namespace {

// The harness's shared files, outcome and checks.
using fuzz::check;
using fuzz::checkEveryRun;
using fuzz::contents;
using fuzz::Files;
using fuzz::kSeparator;
using fuzz::kSizes;
using fuzz::loadTable;
using fuzz::message;
using fuzz::Outcome;
using fuzz::reported;
using fuzz::rewrite;

// Threads and chunk bytes of the parallel runs: chunks from below a line to many lines.
struct ParallelRun {
  int threads;
  std::size_t chunkBytes;
};
constexpr std::array<ParallelRun, 7> kParallel = {{{2, 1}, {3, 3}, {8, 8}, {2, 20}, {3, 64}, {8, 300}, {2, 4096}}};
// Runs that would write more than this are skipped: a huge width is the e2e cases' business.
constexpr std::int64_t kMaxOutput = 1 << 20;
// Before the definition: the byte after it holds the --long options. No seed of the time
// before them starts its definition with it.
constexpr unsigned char kLongOptions = 0x1E;
constexpr const char* kCellBreaks[] = {"", " ", "<br>"};
// --replace's character: ASCII, which reads the same in every locale's command line.
constexpr const char* kReplacement = "?";

// The --long options of a long-option byte, as words of a command line.
std::vector<std::string> longOptionWords(unsigned bits) {
  std::vector<std::string> words;
  if (bits & 1) {
    if (bits & 16) {
      words.emplace_back("--from=UTF8");
    } else {
      words.emplace_back("--from");
      words.emplace_back("utf-8");
    }
  }
  if (bits & 2) words.emplace_back("--header");
  if (const unsigned breaks = (bits >> 2) & 3; breaks != 0) {
    words.emplace_back("--cell-breaks");
    words.emplace_back(kCellBreaks[breaks - 1]);
  }
  if (bits & 64) {
    words.emplace_back("--replace");
    words.emplace_back(kReplacement);
  }
  return words;
}

// The UTF-8 input up to its first Ctrl-Z (a byte order mark at the start dropped) encoded by
// the code page's table, the rest as it stands; false when a sequence there is no UTF-8 or a
// character has no code. A decoder of its own, strict as the reader's must be.
bool encodedByTable(const std::string& utf8, std::string& cp932) {
  const std::size_t end = std::min(utf8.find('\x1a'), utf8.size());
  std::size_t i = end >= 3 && utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  cp932.clear();
  while (i < end) {
    const auto first = static_cast<unsigned char>(utf8[i]);
    std::size_t size = 1;
    char32_t c = first;
    if (first >= 0xC2 && first <= 0xDF) {
      size = 2;
      c = first & 0x1FU;
    } else if (first >= 0xE0 && first <= 0xEF) {
      size = 3;
      c = first & 0x0FU;
    } else if (first >= 0xF0 && first <= 0xF4) {
      size = 4;
      c = first & 0x07U;
    } else if (first >= 0x80) {
      return false;
    }
    if (end - i < size) return false;
    for (std::size_t k = 1; k < size; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0U) != 0x80U) return false;
      c = c << 6 | (next & 0x3FU);
    }
    if ((size == 3 && c < 0x800) || (size == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += size;
    if (c < 0x80) {
      cp932 += static_cast<char>(c);
      continue;
    }
    std::uint16_t code = cp932Entry(c);
    if (code == kNoCp932Form) return false;
    if (code < kFirstCp932Code) code = kCp932Neighbours[code - 1].code;
    if (code >= 0x100) cp932 += static_cast<char>(code >> 8);
    cp932 += static_cast<char>(code & 0xFF);
  }
  cp932.append(utf8, end);
  return true;
}

std::string sanitised(std::string bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!isLeadByte(static_cast<unsigned char>(bytes[i]))) continue;
    if (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= kFirstTrailByte) {
      ++i;
    } else {
      bytes[i] = 'A';
    }
  }
  return bytes;
}

// The records a complete conversion writes: one per LF of the data as read (cut at the first
// Ctrl-Z, every CR dropped), and one more for a last line without its LF.
std::int64_t recordCount(const std::string& input) {
  std::int64_t records = 0;
  bool pending = false;
  for (const char c : input) {
    if (c == 0x1A) break;
    if (c == '\r') continue;
    pending = c != '\n';
    if (c == '\n') ++records;
  }
  return records + (pending ? 1 : 0);
}

// Walks item bytes by characters from the first: true when the last step stays inside.
bool endsOnWholeCharacter(const unsigned char* item, std::size_t size) {
  std::size_t i = 0;
  while (i < size) i += isLeadByte(item[i]) ? 2 : 1;
  return i == size;
}

bool hasSingleByteLetter(const unsigned char* item, std::size_t size, bool lowerOnly) {
  for (std::size_t i = 0; i < size; i += isLeadByte(item[i]) ? 2 : 1) {
    const unsigned char c = item[i];
    if ((c >= 'a' && c <= 'z') || (!lowerOnly && c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

void checkRecord(const ItemTable& table, const unsigned char* record, bool raw, bool upper) {
  const unsigned char* item = record;
  for (int i = 0; i < table.count; ++i) {
    const ItemDef& def = table.entries[static_cast<std::size_t>(i)];
    const auto size = static_cast<std::size_t>(std::max<std::int32_t>(def.width, 0));
    const WidthConversion conversion = itemTypeOf(def.type)->conversion;
    if (conversion == WidthConversion::ToHalfWidth) {
      for (std::size_t k = 0; k < size; ++k) check(!isLeadByte(item[k]), "an X item holds no double-byte character");
    }
    if (!raw) {
      check(endsOnWholeCharacter(item, size), "no item ends in the first half of a character");
      if (conversion == WidthConversion::ToFullWidth) {
        check(!hasSingleByteLetter(item, size, false), "an N item holds no single-byte letter");
      }
      if (upper) check(!hasSingleByteLetter(item, size, true), "-u leaves no single-byte a-z");
    }
    item += size;
  }
  check(item[0] == '\r' && item[1] == '\n', "every record ends in CR LF");
}

// The same conversion again, from memory and with other buffer sizes: the bytes must not
// depend on where the blocks and buffers end.
Outcome convertInMemory(Settings settings, const ItemTable& table, const std::string& input, std::size_t blockSize,
                        std::size_t bufferSize) {
  Outcome o;
  settings.table = table;
  TextReader reader;
  TextWriter output, standardOutput, standardError;
  standardOutput.openMemory(&o.notices, 512);
  standardError.openMemory(&o.errors, 0);
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  output.openMemory(&o.output, bufferSize);
  NoticeWriter notices(standardOutput);
  ConversionSink sink{output, notices};
  Conversion conversion{settings, reader, sink};
  if (settings.longOptions.fromUtf8) reader.decodeUtf8(settings.longOptions.replacement);
  skipHeader(conversion);
  const Finding failed = convertRecords(conversion);
  o.status = failed ? 1 : 0;
  output.close();
  standardOutput.close();  // notices before the message, as the tool's buffers flush them
  if (failed) writeFinding(standardError, failed);
  standardError.close();
  return o;
}

std::vector<std::string> commandLine(unsigned layout, const std::string& letters, unsigned longBits, const Files& f) {
  const std::string options = "-" + letters;
  std::vector<std::string> words;
  switch (layout) {
    case 0: words = {options, "-f", f.definition.name, f.input.name, f.output.name}; break;
    case 1: words = {f.input.name, options, f.output.name, "-f", f.definition.name}; break;
    case 2: words = {options, "-f", f.definition.name, f.input.name, f.input.name}; break;
    default: words = {options, "-f", f.definition.name, f.input.name, f.definition.name}; break;
  }
  const std::vector<std::string> longWords = longOptionWords(longBits);
  words.insert((longBits & 32) != 0 ? words.end() : words.begin(), longWords.begin(), longWords.end());
  return words;
}

// The check on the same definition and input: it must predict what this run did (the status,
// the records and the output's size) and report a cut exactly where an item is shorter than
// its field's text; a run that failed or changed data is its status 1. On the run's threads,
// its whole report is the one it makes on one, with fewer findings listed than found so that
// the chunks keep some and count the rest.
void checkAgreesWithRun(const Settings& options, const std::string& definition, const std::string& input,
                        const Outcome& got, std::size_t blockSize, const Run& run) {
  const check::Agreement agreement = check::compareWithConversion(options, definition, input, blockSize);
  check(agreement.holds, agreement.broken.c_str());
  check(agreement.tavrensoStatus == got.status, "the check predicts tavrenso's status");
  check(agreement.outputBytes == got.output.size(), "the check predicts the size of tavrenso's output");
  check(got.status == 0 || agreement.checkStatus == check::kStatusChanges, "a failed run is the check's status 1");
  if (run.threads <= 1) return;
  check::CheckOptions checkOptions;
  checkOptions.max = 2;
  checkOptions.json = (blockSize & 1) != 0;
  const check::ReportInMemory one =
      check::reportInMemory(options, definition, input, blockSize, checkOptions, ParallelPlan{});
  const check::ReportInMemory threads = check::reportInMemory(options, definition, input, blockSize, checkOptions,
                                                              ParallelPlan{run.threads, run.chunkBytes, 0, nullptr});
  check(check::sameReport(one, threads), "the check on threads reports what it reports on one");
}

// The block and buffer sizes of a run and its threads, as the input's first two bytes give them.
void planRun(Run& run, const unsigned char* data) {
  run.files.inputBlockSize = kSizes[data[1] & 7];
  run.files.outputBufferSize = kSizes[(data[1] >> 3) & 7];
  run.threads = 1;
  if (const unsigned parallel = data[0] >> 5; parallel != 0) {
    run.threads = kParallel[parallel - 1].threads;
    run.chunkBytes = kParallel[parallel - 1].chunkBytes;
  }
}

// tavrenso run on the harness's files with the given words, its streams into got, which is then
// what a broken rule reports; and the rules of every run checked.
void runTavrenso(Run& run, const std::vector<std::string>& words, const Files& files, Outcome& got) {
  run.standardOutput.openMemory(&got.notices, 512);
  run.standardError.openMemory(&got.errors, 0);
  got.status = runTool(run, words);
  run.standardOutput.close();
  run.standardError.close();
  got.output = contents(files.output);
  reported = &got;
  checkEveryRun(got);
}

bool hasLayouts(const std::string& definition) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
  ItemTable table;
  Layouts layouts;
  static_cast<void>(loadDefinition(reader, table, layouts));
  return !layouts.list.empty();
}

// The record end that a definition's first line asks for, if any.
RecordEnd recordEndOf(const std::string& definition) {
  if (definition.starts_with("#end=lf\n")) return RecordEnd::Lf;
  if (definition.starts_with("#end=none\n")) return RecordEnd::None;
  return RecordEnd::CrLf;
}

// A run with layouts or another record end (see the top). Returns -1 for an input whose
// output would be too large to look at.
int fuzzLayouts(const Files& files, const unsigned char* data, const std::string& definition,
                const std::string& input, const std::string& letters, unsigned longBits, RecordEnd recordEnd) {
  const unsigned layout = data[1] >> 6;
  ItemTable table;
  Layouts layouts;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
  const bool loads = !loadDefinition(reader, table, layouts);
  std::int64_t longest = recordLength(table);
  for (const Layout& l : layouts.list) longest = std::max(longest, recordLength(l.table));
  std::int64_t records = recordCount(input);
  if (loads && records > 0 && longest > kMaxOutput / records) return -1;
  if (longBits & 2) records = std::max<std::int64_t>(records - 1, 0);  // the header line
  const bool joinsLines = (longBits & 12) != 0 && letters.find('q') != std::string::npos;

  rewrite(files.definition, definition);
  rewrite(files.input, input);
  rewrite(files.output, "left over");
  Run run;
  planRun(run, data);
  std::vector<std::string> words = commandLine(layout, letters, longBits, files);
  if (recordEnd != RecordEnd::CrLf) {
    words.emplace_back("--record-end");
    words.emplace_back(recordEnd == RecordEnd::Lf ? "lf" : "none");
  }
  Outcome got;
  runTavrenso(run, words, files, got);
  if (layout >= 2) {
    check(got.status == 1, "the output may not name an input");
    return 0;
  }
  checkAgreesWithRun(run.settings, definition, input, got, kSizes[(data[1] + 1) & 7], run);
  if (!loads) {
    check(got.status == 1 && got.output.empty(), "a set-up failure leaves an empty output");
    return 0;
  }
  if (layouts.list.empty() && !joinsLines) {
    const std::int64_t length = recordLength(table, recordEnd == RecordEnd::Lf ? 1 : 0);
    check(got.status == 1 || static_cast<std::int64_t>(got.output.size()) == records * length,
          "a complete run writes one record of the table's length per line");
  }
  const Outcome again = convertInMemory(run.settings, run.settings.table, input, kSizes[(data[1] + 3) & 7],
                                        kSizes[((data[1] >> 3) + 5) & 7]);
  check(again.status == got.status && again.output == got.output && again.notices == got.notices &&
            again.errors == got.errors,
        "the same bytes whatever the block and buffer sizes and the threads");
  return 0;
}

int fuzzOne(const unsigned char* data, std::size_t size) {
  static const Files files;
  reported = nullptr;
  if (size < 2) return -1;
  const unsigned optionBits = data[0];
  const unsigned layout = data[1] >> 6;
  const unsigned longBits = size >= 4 && data[2] == kLongOptions ? data[3] : 0;
  const unsigned char* const definitionStart = data + (size >= 4 && data[2] == kLongOptions ? 4 : 2);
  const bool utf8 = (longBits & 1) != 0;
  const bool raw = (optionBits & 16) != 0 && !utf8;
  const auto* split = static_cast<const unsigned char*>(
      std::memchr(definitionStart, kSeparator, static_cast<std::size_t>(data + size - definitionStart)));
  const unsigned char* inputStart = split == nullptr ? data + size : split + 1;
  const std::string definition(definitionStart, split == nullptr ? data + size : split);
  std::string input(inputStart, data + size);
  if (!raw && !utf8) input = sanitised(std::move(input));

  std::string letters;
  if (optionBits & 1) letters += 't';
  if (optionBits & 2) letters += 'c';
  if (optionBits & 4) letters += 'q';
  if (optionBits & 8) letters += 'u';

  if (const RecordEnd end = recordEndOf(definition); end != RecordEnd::CrLf || hasLayouts(definition)) {
    return fuzzLayouts(files, data, definition, input, letters, longBits, end);
  }

  ItemTable table;
  const bool loads = loadTable(definition, table);
  // A header line is no record; with --cell-breaks and -q a record may span lines.
  std::int64_t records = recordCount(input);
  if (longBits & 2) records = std::max<std::int64_t>(records - 1, 0);
  const bool joinsLines = (longBits & 12) != 0 && (optionBits & 4) != 0;
  const std::int64_t length = recordLength(table);
  if (loads && records > 0 && length > kMaxOutput / records) return -1;

  rewrite(files.definition, definition);
  rewrite(files.input, input);
  rewrite(files.output, "left over");
  Run run;
  planRun(run, data);
  Outcome got;
  runTavrenso(run, commandLine(layout, letters, longBits, files), files, got);
  if (layout >= 2) {
    check(got.status == 1, "the output may not name an input");
    check(got.errors == (layout == 2 ? message(msg::kOutputIsInput, files.input.name)
                                     : message(msg::kOutputIsDefinition, files.definition.name)),
          "the same-file message names the output word");
    check(contents(files.input) == input && contents(files.definition) == definition, "the inputs stay untouched");
    return 0;
  }
  checkAgreesWithRun(run.settings, definition, input, got, kSizes[(data[1] + 1) & 7], run);
  if (!loads) {
    check(got.status == 1 && got.output.empty(), "a set-up failure leaves an empty output");
    return 0;
  }

  const auto recordBytes = static_cast<std::size_t>(length);
  const std::size_t complete = got.output.size() / recordBytes;
  const auto* out = reinterpret_cast<const unsigned char*>(got.output.data());
  for (std::size_t r = 0; r < complete; ++r) checkRecord(table, out + r * recordBytes, raw, (optionBits & 8) != 0);
  if (got.status == 0 && !joinsLines) {
    check(static_cast<std::int64_t>(got.output.size()) == records * length,
          "a complete run writes one record of the table's length per line");
  } else {
    check(static_cast<std::int64_t>(got.output.size()) <= records * length, "a failed run writes no more");
  }

  const Outcome again = convertInMemory(run.settings, table, input, kSizes[(data[1] + 3) & 7],
                                        kSizes[((data[1] >> 3) + 5) & 7]);
  // No message of the conversion names a file that a memfd could fail on, so even they match.
  check(again.status == got.status && again.output == got.output && again.notices == got.notices &&
            again.errors == got.errors,
        "the same bytes whatever the block and buffer sizes and the threads");

  std::string cp932;
  if (utf8 && encodedByTable(input, cp932)) {
    Settings fromCp932 = run.settings;
    fromCp932.longOptions.fromUtf8 = false;
    const Outcome encoded =
        convertInMemory(fromCp932, table, cp932, kSizes[(data[1] + 2) & 7], kSizes[(data[1] >> 3) & 7]);
    check(encoded.status == got.status && encoded.output == got.output && encoded.notices == got.notices &&
              encoded.errors == got.errors,
          "UTF-8 input converts as its encoding by the table does");
    checkAgreesWithRun(fromCp932, definition, cp932, got, kSizes[(data[1] + 5) & 7], run);
  }
  return 0;
}

}  // namespace
}  // namespace tavrenso

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  return tavrenso::fuzzOne(data, size);
}
