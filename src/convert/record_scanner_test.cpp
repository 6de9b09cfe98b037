// The record scanner in process: the same records whatever the size of the reader's blocks
// and of the output buffer. A whole field inside a block takes the fast path, every other
// one the byte-by-byte rules, so block size 1 (next to no fast path) is the oracle for the
// others.

#include "convert/record_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

struct Converted {
  int status;
  std::string output, errors;
};

// Converts as tavrenso does, with notices and the message that ends the conversion in one
// stream; firstLine presets the line counter.
// utf8: the input is read as --from utf-8 reads it.
Converted convertTable(const ItemTable& table, Settings settings, const std::string& input, std::size_t blockSize,
                       std::size_t outputBuffer, std::int32_t firstLine = 1, bool utf8 = false) {
  settings.table = table;
  Converted c{};
  TextReader reader;
  TextWriter output, messages;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  if (utf8) reader.decodeUtf8();
  output.openMemory(&c.output, outputBuffer);
  messages.openMemory(&c.errors, 0);
  NoticeWriter notices(messages);
  ConversionSink sink{output, notices, firstLine};
  Conversion conversion{settings, reader, sink};
  skipHeader(conversion);
  const Finding failed = convertRecords(conversion);
  if (failed) writeFinding(messages, failed);
  c.status = failed ? 1 : 0;
  output.close();
  return c;
}

ItemTable tableOf(const std::string& items) {
  ItemTable table;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    table.entries[static_cast<std::size_t>(table.count++)] = {static_cast<unsigned char>(items[i]), items[i + 1] - '0'};
  }
  return table;
}

Converted convert(const std::string& items, const std::string& input, std::size_t blockSize, bool quotes,
                  std::size_t outputBuffer = 5) {
  Settings settings;
  settings.quoted = quotes;
  return convertTable(tableOf(items), settings, input, blockSize, outputBuffer);
}

struct ScanCase {
  const char* name;
  const char* items;  // type letter and one-digit width, per item
  bool quotes;
  std::string input, output;
};
const ScanCase kScanCases[] = {
    {"plain fields and a blank item", "M2M2M2", false, "a,b\r\nc,d,e\n", "a b   \r\nc d e \r\n"},
    {"quoted delimiter and doubled quote", "M5M2", true, "\"a,\"\"b\",c\n", "a,\"b c \r\n"},
    {"a quote after text opens a quoted run", "M5M2", true, "ab\"c,d\",e\n", "abc,de \r\n"},
    {"the last line is completed", "M3M1", true, "a,b\n\"c,d", "a  b\r\nc,d \r\n"},
    {"Ctrl-Z ends the data", "M1", false, "a\nb\x1a" "c\n", "a\r\nb\r\n"},
    {"empty lines are records", "9290", false, "\n\n", "00\r\n00\r\n"},
    {"a CR inside a field vanishes", "M4M2", true, "a\rb,\"c\rd\"\r\r\n", "ab  cd\r\n"},
    {"CR LF after a quoted field", "M2M2", true, "\"a\",\"b\"\r\n\"c\"\r\n", "a b \r\nc   \r\n"},
    {"a CR alone at the end adds no record", "M1", false, "a\n\r\r", "a\r\n"},
    {"fields across 64-byte chunks", "M9M9Z9", false,
     "aaaaaaaaa,bbbbbbbbb,ccccccccc\r\naaaaaaaaa,bbbbbbbbb,ccccccccc\r\naaaaaaaaa,bbbbbbbbb,ccccccccc\r\n",
     "aaaaaaaaabbbbbbbbbccccccccc\r\naaaaaaaaabbbbbbbbbccccccccc\r\naaaaaaaaabbbbbbbbbccccccccc\r\n"},
};

TEST(RecordScanner, GivesTheSameRecordsAtEveryBlockSize) {
  for (const ScanCase& c : kScanCases) {
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      for (const std::size_t outputBuffer : {std::size_t{5}, std::size_t{4096}}) {
        const Converted got = convert(c.items, c.input, size, c.quotes, outputBuffer);
        EXPECT_EQ(0, got.status) << c.name << ", block " << size;
        EXPECT_EQ(hex(c.output), hex(got.output)) << c.name << ", block " << size << ", buffer " << outputBuffer;
      }
    }
  }
}

// Bytes taken from the input before the conversion began are converted as if they were the
// reader's first block, wherever the input is split between the two.
TEST(RecordScanner, TakesBytesReadBeforeAsTheFirstBlock) {
  for (const ScanCase& c : kScanCases) {
    for (std::size_t split = 0; split <= c.input.size(); ++split) {
      Settings settings;
      settings.quoted = c.quotes;
      settings.table = tableOf(c.items);
      std::string taken = c.input.substr(0, split) + std::string(TextReader::kReadSlack, '\0');
      const std::string rest = c.input.substr(split);
      std::string out, noticeText;
      TextReader reader;
      TextWriter output, noticeStream;
      reader.openMemory(reinterpret_cast<const unsigned char*>(rest.data()), rest.size(), 3);
      output.openMemory(&out, 64);
      noticeStream.openMemory(&noticeText, 0);
      NoticeWriter notices(noticeStream);
      ConversionSink sink{output, notices};
      Conversion conversion{settings, reader, sink, true, reinterpret_cast<unsigned char*>(taken.data()), split};
      EXPECT_FALSE(convertRecords(conversion)) << c.name << ", split " << split;
      output.close();
      EXPECT_EQ(hex(c.output), hex(out)) << c.name << ", split " << split;
    }
  }
}

// Random lines of the bytes that matter to the scanner and the writers (delimiters,
// quotes, CR, LF, NUL, lead and trail bytes, runs of letters) through random tables: every
// block size must give the bytes, messages and status of block size 1. Widths reach past
// the fast path's 48-byte limit, and fields past it too, so both sides of it are compared.
TEST(RecordScanner, FastPathsAgreeWithTheByteByByteRules) {
  const std::string alphabet[] = {"a", "b", "z", ",", "\t", "\"", "\n", "\r", std::string(1, '\0'), "\x82",
                                  "\xa0", "\x82\xa0", "\xb6\xde", "abcdefghijklmnopqrstuvwxyz0123456789",
                                  "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"};
  const char types[] = {'M', 'M', '9', 'Z', 'N', 'X'};
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245U + 12345U;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    ItemTable table;
    table.count = static_cast<int>(next(6));
    for (int i = 0; i < table.count; ++i) {
      table.entries[static_cast<std::size_t>(i)] = {static_cast<unsigned char>(types[next(6)]),
                                                    static_cast<std::int32_t>(next(60)) - 2};
    }
    Settings options;
    options.delimiter = next(4) == 0 ? '\t' : ',';
    options.quoted = next(2) == 0;
    options.upperCase = next(4) == 0;
    std::string input;
    for (std::uint32_t n = next(400); n > 0; --n) input += alphabet[next(std::size(alphabet))];
    // Each quoted round once more with --cell-breaks, whose line feeds inside quotes take
    // the byte-by-byte rules.
    for (const bool breaks : {false, true}) {
      if (breaks && !options.quoted) break;
      if (breaks) options.longOptions.cellBreaks = round % 2 == 0 ? " " : "";
      const Converted oracle = convertTable(table, options, input, 1, 4096);
      for (const std::size_t size : {std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{65536}}) {
        const Converted got = convertTable(table, options, input, size, 4096);
        EXPECT_EQ(oracle.status, got.status) << "round " << round << ", block " << size << ", breaks " << breaks;
        EXPECT_EQ(hex(oracle.output), hex(got.output)) << "round " << round << ", block " << size << ", breaks " << breaks;
        EXPECT_EQ(hex(oracle.errors), hex(got.errors)) << "round " << round << ", block " << size << ", breaks " << breaks;
      }
    }
  }
}

// A character that stops the decoding is named in the line and item it stands in, after the
// records before it and the fields of its line that a delimiter has ended, at every block size.
TEST(RecordScanner, NamesTheLineAndItemOfADecodingStopAtEveryBlockSize) {
  struct StopCase {
    const char* name;
    bool quotes, header;
    std::string input, output, errors;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";
  const StopCase cases[] = {
      {"in the second item", false, false, "ab,cd\r\nef," + emoji + "\r\n", "ab  cd  \r\nef  ",
       formatted(msg::kNoCodeForCharacter.sjis, {2, 2, "U+1F600"})},
      {"right after a line feed", false, false, "ab,cd\n" + emoji, "ab  cd  \r\n",
       formatted(msg::kNoCodeForCharacter.sjis, {2, 1, "U+1F600"})},
      {"inside quotes, after a quoted delimiter", true, false, "\"a,b\xE3\x81\"", "",
       formatted(msg::kInvalidUtf8.sjis, {1, 1, "E3 81"})},
      {"after a closing quote", true, false, "x,\"ab\"\xFF", "x   ", formatted(msg::kInvalidUtf8.sjis, {1, 2, "FF"})},
      {"in the header", false, true, "h\xFF\nab\n", "", formatted(msg::kInvalidUtf8.sjis, {1, 1, "FF"})},
      {"after the header", false, true, "h,i\nab,\xE2\x80\x8B", "ab  ",
       formatted(msg::kNoCodeForCharacter.sjis, {2, 2, "U+200B"})},
  };
  for (const StopCase& c : cases) {
    Settings settings;
    settings.quoted = c.quotes;
    settings.longOptions.header = c.header;
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Converted got = convertTable(tableOf("M4M4"), settings, c.input, size, 5, 1, true);
      EXPECT_EQ(1, got.status) << c.name << ", block " << size;
      EXPECT_EQ(hex(c.output), hex(got.output)) << c.name << ", block " << size;
      EXPECT_EQ(hex(c.errors), hex(got.errors)) << c.name << ", block " << size;
    }
  }
}

TEST(RecordScanner, TellsTheTwoLengthErrorsApartAtEveryBlockSize) {
  const std::string full(1024, 'x');
  for (const std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{512}, std::size_t{4096}}) {
    EXPECT_EQ(formatted(msg::kFieldTooLongAtEnd.sjis, {1, 1, 1024}), convert("M1", full + "x\n", size, false).errors);
    EXPECT_EQ(formatted(msg::kFieldTooLong.sjis, {1, 1, 1024}), convert("M1", full + "xx\n", size, false).errors);
    EXPECT_EQ(formatted(msg::kFieldTooLong.sjis, {1, 1, 1024}), convert("M1", "\"" + full + "\"\"\"\n", size, true).errors);
    EXPECT_EQ(0, convert("M1", full + "\n", size, false).status);
  }
}

// --header: the first line goes unread whatever it holds, and the line counter counts it.
TEST(RecordScanner, SkipsTheHeaderLineAtEveryBlockSize) {
  struct HeaderCase {
    const char* name;
    const char* items;
    bool quotes;
    std::string input, output, errors;  // errors: the notices and the message, in one stream
    int status = 0;
  };
  const HeaderCase cases[] = {
      {"names, then records", "M2M2", false, "name,code\na,b\n", "a b \r\n", ""},
      {"more names than items", "M2", false, "a,b,c,d\nx\n", "x \r\n", ""},
      {"names longer than a field may be", "M2", false, std::string(3000, 'h') + "\nx\n", "x \r\n", ""},
      {"an empty first line", "M2", false, "\nx\n", "x \r\n", ""},
      {"CR LF", "M2M2", true, "\"n\",\"c\"\r\na,b\r\n", "a b \r\n", ""},
      {"only the names, no line feed", "M2", false, "name,code", "", ""},
      {"nothing at all", "M2", false, "", "", ""},
      {"a Ctrl-Z in the names ends the data", "M2", false, "na\x1ame\nx\n", "", ""},
      // An LF ends every line, inside quotes too: the rest of the quoted name is line 2.
      {"-q: a line feed inside the quotes ends it", "M4", true, "\"na\nme\"\nx\n", "me  \r\nx   \r\n", ""},
      {"the line after it is line 2", "M1", false, "h\na,b\n", "a", formatted(msg::kTooManyFields.sjis, {2, 1}), 1},
      {"a notice counts it", "X2", false, "h\n\x93\x8c\n", "  \r\n", formatted(msg::kFullWidthNotice.sjis, {2, 1})},
  };
  for (const HeaderCase& c : cases) {
    Settings settings;
    settings.quoted = c.quotes;
    settings.longOptions.header = true;
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Converted got = convertTable(tableOf(c.items), settings, c.input, size, 5);
      EXPECT_EQ(c.status, got.status) << c.name << ", block " << size;
      EXPECT_EQ(hex(c.output), hex(got.output)) << c.name << ", block " << size;
      EXPECT_EQ(c.errors, got.errors) << c.name << ", block " << size;
    }
  }
}

// --cell-breaks: with -q a line end inside the quotes continues the field as the text given;
// messages name the line where the record starts, and the next record's line counts all of
// its lines.
TEST(RecordScanner, ContinuesAQuotedFieldAcrossLineEndsWithCellBreaks) {
  struct BreakCase {
    const char* name;
    const char* items;
    bool quotes;
    std::string text, input, output, errors;  // errors: the notices and the message, in one stream
    int status = 0;
    bool header = false;
  };
  const std::string space = "\x81\x40";  // 　 (full-width space)
  const BreakCase cases[] = {
      {"a break inside a field", "M5M2", true, " ", "\"a\nb\",c\n", "a b  c \r\n", ""},
      {"several, text empty", "M7", true, "", "\"a\nb\r\nc\nd\"\n", "abcd   \r\n", ""},
      {"CR LF", "M5M2", true, " ", "\"a\r\nb\",c\r\n\"d\"\r\n", "a b  c \r\nd      \r\n", ""},
      {"a multi-byte text", "M6", true, space, "\"a\nb\"\n", "a" + space + "b  \r\n", ""},
      {"a line feed after the closing quote ends the record", "M2", true, " ", "\"a\"\nb\n", "a \r\nb \r\n", ""},
      {"a dropped quote leaves the field quoted", "M5", true, "_", "\"a\"x\nb\"\n", "ax_b \r\n", ""},
      {"a quote after text opens quotes that a break continues", "M4M1", true, " ", "a\"b\nc\"\n", "ab c \r\n", ""},
      {"the record after it names its own line", "M1", true, " ", "\"a\nb\"\nc,d\n", "a\r\nc",
       formatted(msg::kTooManyFields.sjis, {3, 1}), 1},
      {"a notice names the record's first line", "X2X2", true, "", "a\n\"\x93\x8c\n\",\x93\x8c\n",
       "a   \r\n    \r\n", formatted(msg::kFullWidthNotice.sjis, {2, 1}) +
       formatted(msg::kFullWidthNotice.sjis, {2, 2})},
      {"an error names the record's first line", "M1M1", true, " ", "x\n\"a\nb\",c,d\n", "x \r\nac",
       formatted(msg::kTooManyFields.sjis, {2, 2}), 1},
      {"a quote open at the end of the input ends its field there", "M5", true, " ", "\"a\nb", "a b  \r\n", ""},
      {"without -q it changes nothing", "M2", false, " ", "\"a\nb\"\n", "\"a\r\nb\"\r\n", ""},
      {"--header skips a header of several lines", "M1", true, " ", "\"na\nme\",c\nx,y\n", "x",
       formatted(msg::kTooManyFields.sjis, {3, 1}), 1, true},
      {"--header: a doubled quote stays inside", "M1", true, " ", "\"n\"\"\na\"\nx\n", "x\r\n", "", 0, true},
      {"--header: a header left open is all there is", "M1", true, " ", "\"n\nx\n", "", "", 0, true},
  };
  for (const BreakCase& c : cases) {
    Settings settings;
    settings.quoted = c.quotes;
    settings.longOptions.cellBreaks = c.text;
    settings.longOptions.header = c.header;
    for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
      const Converted got = convertTable(tableOf(c.items), settings, c.input, size, 5);
      EXPECT_EQ(c.status, got.status) << c.name << ", block " << size;
      EXPECT_EQ(hex(c.output), hex(got.output)) << c.name << ", block " << size;
      EXPECT_EQ(hex(c.errors), hex(got.errors)) << c.name << ", block " << size;
    }
  }
}

// The field's limit counts its bytes with each break's text in them.
TEST(RecordScanner, CountsTheBreaksTextInTheFieldsLimit) {
  Settings settings;
  settings.quoted = true;
  settings.longOptions.cellBreaks = "\x81\x40";  // 　 (full-width space)
  const auto quoted = [](std::size_t before) { return "\"" + std::string(before, 'x') + "\nz\"\n"; };
  for (const std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    EXPECT_EQ(0, convertTable(tableOf("M1"), settings, quoted(1021), size, 64).status);
    EXPECT_EQ(formatted(msg::kFieldTooLongAtEnd.sjis, {1, 1, 1024}),
              convertTable(tableOf("M1"), settings, quoted(1022), size, 64).errors);
    EXPECT_EQ(formatted(msg::kFieldTooLong.sjis, {1, 1, 1024}),
              convertTable(tableOf("M1"), settings, quoted(1024), size, 64).errors);
  }
}

TEST(RecordScanner, LineNumbersWrapLikeA32BitCounter) {
  Settings settings;
  const Converted got = convertTable(tableOf("X2"), settings, "\x93\x8c\n\x93\x8c\na,b\n", 7, 64, INT32_MAX);
  EXPECT_EQ(formatted(msg::kFullWidthNotice.sjis, {INT32_MAX, 1}) + formatted(msg::kFullWidthNotice.sjis, {INT32_MIN, 1}) +
                formatted(msg::kTooManyFields.sjis, {INT32_MIN + 1, 1}),
            got.errors);
}

TEST(RecordScanner, AForgedTypeStopsWithTheWritersMessage) {
  ItemTable table = tableOf("M1M1");
  table.entries[0].type = 'Q';
  EXPECT_EQ(formatted(msg::kItemTypeInvalid.sjis), convertTable(table, Settings{}, "a,b\n", 64, 64).errors);
  table = tableOf("M1M1");
  table.entries[1].type = 'Q';
  EXPECT_EQ(formatted(msg::kBlankItemTypeInvalid.sjis), convertTable(table, Settings{}, "a\n", 64, 64).errors);
}

// An observer hears each field, record end and error; after an error the scan goes on with
// the next line and the result is the first error.
struct Heard final : ConversionObserver {
  std::string log;
  void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) override {
    log += "f" + std::to_string(line) + "." + std::to_string(index) + "=" +
           std::string(reinterpret_cast<const char*>(text), length) + " ";
  }
  void recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) override {
    log += "r" + std::to_string(line) + ":" + std::to_string(fields) + (quoteOpen ? "q" : "") + (lineFeed ? "" : "-") +
           " ";
  }
  void error(const Finding& finding) override {
    log += "e" + std::to_string(finding.line) + "." + std::to_string(finding.item) + " ";
  }
  void quoteDropped(std::int32_t line, int index, bool opensQuotes) override {
    log += std::string(opensQuotes ? "o" : "d") + std::to_string(line) + "." + std::to_string(index) + " ";
  }
};

// What an observer hears of a quoted conversion of input by items at a block size, and the
// first error the conversion returns.
struct HeardScan {
  std::string log;
  Finding first;
};

HeardScan hear(const std::string& items, const std::string& input, std::size_t blockSize,
               const char* cellBreaks = nullptr) {
  Settings settings;
  settings.quoted = true;
  if (cellBreaks != nullptr) settings.longOptions.cellBreaks = cellBreaks;
  settings.table = tableOf(items);
  std::string out, noticeText;
  TextReader reader;
  TextWriter output, noticeStream;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  output.openMemory(&out, 64);
  noticeStream.openMemory(&noticeText, 0);
  NoticeWriter notices(noticeStream);
  ConversionSink sink{output, notices};
  Conversion conversion{settings, reader, sink};
  Heard heard;
  const Finding first = convertRecords(conversion, &heard);
  return {heard.log, first};
}

TEST(RecordScanner, AnObservedScanGoesOnAfterEachError) {
  const std::string full(1025, 'x');
  const std::string input = "a,b,c\n" + full + ",z\n" + full + "\n\"q,r\nd,\"e\"\nlast";
  for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
    const auto [log, first] = hear("M2M2", input, size);
    EXPECT_EQ(&msg::kTooManyFields, first.message) << size;
    EXPECT_EQ(1, first.line);
    EXPECT_EQ("f1.0=a f1.1=b e1.3 e2.1 e3.1 f4.0=q,r r4:1q f5.0=d f5.1=e r5:2 f6.0=last r6:1- ", log)
        << "block " << size;
  }
}

// With --cell-breaks the rest of a failed record is skipped as a record, its line ends inside
// quotes and all, and the next record is heard at its own line.
TEST(RecordScanner, AnObservedScanSkipsAFailedRecordOfSeveralLines) {
  const std::string full(1025, 'x');
  const std::string input = "\"" + full + "\nmo\"\"re\nstill\"\nd\n\"a\nb\",c,e\n\"open";
  for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
    const auto [log, first] = hear("M2M2", input, size, " ");
    EXPECT_EQ(&msg::kFieldTooLong, first.message) << size;
    EXPECT_EQ("e1.1 f4.0=d r4:1 f5.0=a b f5.1=c e5.3 f7.0=open r7:1- ", log) << "block " << size;
  }
}

// A quote the scanner drops without its opening, closing or doubling the field's quotes is
// heard before the field, at every block size (a whole field in a block takes the fast path,
// which hands any such field to the byte-by-byte rules).
TEST(RecordScanner, AnObserverHearsEachQuoteItDrops) {
  struct QuoteCase {
    const char* input;
    const char* heard;
  };
  const QuoteCase cases[] = {
      {"\"ab\"c\",x\n", "d1.0 f1.0=abc f1.1=x r1:2 "},
      {"\"a\" ,\"b\",c\n", "d1.0 d1.0 f1.0=a ,b f1.1=c r1:2 "},
      {"ab\"cd\",x\n", "o1.0 f1.0=abcd f1.1=x r1:2 "},
      {"x,\"a\"\r b\"\n", "f1.0=x d1.1 f1.1=a b r1:2 "},  // the CR between vanishes first
      {"\"a\"\"b\",\"c\"\r\n\"\",\"\"\"\"\n", "f1.0=a\"b f1.1=c r1:2 f2.0= f2.1=\" r2:2 "},  // none dropped
  };
  for (const QuoteCase& c : cases) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      EXPECT_EQ(c.heard, hear("M5M5", c.input, size).log) << c.input << " at block size " << size;
    }
  }
}

// A definition with layouts: loaded as tavrenso loads it, then converted at a block size.
Converted convertLayouts(const std::string& definition, Settings settings, const std::string& input,
                         std::size_t blockSize, ConversionObserver* observer = nullptr) {
  TextReader definitions;
  definitions.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
  EXPECT_FALSE(loadDefinition(definitions, settings.table, settings.layouts)) << definition;
  Converted c{};
  TextReader reader;
  TextWriter output, messages;
  reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), blockSize);
  output.openMemory(&c.output, 5);
  messages.openMemory(&c.errors, 0);
  NoticeWriter notices(messages);
  ConversionSink sink{output, notices};
  Conversion conversion{settings, reader, sink};
  const Finding failed = convertRecords(conversion, observer);
  if (failed) writeFinding(messages, failed);
  c.status = failed ? 1 : 0;
  output.close();
  return c;
}

std::string times(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

constexpr const char* kGroups = "[1]\n9,1\nM,3\n[2]\n9,1\nM,2\n9,4\n[8]\n9,1\n9,2 =count 2\n9,5 =sum 2.3\n[9]\n9,1\n";

struct LayoutCase {
  const char* name;
  const char* definition;
  std::string input;
  std::string output;
  std::string errors;
  bool quotes = false;
  RecordEnd end = RecordEnd::CrLf;
};
const LayoutCase kLayoutCases[] = {
    {"a total for each group", kGroups, "1,ab\n2,x,12\n2,y,3\n8\n9\n1,cd\n2,z,7\n8,01, 7 \n9\n",
     "1ab \r\n2x 0012\r\n2y 0003\r\n80200015\r\n9\r\n1cd \r\n2z 0007\r\n80100007\r\n9\r\n", ""},
    {"the fallback takes the rest", "[A]\nM,2\nM,1\n[*]\nM,1\nM,3\n", "A,x\nB,yy\n\n", "A x\r\nByy \r\n    \r\n", ""},
    {"a line that no layout takes", kGroups, "1,ab\n7,q\n", "1ab \r\n", formatted(msg::kNoLayoutForLine.sjis, {2, "7"})},
    {"an empty line that no layout takes", kGroups, "1,ab\n\n", "1ab \r\n", formatted(msg::kNoLayoutForLine.sjis, {2, ""})},
    {"a given count that differs", kGroups, "2,a,5\n8,2\n", "2a 0005\r\n8",
     formatted(msg::kComputedMismatch.sjis, {2, 2, "1", "2"})},
    {"a given sum that differs", kGroups, "2,a,5\n8,,6\n", "2a 0005\r\n801",
     formatted(msg::kComputedMismatch.sjis, {2, 3, "5", "6"})},
    {"a given text is no number", kGroups, "8,x\n", "8", formatted(msg::kComputedMismatch.sjis, {1, 2, "0", "x"})},
    {"a count too wide for its item", "[1]\nM,1\n[8]\nM,1\n9,1 =count 1\n", times("1\n", 10) + "8\n",
     times("1\r\n", 10) + "8",
     formatted(msg::kComputedTooWide.sjis, {11, 2, "10", 1})},
    {"a summed item that is no number", kGroups, "2,a,1x\n", "2a ", formatted(msg::kSummedNotDigits.sjis, {1, 3})},
    {"a summed item that the line lacks", kGroups, "2,a\n", "2a ", formatted(msg::kSummedNotDigits.sjis, {1, 3})},
    {"records without line ends", kGroups, "1,ab\n9\n", "1ab 9", "", false, RecordEnd::None},
    {"records ended by LF without layouts", "M,2\n", "a\nb", "a \nb \n", "", false, RecordEnd::Lf},
    {"the first field as read, quotes off", "[1]\nM,1\nM,2\n", "\"1\",\"x\"\n", "1x \r\n", "", true},
    {"[*] counted as any layout", "[H]\nM,1\n[*]\nM,1\n[T]\nM,1\n9,2 =count *\n", "H\nx\ny\nT\n",
     "H\r\nx\r\ny\r\nT02\r\n", ""},
    {"a sum wider than 64 bits", "[D]\nM,1\n9,30\n[T]\nM,1\n9,31 =sum D.2\n",
     "D,999999999999999999999999999999\nD,999999999999999999999999999999\nT\n",
     "D999999999999999999999999999999\r\nD999999999999999999999999999999\r\nT1999999999999999999999999999998\r\n", ""},
    // Numbers that each fit 64 bits and are added there, until their sum would not.
    {"many short numbers past 64 bits", "[D]\nM,1\n9,16\n[T]\nM,1\n9,20 =sum D.2\n",
     times("D,9999999999999999\n", 2000) + "T\n", times("D9999999999999999\r\n", 2000) + "T19999999999999998000\r\n",
     ""},
    {"a sum of computed values", "[D]\nM,1\n9,2\n[T]\nM,1\n9,3 =sum D.2\n[E]\nM,1\n9,4 =sum T.2\n",
     "D,1\nD,2\nT\nD,5\nT\nE\n", "D01\r\nD02\r\nT003\r\nD05\r\nT005\r\nE0008\r\n", ""},
};

TEST(RecordScanner, ConvertsEachLineByItsLayoutAtEveryBlockSize) {
  for (const LayoutCase& c : kLayoutCases) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      Settings settings;
      settings.quoted = c.quotes;
      settings.longOptions.recordEnd = c.end;
      const Converted got = convertLayouts(c.definition, settings, c.input, size);
      EXPECT_EQ(hex(c.output), hex(got.output)) << c.name << " at block size " << size;
      EXPECT_EQ(c.errors, got.errors) << c.name << " at block size " << size;
      EXPECT_EQ(c.errors.empty() ? 0 : 1, got.status) << c.name;
    }
  }
}

// The check hears each line's layout and each computed value beside the one given, and an
// observed scan goes on after a line that no layout takes.
TEST(RecordScanner, AnObserverHearsLayoutsAndComputedValues) {
  struct Layouts final : ConversionObserver {
    std::string log;
    void field(std::int32_t line, int index, const unsigned char*, std::size_t) override {
      log += "f" + std::to_string(line) + "." + std::to_string(index) + " ";
    }
    void recordEnd(std::int32_t line, int, bool, bool) override { log += "r" + std::to_string(line) + " "; }
    void error(const Finding& finding) override {
      log += "e" + std::to_string(finding.line) + "." + std::to_string(finding.item) + " ";
    }
    void layout(std::int32_t line, int layout) override {
      log += "L" + std::to_string(line) + "=" + std::to_string(layout) + " ";
    }
    void computed(std::int32_t line, int item, std::string_view value, std::string_view given) override {
      log += "c" + std::to_string(line) + "." + std::to_string(item) + "=" + std::string(value) + "/" +
             std::string(given) + " ";
    }
  };
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}}) {
    Layouts heard;
    const Converted got = convertLayouts(kGroups, Settings{}, "2,a,4\nx,y\n8,,5\n8,3\n", size, &heard);
    EXPECT_EQ(1, got.status);
    EXPECT_EQ("L1=1 f1.0 f1.1 f1.2 r1 L2=-1 e2.0 L3=2 f3.0 f3.1 c3.1=1/ f3.2 c3.2=4/5 e3.3 L4=2 f4.0 f4.1 c4.1=0/3 "
              "e4.2 ",
              heard.log)
        << size;
  }
}

}  // namespace
}  // namespace tavrenso
