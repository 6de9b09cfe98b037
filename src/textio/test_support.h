// Helpers shared by the unit tests: expected message bytes, readable hex dumps, the seeded
// generator and the code page form of a character that the randomised tests build their inputs
// with, and the list of texts (src/textio/messages.txt) read on its own, with glibc's CP932
// conversion to hold the generated texts against.

#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "codepage/cp932.h"
#include "codepage/utf8.h"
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

// Bytes compared, a hex dump of both only where they differ: the dumps cost more than the runs
// that the randomised tests compare.
inline void expectBytes(const char* what, const std::string& expected, const std::string& got,
                        const std::string& where) {
  if (expected != got) ADD_FAILURE() << what << ", " << where << "\n expected: " << hex(expected) << "\n got:      " << hex(got);
}

// The randomised tests' generator: one small linear congruential generator, the same on every
// platform and standard library, so that a seed names the same rounds everywhere and the
// counts a test holds its rounds to stay what they were measured at.
class Random {
 public:
  explicit Random(std::uint32_t seed) : seed_(seed) {}
  std::uint32_t below(std::uint32_t n) {
    seed_ = seed_ * 1103515245U + 12345U;
    return (seed_ >> 8) % n;
  }

 private:
  std::uint32_t seed_;
};

// c appended as the encoding table writes it (the nine neighbours as their neighbour's code).
inline void appendCp932(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  std::uint16_t code = cp932Entry(c);
  if (code < kFirstCp932Code) code = kCp932Neighbours[code - 1].code;
  if (code >= 0x100) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// UTF-8 text in CP932 as glibc's iconv converts it: a converter independent of the generator's
// Python codec and of the tool's own tables.
inline std::string toCodePage932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no CP932";
    return {};
  }
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(static_cast<std::size_t>(-1), iconv(cd, &in, &inLeft, &dst, &outLeft)) << "not in CP932: " << utf8;
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// One entry of the list: its name, its fields, and its text by language ("" for the one text).
struct ListedText {
  std::string name, fields;
  std::map<std::string, std::string> texts;
};

// The entries of one section of the list ("messages", "check"). A text line is "| " or "en| " or
// "ja| " and the line; "\t" is a TAB, "\s" a space, "\\" a backslash, and "\c" at the end leaves
// out the line feed. The generator's reader refuses anything else, so a line this reads
// differently fails here too. Entries are "kName (fields): meaning"; "[section]" lines start a
// section; "#" lines and empty lines are comments.
inline std::vector<ListedText> readTextList(const std::string& section) {
  const std::string path = TAVRENSO_SOURCE_DIR "/src/textio/messages.txt";
  std::ifstream file(path);
  EXPECT_TRUE(file.is_open()) << path;
  std::vector<ListedText> list;
  std::string current = "messages";
  bool inEntry = false;
  for (std::string line; std::getline(file, line);) {
    const std::size_t bar = line.find('|');
    const std::string tag = bar == std::string::npos ? "" : line.substr(0, bar);
    if (line.empty() || line[0] == '#') {
      inEntry = false;
    } else if (line[0] == '[') {
      current = line.substr(1, line.find(']') - 1);
      inEntry = false;
    } else if (bar != std::string::npos && (tag.empty() || tag == "en" || tag == "ja")) {
      EXPECT_TRUE(inEntry) << "a text line outside an entry: " << line;
      if (!inEntry || current != section) continue;
      std::string text;
      bool lineFeed = true;
      for (std::size_t i = bar + 2; i < line.size(); ++i) {
        if (line[i] != '\\') {
          text += line[i];
          continue;
        }
        const char escaped = i + 1 < line.size() ? line[++i] : '?';
        if (escaped == 't') {
          text += '\t';
        } else if (escaped == 's') {
          text += ' ';
        } else if (escaped == '\\') {
          text += '\\';
        } else if (escaped == 'c' && i + 1 == line.size()) {
          lineFeed = false;
        } else {
          ADD_FAILURE() << "unknown escape in: " << line;
        }
      }
      list.back().texts[tag] += text + (lineFeed ? "\n" : "");
    } else {
      const std::size_t open = line.find(" (");
      const std::size_t close = line.find("): ");
      EXPECT_TRUE(open != std::string::npos && close != std::string::npos && open < close) << line;
      inEntry = open != std::string::npos && close != std::string::npos && open < close;
      if (inEntry && current == section) list.push_back({line.substr(0, open), line.substr(open + 2, close - open - 2), {}});
    }
  }
  return list;
}

}  // namespace tavrenso
