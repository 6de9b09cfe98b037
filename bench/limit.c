// The copy limit: what any conversion of INPUT into an OUTPUT_BYTES output must cost at least.
//   limit INPUT OUTPUT OUTPUT_BYTES
// Reads the input in 1 MiB blocks and writes OUTPUT_BYTES bytes in 1 MiB blocks, in step with the
// reading (the output grows in proportion to the input read), and looks at no byte.

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kBlock = 1 << 20 };

static char inBlock[kBlock];
static char outBlock[kBlock];

static void writeBytes(int fd, long long count) {
  while (count > 0) {
    size_t piece = count < kBlock ? (size_t)count : kBlock;
    ssize_t n = write(fd, outBlock, piece);
    if (n <= 0) {
      perror("limit: write");
      exit(1);
    }
    count -= n;
  }
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: limit INPUT OUTPUT OUTPUT_BYTES\n");
    return 2;
  }
  int in = open(argv[1], O_RDONLY);
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  long long outputBytes = atoll(argv[3]);
  struct stat st;
  if (in < 0 || out < 0 || fstat(in, &st) != 0) {
    perror("limit: open");
    return 1;
  }
  long long inputBytes = st.st_size > 0 ? (long long)st.st_size : 1;
  long long readSoFar = 0, written = 0;
  for (;;) {
    ssize_t n = read(in, inBlock, kBlock);
    if (n < 0) {
      perror("limit: read");
      return 1;
    }
    if (n == 0) break;
    readSoFar += n;
    // Whole blocks only while reading, so every write is a full 1 MiB.
    long long due = (long long)((double)outputBytes * (double)readSoFar / (double)inputBytes);
    long long blocks = (due - written) / kBlock;
    writeBytes(out, blocks * kBlock);
    written += blocks * kBlock;
  }
  writeBytes(out, outputBytes - written);
  close(in);
  return close(out) == 0 ? 0 : 1;
}
