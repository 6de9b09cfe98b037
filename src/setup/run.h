// The state of one run: the options, the item table and the streams, shared by the three
// phases. One object per run, so that tests and the fuzzer can run many in one process.

#pragma once

#include <array>
#include <cstdint>

#include "textio/text_stream.h"

namespace tavrenso {

// Switches hold 'Y' or 'N'.
struct Options {
  unsigned char delimiter = ',';
  char quoteMode = 'N';
  char upperMode = 'N';
  char pauseMode = 'N';
};

inline constexpr int kMaxItems = 256;

struct ItemDef {
  unsigned char type = 'X';
  std::int32_t width = 0;
};

struct ItemTable {
  std::array<ItemDef, kMaxItems> entries{};
  int count = 0;
};

struct Run {
  Options options;
  ItemTable table;
  TextReader definitionFile;
  TextReader inputFile;
  TextWriter outputFile;
  TextWriter standardOutput;
  TextWriter standardError;
  // The output is opened without truncation and emptied only once it is known to be
  // neither input; until then this is set.
  bool outputUnchecked = false;
  std::int32_t lineNumber = 1;
  std::int32_t itemNumber = 0;
  std::size_t inputBlockSize = TextReader::kDefaultBlockSize;
  std::size_t outputBufferSize = TextWriter::kDefaultBufferSize;
};

}  // namespace tavrenso
