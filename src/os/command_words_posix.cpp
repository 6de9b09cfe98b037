// POSIX argument words: the shell has split them already.

#include "setup/command_words.h"

namespace tavrenso {

std::vector<std::string> commandWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace tavrenso
