// The argument words of a run. POSIX hands them over in argv; Windows hands over one
// command-line string, which the tool splits by its own rules so that both builds see the
// same words.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrenso {

// The words after the program's own name.
std::vector<std::string> commandWords(int argc, char** argv);

// Splits a command line (without the program name) into words: runs of spaces and TABs
// separate them; a double quote opens a stretch, ended by the next one or the end of the
// line, inside which spaces and TABs belong to the word; \" is a literal quote anywhere;
// every other backslash is kept. A double-byte character, recognised by its lead byte, is
// taken whole, so its second byte is never a quote, backslash or separator. Wildcards are
// left as they are.
std::vector<std::string> splitCommandLine(std::string_view line, bool (*isLeadByte)(unsigned char));

// What follows the program name at the start of a Windows command line. The name is
// read by the loader's own rule: quotes only group (a path may hold spaces, but never a
// quote), backslashes are plain, and the name ends at the first space or TAB outside
// quotes.
std::string_view afterProgramName(std::string_view commandLine);

}  // namespace tavrenso
