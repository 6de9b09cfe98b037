// Whole runs of tavrenso-back in process, driven by libFuzzer, in two modes.
//
// Records: one input becomes the options, a definition file and a record file; the run goes
// through the real command line and real files, and afterwards the rules that hold for every
// run are checked, and the same run in memory with other block and buffer sizes must give the
// same bytes.
// Round trip: the data is delimited text instead. tavrenso converts it in memory; where it
// did so without a cut or a scrub (and the text is whole Shift-JIS characters without NUL),
// tavrenso-back's lines of the records must give tavrenso the same records again.
//
// Either mode may write UTF-8 (--to utf-8), with a byte order mark first (--bom): the lines
// must then decode as UTF-8 into code page 932 text again, one for each line of the same run
// without --to (which refuses no record that the UTF-8 run takes), and in the round trip the
// text is UTF-8 that tavrenso reads with --from utf-8, as it reads the lines back.
//
// Either mode takes definitions of several layouts too: tavrenso-back tells each record's
// layout by its first bytes (a definition whose layouts it cannot tell apart is refused), and the
// round trip holds for the named layouts' lines (a [*] line may start as a named one does).
//
// An input:
//   byte 0  option bits: 1 -t, 2 -q, 4 --lf (round trip: -u), 8 --keep-pads, 16 round trip,
//           128 --record-end none (over --lf);
//           bits 5-6: the command line: 0 "-opts -f def in out", 1 "in --long out -opts -f def",
//           2 the output names the input, 3 the output names the definition file; round trip:
//           the record end, 0 and 3 CR LF, 1 LF, 2 none
//   byte 1  bits 0-2: the input block size, bits 3-5: the output buffer size (kSizes),
//           64 --to utf-8 (round trip: also --from utf-8), 128 --bom (without --to: refused);
//           the six size bits also pick the threads (kParallel): every byte is taken already,
//           and each thread choice comes with every block size
//   then    the definition file, up to the first kSeparator byte; after it, the data
//
// The files are memfds named /proc/self/fd/N, created once and rewritten for each input.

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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "back/record_layouts.h"
#include "back/reverse_conversion.h"
#include "back/run_back.h"
#include "convert/item_writers.h"
#include "convert/record_scanner.h"
#include "codepage/sjis.h"
#include "convert/width_tables.h"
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
using fuzz::message;
using fuzz::Outcome;
using fuzz::reported;
using fuzz::rewrite;

// Runs that would read or write more than this are skipped: huge widths are the e2e cases'.
constexpr std::int64_t kMaxBytes = 1 << 20;

// The run on threads is checked against the same conversion on one thread, in memory.
struct ParallelRun {
  int threads;
  std::size_t chunkBytes;
};
constexpr std::array<ParallelRun, 3> kParallel = {{{2, 5}, {3, 40}, {8, 300}}};

// The definition as tavrenso-back loads it, layouts and all; false when the loader refuses it.
bool loadLayouts(const std::string& definition, Settings& settings) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
  return !loadDefinition(reader, settings.table, settings.layouts);
}

// The longest record of the definition, its end of endLength bytes counted; empty: one of its
// layouts has records of no bytes at all.
std::int64_t longestOf(const Settings& settings, std::int64_t endLength, bool& empty) {
  if (settings.layouts.list.empty()) {
    empty = recordLength(settings.table, endLength) == 0;
    return recordLength(settings.table, endLength);
  }
  empty = false;
  for (const Layout& layout : settings.layouts.list) empty = empty || recordLength(layout.table, endLength) == 0;
  return longestRecord(settings.layouts, endLength);
}

Outcome reverseInMemory(const Settings& settings, LineOptions options, RecordEnd end, const std::string& records,
                        std::size_t blockSize, std::size_t bufferSize, bool utf8) {
  Outcome o;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(records.data()), records.size(), blockSize);
  reader.keepEveryByte();
  TextWriter output, notices, errors;
  output.openMemory(&o.output, bufferSize);
  notices.openMemory(&o.notices, 512);
  errors.openMemory(&o.errors, 0);
  LineMaker lines(settings, options);
  std::unique_ptr<RecordLayouts> layouts;
  if (!settings.layouts.list.empty()) layouts = std::make_unique<RecordLayouts>(settings, options, recordEndLength(end));
  ReverseConversion conversion{reader, lines, end, output, notices, utf8, layouts.get()};
  const Finding failed = reverseRecords(conversion);
  if (failed) writeFinding(errors, failed);
  o.status = failed ? 1 : 0;
  output.close();
  notices.close();
  return o;
}

std::vector<std::string> commandLine(unsigned layout, const std::string& letters,
                                     const std::vector<std::string>& longs, const Files& f) {
  std::vector<std::string> words;
  const std::string options = "-" + letters;
  switch (layout) {
    case 0: words = {options, "-f", f.definition.name, f.input.name, f.output.name}; break;
    case 1: words = {f.input.name, f.output.name, options, "-f", f.definition.name}; break;
    case 2: words = {options, "-f", f.definition.name, f.input.name, f.input.name}; break;
    default: words = {options, "-f", f.definition.name, f.input.name, f.definition.name}; break;
  }
  words.insert(words.begin() + (layout == 1 ? 1 : 0), longs.begin(), longs.end());
  return words;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 text read as tavrenso reads it with --from utf-8: the code page 932 bytes, or false
// where a character has no code or a sequence is no UTF-8.
bool decodedUtf8(const std::string& text, std::string& decoded) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 61);
  reader.keepEveryByte();
  reader.decodeUtf8({}, false);
  for (int c; (c = reader.readByte()) != kEndOfData;) decoded += static_cast<char>(c);
  return reader.decodingStop() == nullptr && !reader.failed();
}

// 0: one thread, else one past the row of kParallel, from the block and buffer size bits alone.
unsigned threadChoice(unsigned sizes) { return (((sizes & 63U) * 0x9DU) >> 4) & 3U; }

void fuzzRecords(unsigned bits, unsigned sizes, const std::string& definition, const std::string& records) {
  static const Files files;
  const bool tab = (bits & 1) != 0, quoted = (bits & 2) != 0, lineFeedOnly = (bits & 4) != 0;
  const bool keepPads = (bits & 8) != 0, noEnd = (bits & 128) != 0;
  const bool utf8 = (sizes & 64) != 0, byteOrderMark = (sizes & 128) != 0;
  const RecordEnd end = noEnd ? RecordEnd::None : lineFeedOnly ? RecordEnd::Lf : RecordEnd::CrLf;
  const unsigned layout = (bits >> 5) & 3;
  Settings settings;
  settings.delimiter = tab ? '\t' : ',';
  settings.quoted = quoted;
  const bool loads = loadLayouts(definition, settings);
  const bool layered = !settings.layouts.list.empty();
  bool empty = false;
  const std::int64_t length = longestOf(settings, static_cast<std::int64_t>(recordEndLength(end)), empty);
  if (loads && length > kMaxBytes) return;

  rewrite(files.definition, definition);
  rewrite(files.input, records);
  rewrite(files.output, "left over");
  std::string letters = tab ? "t" : "c";
  if (quoted) letters += 'q';
  std::vector<std::string> longs;
  if (lineFeedOnly) longs.emplace_back("--lf");
  if (noEnd) longs.emplace_back("--record-end=none");
  if (keepPads) longs.emplace_back("--keep-pads");
  if (utf8) longs.emplace_back("--to=utf-8");
  if (byteOrderMark) longs.emplace_back("--bom");
  Run run;
  run.files.inputBlockSize = kSizes[sizes & 7];
  run.files.outputBufferSize = kSizes[(sizes >> 3) & 7];
  run.threads = 1;
  if (const unsigned parallel = threadChoice(sizes); parallel != 0) {
    run.threads = kParallel[parallel - 1].threads;
    run.chunkBytes = kParallel[parallel - 1].chunkBytes;
  }
  Outcome got;
  run.standardOutput.openMemory(&got.notices, 512);
  run.standardError.openMemory(&got.errors, 0);
  got.status = runBack(run, commandLine(layout, letters, longs, files), "0");
  run.standardOutput.close();
  run.standardError.close();
  got.output = contents(files.output);
  reported = &got;

  checkEveryRun(got);
  check(contents(files.input) == records && contents(files.definition) == definition, "the inputs stay untouched");
  if (byteOrderMark && !utf8) {
    check(got.status == 1 && got.errors == message(msg::kBackUsage, "0"), "--bom without --to utf-8 is refused");
    return;
  }
  if (layout >= 2) {
    check(got.status == 1, "the output may not name an input");
    check(got.errors == (layout == 2 ? message(msg::kOutputIsInput, files.input.name)
                                     : message(msg::kOutputIsDefinition, files.definition.name)),
          "the same-file message names the output word");
    return;
  }
  const bool alike = loads && layered && length <= kMaxRecordLength &&
                     static_cast<bool>(RecordLayouts(settings, {keepPads}, recordEndLength(end)).ambiguity());
  if (!loads || length > kMaxRecordLength || (noEnd && empty) || alike) {
    check(got.status == 1 && got.output.empty(), "a set-up failure leaves an empty output");
    return;
  }

  if (byteOrderMark) {
    check(got.output.starts_with(kByteOrderMark), "--bom writes a byte order mark first");
    got.output.erase(0, kByteOrderMark.size());
  }
  const Outcome again = reverseInMemory(settings, {keepPads}, end, records, kSizes[(sizes + 3) & 7],
                                        kSizes[((sizes >> 3) + 5) & 7], utf8);
  check(again.status == got.status && again.output == got.output && again.notices == got.notices,
        "the same bytes whatever the block and buffer sizes and the threads");
  if (utf8) {
    // The lines in code page 932: UTF-8 only adds refusals (bytes without a character), and
    // what it writes reads as code page text again, a line for each line.
    const Outcome pageLines = reverseInMemory(settings, {keepPads}, end, records, 4096, 4096, false);
    std::string decoded;
    check(decodedUtf8(got.output, decoded), "what --to utf-8 writes decodes as UTF-8 with a code for each character");
    check(std::count(decoded.begin(), decoded.end(), '\n') == std::count(got.output.begin(), got.output.end(), '\n'),
          "the decoded lines are the lines written");
    if (got.status == 0) {
      check(pageLines.status == 0 && pageLines.output.size() <= maxUtf8Length(got.output.size()) &&
                std::count(pageLines.output.begin(), pageLines.output.end(), '\n') ==
                    std::count(got.output.begin(), got.output.end(), '\n'),
            "a record that UTF-8 takes, code page 932 takes too");
    }
  }
  std::int64_t lines = 0;
  for (std::size_t at = 0; (at = got.output.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  check(std::count(got.output.begin(), got.output.end(), '\n') == lines &&
            std::count(got.output.begin(), got.output.end(), '\r') == lines,
        "lines end in CR LF and hold neither CR nor LF");
  check(got.output.empty() || got.output.ends_with("\r\n"), "only whole lines are written");
  if (layered) return;  // records of several lengths: no count of whole records to hold them to
  const auto whole = static_cast<std::int64_t>(records.size()) / length;
  if (got.status == 0) {
    check(static_cast<std::int64_t>(records.size()) % length == 0, "a complete run reads whole records");
    check(lines == whole, "a complete run writes one line per record");
  } else {
    check(lines <= whole, "a stopped run writes no line for the record it stopped at");
  }
}

// Hears the fields tavrenso reads, to tell whether the round trip applies to them.
class FieldJudge final : public ConversionObserver {
 public:
  explicit FieldJudge(const Settings& settings)
      : settings_(settings), table_(&settings.table), delimiter_(settings.delimiter), quoted_(settings.quoted) {}
  bool applies = true;

  // A line of a named layout: its first field is the name, which tavrenso-back writes whole
  // whatever the first item keeps of it. A line of [*] may start as a named one: not judged.
  void layout(std::int32_t, int layout) override {
    if (layout < 0 || layout == settings_.layouts.fallback) {
      applies = false;
      return;
    }
    table_ = &settings_.layouts.list[static_cast<std::size_t>(layout)].table;
    named_ = true;
  }

  void field(std::int32_t, int index, const unsigned char* text, std::size_t length) override {
    if (named_ && index == 0) return;
    const ItemTable& table = *table_;
    if (index >= table.count || std::memchr(text, 0, length) != nullptr) {
      applies = false;
      return;
    }
    std::size_t i = 0;
    while (i < length) i += isLeadByte(text[i]) ? 2 : 1;
    if (i != length) applies = false;  // half a character at the end
    const ItemDef& item = table.entries[static_cast<std::size_t>(index)];
    std::vector<unsigned char> converted(2 * length + 1);
    std::size_t size = length;
    const WidthConversion conversion = itemTypeOf(item.type)->conversion;
    if (conversion == WidthConversion::ToFullWidth) size = toFullWidth(text, length, converted.data());
    if (conversion == WidthConversion::ToHalfWidth) size = toHalfWidthKatakana(text, length, converted.data());
    if (static_cast<std::int64_t>(size) > std::max<std::int32_t>(item.width, 0)) applies = false;  // a cut
    if (size > kMaxFieldLength) applies = false;  // tavrenso could not read it back
    // Half width makes a delimiter of a full-width comma (81 43 to ','): without -q
    // tavrenso-back must refuse such an item, so the round trip does not apply.
    const unsigned char* written = conversion == WidthConversion::None ? text : converted.data();
    if (!quoted_ && std::memchr(written, delimiter_, size) != nullptr) applies = false;
  }
  void recordEnd(std::int32_t, int, bool, bool) override { named_ = false; }
  void error(const Finding&) override { applies = false; }

 private:
  const Settings& settings_;
  const ItemTable* table_;
  bool named_ = false;
  const unsigned char delimiter_;
  const bool quoted_;
};

// Status 1 as well where the records would pass kMaxBytes: a few thousand empty lines of an
// item of a megabyte are gigabytes of records.
Outcome convertInMemory(const Settings& settings, const std::string& text, ConversionObserver* observer) {
  Outcome o;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 61);
  if (settings.longOptions.fromUtf8) reader.decodeUtf8();
  TextWriter output, noticeText;
  output.openMemory(&o.output, 4096, static_cast<std::size_t>(kMaxBytes));
  noticeText.openMemory(&o.notices, 0);
  NoticeWriter notices(noticeText);
  ConversionSink sink{output, notices};
  Conversion conversion{settings, reader, sink};
  const bool failed = static_cast<bool>(convertRecords(conversion, observer));
  o.status = !output.close() || failed ? 1 : 0;
  return o;
}

void fuzzRoundTrip(unsigned bits, unsigned sizes, const std::string& definition, const std::string& text) {
  Settings settings;
  if (!loadLayouts(definition, settings) || (settings.layouts.list.empty() && settings.table.count == 0)) return;
  const RecordEnd ends[] = {RecordEnd::CrLf, RecordEnd::Lf, RecordEnd::None, RecordEnd::CrLf};
  const RecordEnd end = ends[(bits >> 5) & 3];
  bool empty = false;
  if (longestOf(settings, static_cast<std::int64_t>(recordEndLength(end)), empty) > kMaxRecordLength) return;
  if (end == RecordEnd::None && empty) return;
  settings.longOptions.recordEnd = end;
  settings.delimiter = (bits & 1) != 0 ? '\t' : ',';
  settings.quoted = (bits & 2) != 0;
  settings.upperCase = (bits & 4) != 0;
  const bool utf8 = (sizes & 64) != 0;
  settings.longOptions.fromUtf8 = utf8;
  if (!settings.layouts.list.empty() && RecordLayouts(settings, {}, recordEndLength(end)).ambiguity()) return;
  FieldJudge judge(settings);
  const Outcome records = convertInMemory(settings, text, &judge);
  if (records.status != 0 || !records.notices.empty() || !judge.applies) return;
  Outcome lines = reverseInMemory(settings, {}, end, records.output, kSizes[sizes & 7], kSizes[(sizes >> 3) & 7],
                                  utf8);
  reported = &lines;
  check(lines.status == 0, "tavrenso-back reads back what tavrenso wrote");
  if (utf8 && (sizes & 128) != 0) lines.output.insert(0, kByteOrderMark);  // --bom, which --from utf-8 drops
  const Outcome again = convertInMemory(settings, lines.output, nullptr);
  reported = &again;
  check(again.status == 0 && again.notices.empty(), "tavrenso reads tavrenso-back's lines without a message");
  // An emptied 9 of spaces comes back as zeros, and tavrenso-back said so: only then may they differ.
  if (lines.notices.empty()) check(again.output == records.output, "the round trip gives the same records");
}

int fuzzOne(const unsigned char* data, std::size_t size) {
  reported = nullptr;
  if (size < 2) return -1;
  const auto* split = static_cast<const unsigned char*>(std::memchr(data + 2, kSeparator, size - 2));
  const std::string definition(data + 2, split == nullptr ? data + size : split);
  const std::string rest(split == nullptr ? data + size : split + 1, data + size);
  if ((data[0] & 16) != 0) {
    fuzzRoundTrip(data[0], data[1], definition, rest);
  } else {
    fuzzRecords(data[0], data[1], definition, rest);
  }
  return 0;
}

}  // namespace
}  // namespace tavrenso

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  return tavrenso::fuzzOne(data, size);
}
