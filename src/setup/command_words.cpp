// Splitting of a one-string command line into argument words.

#include "setup/command_words.h"

#include <utility>  // std::move

namespace tavrenso {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line,
                                          bool (*isLeadByte)(unsigned char)) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a pair of quotes alone still makes a word, an empty one
  bool quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (isBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
      word += '"';
      i += 2;
    } else if (c == '"') {
      quoted = !quoted;
      ++i;
    } else if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < line.size()) {
      // ソ (83 5C) and 表 (95 5C) end in the byte of a backslash.
      word.append(line.substr(i, 2));
      i += 2;
    } else {
      word += c;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string_view afterProgramName(std::string_view commandLine) {
  bool quoted = false;
  std::size_t i = 0;
  for (; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (isBlank(c) && !quoted) {
      break;
    }
  }
  return commandLine.substr(i);
}

}  // namespace tavrenso
