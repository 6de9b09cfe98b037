// Helpers shared by the unit tests: expected message bytes and readable hex dumps.

#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "textio/text_stream.h"

namespace tavrenso {

// A message as the tool writes it: arguments filled in, every LF as CR LF.
inline std::string formatted(const char* message, std::initializer_list<FormatArg> args = {}) {
  std::string sink;
  TextWriter writer;
  writer.openMemory(&sink, 0);
  writer.writeFormatted(message, args);
  return sink;
}

// Bytes as "82 60 81 40 20", so that a failed comparison shows every byte.
inline std::string hex(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    char piece[4];
    std::snprintf(piece, sizeof piece, out.empty() ? "%02x" : " %02x", c);
    out += piece;
  }
  return out;
}

}  // namespace tavrenso
