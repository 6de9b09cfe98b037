// Windows argument words: taken from the raw command line rather than the runtime's argv,
// whose splitting rules differ from ours in the handling of backslashes and wildcards.

#include "setup/command_words.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable
#endif
#include <windows.h>

namespace tavrenso {

namespace {
// The lead bytes of the ANSI code page the process runs under (Shift-JIS on a Japanese
// system), in which GetCommandLineA hands over the line.
bool isAnsiLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != 0; }
}  // namespace

std::vector<std::string> commandWords(int, char**) {
  return splitCommandLine(afterProgramName(GetCommandLineA()), isAnsiLeadByte);
}

}  // namespace tavrenso
