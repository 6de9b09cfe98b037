// Whole runs on files that are no plain files (FIFOs fed or drained by another thread), and the
// faults the fuzzer found, kept as cases.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tavrenso/run_tool.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/tavrenso-reliability-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    EXPECT_NE(nullptr, made);
    path_ = made == nullptr ? "/tmp" : made;
  }
  ~TempDir() {
    for (const std::string& name : made_) ::unlink(name.c_str());
    ::rmdir(path_.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // A path in the folder, removed with it.
  std::string path(const char* name) {
    made_.push_back(path_ + "/" + name);
    return made_.back();
  }
  std::string file(const char* name, const std::string& bytes) {
    const std::string full = path(name);
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0) << full;
    EXPECT_EQ(static_cast<ssize_t>(bytes.size()), ::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
    return full;
  }
  std::string fifo(const char* name) {
    const std::string full = path(name);
    EXPECT_EQ(0, ::mkfifo(full.c_str(), 0600)) << full;
    return full;
  }
  std::string contents(const std::string& full) const {
    std::string bytes;
    const int fd = ::open(full.c_str(), O_RDONLY);
    char block[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, block, sizeof block)) > 0;) {
      bytes.append(block, static_cast<std::size_t>(n));
    }
    if (fd >= 0) ::close(fd);
    return bytes;
  }

 private:
  std::string path_;
  std::vector<std::string> made_;
};

struct Ran {
  int status;
  std::string notices, errors;
};

// threads, chunkBytes: as Run takes them (0: the environment's or the automatic choice).
Ran run(const std::vector<std::string>& words, int threads = 0, std::size_t chunkBytes = 0) {
  Run r;
  r.threads = threads;
  r.chunkBytes = chunkBytes;
  Ran ran{};
  r.standardOutput.openMemory(&ran.notices, 512);
  r.standardError.openMemory(&ran.errors, 0);
  ran.status = runTool(r, words);
  r.standardOutput.close();
  r.standardError.close();
  return ran;
}

// A writer that sends its pieces with pauses, so that the tool's reads come back short and
// split a CR LF pair, a double-byte character and a field between two reads.
void feed(const std::string& fifo, const std::vector<std::string>& pieces) {
  const int fd = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  for (const std::string& piece : pieces) {
    EXPECT_EQ(static_cast<ssize_t>(piece.size()), ::write(fd, piece.data(), piece.size()));
    ::usleep(20000);
  }
  ::close(fd);
}

// 漢 is 8A BF.
const std::vector<std::string> kPieces = {"ab,\x8a", "\xbf\r", "\ncd,e", "f\r\n", "g"};
const std::string kDefinition = "M,3\nN,4\n";
const std::string kRecords = "ab \x8a\xbf\x81\x40\r\ncd \x82\x85\x82\x86\r\ng  \x81\x40\x81\x40\r\n";

TEST(Reliability, ReadsAnInputFifoFedInPieces) {
  TempDir dir;
  const std::string def = dir.file("def", kDefinition);
  const std::string in = dir.fifo("in");
  const std::string out = dir.path("out");
  std::thread writer(feed, in, kPieces);
  const Ran ran = run({"-f", def, in, out});
  writer.join();
  EXPECT_EQ(0, ran.status);
  EXPECT_EQ("", ran.errors);
  EXPECT_EQ(hex(kRecords), hex(dir.contents(out)));
}

TEST(Reliability, AnInputFifoClosedAtOnceIsEmpty) {
  TempDir dir;
  const std::string def = dir.file("def", kDefinition);
  const std::string in = dir.fifo("in");
  const std::string out = dir.path("out");
  std::thread writer(feed, in, std::vector<std::string>{});
  const Ran ran = run({"-f", def, in, out});
  writer.join();
  EXPECT_EQ(0, ran.status);
  EXPECT_EQ("", dir.contents(out));
}

TEST(Reliability, WritesToAnOutputFifo) {
  TempDir dir;
  const std::string def = dir.file("def", kDefinition);
  const std::string in = dir.file("in", "ab,\x8a\xbf\r\ncd,ef\r\ng");
  const std::string out = dir.fifo("out");
  std::string drained;
  std::thread reader([&] { drained = dir.contents(out); });
  const Ran ran = run({"-f", def, in, out});
  reader.join();
  EXPECT_EQ(0, ran.status);
  EXPECT_EQ("", ran.errors);
  EXPECT_EQ(hex(kRecords), hex(drained));
}

// Many lines in pieces of every size from 1 to 97 bytes: a conversion on threads, with chunks
// of a few lines, reads them from an input FIFO and writes an output FIFO as one thread does.
TEST(Reliability, ConvertsFifoToFifoOnThreads) {
  TempDir dir;
  const std::string def = dir.file("def", kDefinition);
  std::string data;
  for (int i = 0; i < 3000; ++i) data += i % 7 == 0 ? "ab,\x8a\xbf\r\n" : "cd,e" + std::to_string(i) + "\n";
  std::vector<std::string> pieces;
  for (std::size_t at = 0, size = 1; at < data.size(); at += size, size = size % 97 + 1) {
    pieces.push_back(data.substr(at, size));
  }
  const std::string expected = [&] {
    const std::string in = dir.file("plain", data);
    const std::string out = dir.path("expected");
    EXPECT_EQ(0, run({"-f", def, in, out}, 1).status);
    return dir.contents(out);
  }();
  const std::string in = dir.fifo("in");
  const std::string out = dir.fifo("out");
  std::thread writer([&] {
    const int fd = ::open(in.c_str(), O_WRONLY);
    for (const std::string& piece : pieces) EXPECT_EQ(static_cast<ssize_t>(piece.size()), ::write(fd, piece.data(), piece.size()));
    ::close(fd);
  });
  std::string drained;
  std::thread reader([&] { drained = dir.contents(out); });
  const Ran ran = run({"-f", def, in, out}, 3, 100);
  writer.join();
  reader.join();
  EXPECT_EQ(0, ran.status);
  EXPECT_EQ("", ran.errors);
  EXPECT_EQ(expected.size(), drained.size());
  EXPECT_TRUE(expected == drained);
}

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Two items of 2^31 - 1 bytes, 4 GiB in all, to /dev/null: a pad is written in pieces of the
// output buffer, so the process does not grow with it.
TEST(Reliability, HugeWidthsPadInConstantMemory) {
  TempDir dir;
  const std::string def = dir.file("def", "M,2147483647\nN,2147483647\n");
  const std::string in = dir.file("in", "a,b\n");
  const long before = peakKilobytes();
  const Ran ran = run({"-f", def, in, "/dev/null"});
  EXPECT_EQ(0, ran.status);
  EXPECT_EQ("", ran.errors);
  EXPECT_LT(peakKilobytes() - before, 16 * 1024);
}

// On threads, every chunk's output outgrows its slot: the worker gives up on it when its
// memory is full, and the writer converts it again straight into the output, so the process
// stays as small as it is on one thread.
TEST(Reliability, HugeWidthsOnThreadsStayInTheirMemory) {
  TempDir dir;
  const std::string def = dir.file("def", "M,20000000\nN,20000000\n");
  std::string data;
  for (int i = 0; i < 40; ++i) data += "a,b\n";
  const std::string in = dir.file("in", data);
  const long before = peakKilobytes();
  const Ran ran = run({"-f", def, in, "/dev/null"}, 4, 8);
  EXPECT_EQ(0, ran.status);
  EXPECT_EQ("", ran.errors);
  EXPECT_LT(peakKilobytes() - before, 16 * 1024);
}

// Found by the fuzzer: byte pairs (the full-width pad) went past the end of a buffer of one
// byte, and once pairs were copied in blocks, never got written at all.
TEST(Reliability, EveryBufferSizeTakesBytePairs) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    std::string sink;
    TextWriter writer;
    writer.openMemory(&sink, size);
    writer.writePairs(0x81, 0x40, 3);
    writer.writeByte('\n');
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(hex("\x81\x40\x81\x40\x81\x40\r\n"), hex(sink)) << "buffer " << size;
  }
}

}  // namespace
}  // namespace tavrenso
