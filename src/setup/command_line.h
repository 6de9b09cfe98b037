// The command line: option letters, the three file names and the usage text. Reading the
// words is pure, so that every program of the family reads them by the same rules; opening
// the files they name is a step of its own.

#pragma once

#include <string>
#include <vector>

#include "setup/settings.h"
#include "textio/finding.h"
#include "textio/text_stream.h"

namespace tavrenso {

enum class WordRole {
  Options,     // a word of option letters
  Definition,  // the name after -f; a later one takes the place of an earlier one
  Input,       // the first other name
  Output,      // the second other name
  Ignored,     // any name after both data files, when no -f awaits one
  BadOption,   // a word holding a letter that is no option: the usage text, and the end
};

struct CommandWord {
  WordRole role;
  const std::string* text;
};

struct CommandLine {
  // The words in their order, up to and including a BadOption word.
  std::vector<CommandWord> words;
  Settings options;  // delimiter and switches from every option word read
  bool empty = false;  // no words at all: the usage text
  bool badOption = false;
  const std::string* definition = nullptr;  // the last name given to -f, if any
  const std::string* input = nullptr;
  const std::string* output = nullptr;
};

CommandLine readCommandLine(const std::vector<std::string>& words);

// What the set-up does with the output name.
enum class OutputUse {
  Write,    // opened (created when missing), emptied once known to be none of the inputs
  Predict,  // never opened or created: what opening it would meet is told from its name
};

// The files of a conversion. The output is opened without truncation and emptied only once
// it is known to be neither input file.
struct RunFiles {
  TextReader definition;
  TextReader input;
  TextWriter output;
  bool outputUnchecked = false;  // open, not yet emptied, and not refused
  const char* predictedOutput = nullptr;  // Predict: the output's name, once it would open
  std::size_t inputBlockSize = TextReader::kDefaultBlockSize;
  std::size_t outputBufferSize = TextWriter::kDefaultBufferSize;
};

// Opens the files in the order their names stand, as tavrenso always has; returns the first
// failure (a file that cannot be opened, a missing name, the output naming an input). A bad
// option word or an empty command line comes back as kUsage. The output is left open and
// unemptied on success: the caller empties it once the rest of its set-up has passed.
// Predict returns the failure that Write would, with the output never touched; and since a
// checker reads every file it can, it opens the definition and the input even after a
// failure (the first one is still the one returned).
Finding openRunFiles(const CommandLine& line, RunFiles& files, OutputUse use = OutputUse::Write);

// Empties an output that was opened and is known to be none of the inputs; once.
void emptyOutput(RunFiles& files);

}  // namespace tavrenso
