// Text streams: the reading rules must hold whatever the block size, and writing must
// store every LF as CR LF.

#include "textio/text_stream.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tavrenso
