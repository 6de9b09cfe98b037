// Text streams: the reading rules must hold whatever the block size, and writing must
// store every LF as CR LF.

#include "textio/text_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

std::string readAll(const std::string& data, std::size_t blockSize) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), blockSize);
  std::string out;
  for (int c = reader.readByte(); c != kEndOfData; c = reader.readByte()) out += static_cast<char>(c);
  return out;
}

struct ReadCase {
  const char* name;
  std::string data, expected;
};
const ReadCase kReadCases[] = {
    {"CR LF becomes LF", "a\r\nb\r\n", "a\nb\n"},
    {"a lone CR vanishes", "a\rb", "ab"},
    {"CR CR LF becomes LF", "a\r\r\n", "a\n"},
    {"only CRs", "\r\r\r\r", ""},
    {"Ctrl-Z ends the data", "ab\x1a" "cd\ne", "ab"},
    {"a leading Ctrl-Z leaves nothing", "\x1a" "abc", ""},
    {"CR before Ctrl-Z", "a\r\x1a\r\n", "a"},
    {"NUL, TAB and high bytes pass", std::string("\0\t\x83\x5c\xff", 5), std::string("\0\t\x83\x5c\xff", 5)},
};

TEST(TextReader, TranslatesAtEveryBlockSize) {
  for (const ReadCase& c : kReadCases) {
    for (std::size_t size = 1; size <= c.data.size() + 1; ++size) {
      EXPECT_EQ(c.expected, readAll(c.data, size)) << c.name << ", block " << size;
    }
  }
}

TEST(TextReader, KeepsEveryByteWhenAskedAtEveryBlockSize) {
  const std::string data("a\r\n\x1a\r\x1a\0b\r", 9);
  for (std::size_t size = 1; size <= data.size() + 1; ++size) {
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), size);
    reader.keepEveryByte();
    std::string out;
    for (int c = reader.readByte(); c != kEndOfData; c = reader.readByte()) out += static_cast<char>(c);
    EXPECT_EQ(data, out) << "block " << size;
    EXPECT_FALSE(reader.endedAtCtrlZ());
  }
}

TEST(TextReader, ReadLineComesInPiecesOfCapacityLessOne) {
  const std::string data = "abcdef\ngh";
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), 3);
  unsigned char line[5];
  std::vector<std::string> pieces;
  while (std::size_t n = reader.readLine(line, sizeof line)) {
    EXPECT_EQ(0, line[n]);
    pieces.emplace_back(reinterpret_cast<char*>(line), n);
  }
  EXPECT_EQ((std::vector<std::string>{"abcd", "ef\n", "gh"}), pieces);
}

TEST(TextWriter, StoresLineFeedsAsCrLf) {
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 4);
  writer.writeByte('a');
  writer.writeByte('\n');
  writer.writeFormatted("x%dy\n", {-12});
  EXPECT_TRUE(writer.close());
  EXPECT_EQ("a\r\nx-12y\r\n", sink);
}

TEST(TextWriter, FormatsArgumentsAsDataNeverAsFormat) {
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 0);
  writer.writeFormatted("(%s) %d%% %d %d %d", {"%s%n%d", 7, 0, -2147483647 - 1, 1024});
  EXPECT_EQ("(%s%n%d) 7% 0 -2147483648 1024", sink);  // unbuffered: there before any close
}

TEST(TextWriter, WritesLongRunsInPieces) {
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 16);
  writer.writeRun(' ', 1000);
  writer.writePairs(0x81, 0x40, 100);
  writer.writeText(reinterpret_cast<const unsigned char*>("0123456789abcdefXYZ"), 19);
  writer.close();
  EXPECT_EQ(std::string(1000, ' ') + [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "\x81\x40";
    return s;
  }() + "0123456789abcdefXYZ", sink);
}

// What each form makes of one message and of the raw bytes around it, which never change.
std::string writtenInForm(MessageForm form, const Message& message, std::initializer_list<FormatArg> args) {
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 64);
  writer.setMessageForm(form);
  writer.writeText(reinterpret_cast<const unsigned char*>("\x82\xa0"), 2);  // あ, raw
  writer.writeMessage(message, args);
  writer.writeByte('\n');
  writer.close();
  return sink;
}

TEST(TextWriter, WritesMessagesInItsForm) {
  const char* const name = "\x83\x5c\xe5\x90\x8d";  // a Shift-JIS ソ, then a UTF-8 名
  // Inputファイル(...)が見つかりません。
  const std::string sjisText = "Input\x83t\x83@\x83""C\x83\x8b(";
  const std::string sjisEnd = ")\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81""B";
  const std::string utf8Text = "Input\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab(";
  const std::string utf8End =
      ")\xe3\x81\x8c\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82";
  EXPECT_EQ(hex("\x82\xa0" + sjisText + name + sjisEnd + "\r\n\r\n"),
            hex(writtenInForm(MessageForm::ShiftJis, msg::kInputNotFound, {name})));
  // The name's bytes pass as they came, whatever they are.
  EXPECT_EQ(hex("\x82\xa0" + utf8Text + name + utf8End + "\r\n\r\n"),
            hex(writtenInForm(MessageForm::Utf8, msg::kInputNotFound, {name})));
  // A memory writer collects the console line as UTF-8; its names are read as this
  // platform's: here UTF-8, so the Shift-JIS ソ is a replacement and a backslash.
  EXPECT_EQ(hex("\x82\xa0" + utf8Text + "\xef\xbf\xbd\\\xe5\x90\x8d" + utf8End + "\r\n\r\n"),
            hex(writtenInForm(MessageForm::Console, msg::kInputNotFound, {name})));
  // Numbers are the same digits in every form.
  EXPECT_EQ(hex("\x82\xa0(12)\xe8\xa1\x8c\xe7\x9b\xae \xe9\xa0\x85\xe7\x9b\xae\xe6\x95\xb0\xe3\x81\x8c(3)"
                "\xe3\x82\x92\xe8\xb6\x85\xe3\x81\x88\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82\r\n\r\n"),
            hex(writtenInForm(MessageForm::Utf8, msg::kTooManyFields, {12, 3})));
}

TEST(TextWriter, OpensInTheShiftJisForm) {
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 0);
  writer.setMessageForm(MessageForm::Utf8);
  writer.openMemory(&sink, 0);
  EXPECT_EQ(MessageForm::ShiftJis, writer.messageForm());
}

// A memory writer with a limit fails like a full disk: at the first flush that would pass it,
// with what the flushes before it sent kept, and every flush sends a whole buffer, so where
// the output stops depends on its byte count alone: 4 + 4 bytes here, however they came.
TEST(TextWriter, FlushesWholeBuffersUpToItsLimit) {
  const auto writeAll = [](TextWriter& writer) {
    writer.writeText(reinterpret_cast<const unsigned char*>("abc"), 3);
    writer.writePairs(0x81, 0x40, 3);  // its second pair straddles the first two buffers
    writer.writeRun(' ', 5);
    writer.writeByte('\n');
  };
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 4, 9);
  writeAll(writer);
  EXPECT_FALSE(writer.close());
  EXPECT_EQ(hex("abc\x81\x40\x81\x40\x81"), hex(sink));
  std::string unlimited;
  writer.openMemory(&unlimited, 4);
  writeAll(writer);
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(hex("abc\x81\x40\x81\x40\x81\x40     \r\n"), hex(unlimited));
  // A text of many buffers goes out in whole buffers too, the last one kept back until more
  // comes or the writer closes.
  std::string text;
  writer.openMemory(&text, 4);
  writer.writeByte('a');
  writer.writeText(reinterpret_cast<const unsigned char*>("bcdefghijklmnop"), 15);
  EXPECT_EQ("abcdefghijkl", text);
  writer.writeByte('q');
  EXPECT_TRUE(writer.close());
  EXPECT_EQ("abcdefghijklmnopq", text);
}

// A line longer than any block goes whole; what follows its LF is the next byte read. The
// data may end first: at the file's end or at a Ctrl-Z, which stops the reader as always.
TEST(TextReader, SkipsALineAtEveryBlockSize) {
  struct SkipCase {
    const char* name;
    std::string data;
    bool lineFeed;
    std::string rest;
  };
  const SkipCase cases[] = {
      {"a line, then the rest", "ab\ncd\n", true, "cd\n"},
      {"an empty line", "\nx", true, "x"},
      {"a long line", std::string(300, 'h') + "\r\nx", true, "x"},
      {"no line feed", "abc", false, ""},
      {"nothing at all", "", false, ""},
      {"a Ctrl-Z before the line feed", "a\x1a" "b\nc\n", false, ""},
  };
  for (const SkipCase& c : cases) {
    for (std::size_t size = 1; size <= c.data.size() + 1; ++size) {
      TextReader reader;
      reader.openMemory(reinterpret_cast<const unsigned char*>(c.data.data()), c.data.size(), size);
      EXPECT_EQ(c.lineFeed, reader.skipLine()) << c.name << ", block " << size;
      std::string rest;
      for (int b = reader.readByte(); b != kEndOfData; b = reader.readByte()) rest += static_cast<char>(b);
      EXPECT_EQ(c.rest, rest) << c.name << ", block " << size;
    }
  }
}

// The caller's buffer takes what the current block still holds, then reads of its own,
// translated as blocks are: cut at the Ctrl-Z, CRs dropped unless kept.
TEST(TextReader, ReadsIntoTheCallersBuffer) {
  const std::string data = "a\r\nbc\r\r\rd\x1a" "e";
  for (const bool keep : {false, true}) {
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), 3);
    if (keep) reader.keepCarriageReturns();
    std::string got(1, static_cast<char>(reader.readByte()));
    unsigned char buffer[4];
    while (const std::size_t n = reader.readInto(buffer, sizeof buffer)) got.append(reinterpret_cast<char*>(buffer), n);
    EXPECT_EQ(keep ? "a\r\nbc\r\r\rd" : "a\nbcd", got);
  }
}

TEST(TextReader, AMemorySourceMayEndInAFailedRead) {
  const std::string data = "ab\ncd";
  for (const bool fails : {false, true}) {
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), 4, fails);
    std::string got;
    for (int c = reader.readByte(); c != kEndOfData; c = reader.readByte()) got += static_cast<char>(c);
    EXPECT_EQ(data, got);
    EXPECT_EQ(fails, reader.failed());
  }
}

// Decoded blocks: the bytes of code page 932, then, where the decoding stopped, what stopped
// it; the same at every block size, so that a character cut between two blocks is one.
struct DecodeCase {
  const char* name;
  std::string data, expected;
  Utf8Stop stop = Utf8Stop::EndOfBlock;  // EndOfBlock: the data ran to its end
  char32_t codePoint = 0;
  std::string bytes;
};
const DecodeCase kDecodeCases[] = {
    {"ASCII and CR LF", "ab\r\ncd\r\n", "ab\ncd\n", Utf8Stop::EndOfBlock, 0, ""},
    {"kanji, kana and half-width katakana", "\xE6\x9D\xB1\xE3\x81\x82\xEF\xBD\xB6\n", "\x93\x8c\x82\xa0\xb6\n", Utf8Stop::EndOfBlock, 0, ""},  // 東あｶ
    {"a neighbour: U+301C as 81 60", "\xE3\x80\x9C", "\x81\x60", Utf8Stop::EndOfBlock, 0, ""},
    {"the byte order mark first is dropped", "\xEF\xBB\xBF" "a", "a", Utf8Stop::EndOfBlock, 0, ""},
    {"a byte order mark later has no code", "a\xEF\xBB\xBF" "b", "a", Utf8Stop::NoCp932Form, 0xFEFF, ""},
    {"an emoji", "ab\n\xF0\x9F\x98\x80" "cd", "ab\n", Utf8Stop::NoCp932Form, 0x1F600, ""},
    {"a sequence cut by a letter", "a\xE3\x81z", "a", Utf8Stop::Invalid, 0, "\xE3\x81"},
    {"a sequence cut by the end", "a\xE3\x81", "a", Utf8Stop::Invalid, 0, "\xE3\x81"},
    {"a sequence cut by a Ctrl-Z", "a\xE3\x1A" "b", "a", Utf8Stop::Invalid, 0, "\xE3"},
    {"a Ctrl-Z ends the data before a bad byte", "a\x1A\xFF", "a", Utf8Stop::EndOfBlock, 0, ""},
    {"a Shift-JIS byte", "ab\x93\x8c", "ab", Utf8Stop::Invalid, 0, "\x93"},
    {"a CR before the stop is dropped", "a\r\xFF", "a", Utf8Stop::Invalid, 0, "\xFF"},
};

TEST(TextReader, DecodesUtf8AtEveryBlockSize) {
  for (const DecodeCase& c : kDecodeCases) {
    for (std::size_t size = 1; size <= c.data.size() + 1; ++size) {
      for (const bool into : {false, true}) {
        TextReader reader;
        reader.openMemory(reinterpret_cast<const unsigned char*>(c.data.data()), c.data.size(), size);
        reader.decodeUtf8();
        std::string got;
        if (into) {  // the parallel run's reads
          unsigned char buffer[3];
          while (const std::size_t n = reader.readInto(buffer, sizeof buffer)) {
            got.append(reinterpret_cast<char*>(buffer), n);
          }
        } else {
          for (int b = reader.readByte(); b != kEndOfData; b = reader.readByte()) got += static_cast<char>(b);
        }
        const std::string where = std::string(c.name) + ", block " + std::to_string(size) + (into ? ", into" : "");
        EXPECT_EQ(c.expected, got) << where;
        EXPECT_FALSE(reader.failed()) << where;
        const Utf8Step* stop = reader.decodingStop();
        ASSERT_EQ(c.stop != Utf8Stop::EndOfBlock, stop != nullptr) << where;
        if (stop == nullptr) continue;
        EXPECT_EQ(c.stop, stop->stop) << where;
        EXPECT_EQ(c.codePoint, stop->codePoint) << where;
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<const char*>(stop->bytes.data()), stop->byteCount)) << where;
      }
    }
  }
}

// Behind each stop the data goes on where the character ended, at every block size: the
// bytes of a raw block behind it are kept, a Ctrl-Z still ends the data, and a sequence cut
// by the end is a stop of its own.
TEST(TextReader, ResumesDecodingBehindEachStop) {
  const std::string data = "a\xF0\x9F\x98\x80" "b\xE3\x81" "c\r\n\xFF" "d\xE3";
  const std::string withCtrlZ = "a\xFE" "b\x1A" "tail";
  for (std::size_t size = 1; size <= data.size() + 1; ++size) {
    for (const bool ctrlZ : {false, true}) {
      const std::string& input = ctrlZ ? withCtrlZ : data;
      TextReader reader;
      reader.openMemory(reinterpret_cast<const unsigned char*>(input.data()), input.size(), size);
      reader.decodeUtf8();
      std::string got;
      std::string stops;  // each stop as its code point or its bytes, and where it came
      for (;;) {
        for (int b = reader.readByte(); b != kEndOfData; b = reader.readByte()) got += static_cast<char>(b);
        const Utf8Step* stop = reader.decodingStop();
        if (stop == nullptr) break;
        stops += "@" + std::to_string(got.size()) + ":";
        if (stop->stop == Utf8Stop::NoCp932Form) {
          stops += std::to_string(stop->codePoint);
        } else {
          stops += hex(std::string(reinterpret_cast<const char*>(stop->bytes.data()), stop->byteCount));
        }
        reader.continueBehindStop();
      }
      const std::string where = "block " + std::to_string(size) + (ctrlZ ? ", Ctrl-Z" : "");
      EXPECT_EQ(ctrlZ ? "ab" : "abc\nd", got) << where;
      EXPECT_EQ(ctrlZ ? "@1:fe" : "@1:128512@2:e3 81@4:ff@5:e3", stops) << where;
      EXPECT_EQ(ctrlZ, reader.endedAtCtrlZ()) << where;
      if (ctrlZ) {
        EXPECT_EQ(4U, reader.readRemainder().bytes) << where;
      }
    }
  }
}

// A failed read is a read failure, not a decoding stop, even with a sequence cut short by it.
TEST(TextReader, AFailedReadIsNoDecodingStop) {
  const std::string data = "ab\xE3\x81";
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), 4, true);
  reader.decodeUtf8();
  std::string got;
  for (int b = reader.readByte(); b != kEndOfData; b = reader.readByte()) got += static_cast<char>(b);
  EXPECT_EQ("ab", got);
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(nullptr, reader.decodingStop());
}

// With a replacement, each character without a code is delivered as it and listed with its
// offset in the data delivered, at every block size (a character cut by the block's end, whose
// last byte alone then stands in the next block, included); an invalid sequence still ends the
// data there.
TEST(TextReader, ReplacesCharactersWithoutACodeAtEveryBlockSize) {
  const std::string data = "a\xF0\x9F\x98\x80" "b\r\n\xE2\x80\x8B\xF0\x9F\x98\x80\xE6\x9D\xB1\xE3\x81";  // a😀b CR LF ZWSP 😀東, cut
  const std::string expected = "a\x81\xAC" "b\r\n\x81\xAC\x81\xAC\x93\x8C";
  const std::vector<std::pair<std::uint64_t, char32_t>> listed = {{1, 0x1F600}, {6, 0x200B}, {8, 0x1F600}};
  for (std::size_t size = 1; size <= data.size() + 1; ++size) {
    TextReader reader;
    reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), size);
    reader.keepCarriageReturns();
    reader.decodeUtf8("\x81\xAC");  // 〓
    std::string got;
    std::vector<std::pair<std::uint64_t, char32_t>> replaced;
    while (reader.refill()) {
      EXPECT_EQ(got.size(), reader.offsetOf(reader.next()));
      for (const TextReader::Replacement& r : reader.replacements()) replaced.emplace_back(r.offset, r.codePoint);
      got.append(reinterpret_cast<const char*>(reader.next()), static_cast<std::size_t>(reader.end() - reader.next()));
      reader.skipTo(reader.end());
    }
    const std::string where = "block " + std::to_string(size);
    EXPECT_EQ(expected, got) << where;
    EXPECT_EQ(listed, replaced) << where;
    const Utf8Step* stop = reader.decodingStop();
    ASSERT_NE(nullptr, stop) << where;
    EXPECT_EQ(Utf8Stop::Invalid, stop->stop) << where;
  }
}

// A parallel run takes the UTF-8 input undecoded after its header line, at any block size (a
// sequence cut by a block's end included), and a piece of it may be handed back to be decoded
// with the rest as if the decoding had never stopped.
TEST(TextReader, HandsTheRestBackUndecodedAfterALineFeed) {
  const std::string data = "\xEF\xBB\xBFh\xE6\x9D\xB1\r\n\xE4\xBA\xAC\xF0\x9F\x98\x80,a\n\xEF\xBB\xBF\xEF\xBD\xB1\n";  // BOM h東 / 京😀,a / BOM ｱ
  const std::string rest = data.substr(data.find('\n') + 1);
  const std::string decoded = "\x8B\x9E?,a\n?\xB1\n";  // the byte order mark past the start has no code either
  for (std::size_t size = 1; size <= data.size() + 1; ++size) {
    const std::string where = "block " + std::to_string(size);
    for (std::size_t taken = 0; taken <= rest.size(); taken += 3) {
      TextReader reader;
      reader.openMemory(reinterpret_cast<const unsigned char*>(data.data()), data.size(), size);
      reader.keepCarriageReturns();
      reader.decodeUtf8("?");
      ASSERT_TRUE(reader.skipLine()) << where;
      bool atDataStart = true;
      ASSERT_TRUE(reader.deliverUndecoded(atDataStart)) << where;
      EXPECT_FALSE(atDataStart) << where;
      std::string raw(taken, '\0');
      std::size_t got = 0;
      while (got < taken) {
        const std::size_t n = reader.readInto(reinterpret_cast<unsigned char*>(raw.data()) + got, taken - got);
        ASSERT_NE(0U, n) << where;
        got += n;
      }
      EXPECT_EQ(rest.substr(0, taken), raw) << where << ", taken " << taken;
      reader.resumeDecoding(reinterpret_cast<const unsigned char*>(raw.data()), raw.size(), "?", atDataStart);
      std::string again;
      for (int b = reader.readByte(); b != kEndOfData; b = reader.readByte()) again += static_cast<char>(b);
      EXPECT_EQ(decoded, again) << where << ", taken " << taken;
      EXPECT_EQ(nullptr, reader.decodingStop()) << where;
    }
  }
}

}  // namespace
}  // namespace tavrenso
