// The command line: option letters, the three file names and the usage text.

#include "setup/command_line.h"

#include "textio/console.h"
#include "textio/messages.h"
#include "textio/platform.h"

namespace tavrenso {

namespace {

enum class DefinitionState { None, Awaited, Open };
enum class DataFileState { None, InputOpen, OutputOpen };

struct Scan {
  Run& run;
  DefinitionState definition = DefinitionState::None;
  DataFileState data = DataFileState::None;
};

[[noreturn]] void failWith(Run& run, const char* message, const char* word = nullptr) {
  run.standardError.writeFormatted(message, {word});
  endSetup(run);
}

// The output must never overwrite one of the inputs, however it is spelt: the same device
// and inode (or volume and file index) is the same file. The output is closed untouched.
[[noreturn]] void failSameFile(Run& run, const char* message) {
  run.outputFile.close();
  run.outputUnchecked = false;
  failWith(run, message, run.outputFile.name());
}

void takeOptionLetters(Scan& scan, const std::string& word) {
  Options& options = scan.run.options;
  for (std::size_t i = 1; i < word.size(); ++i) {
    switch (word[i]) {
      case 'f': case 'F': scan.definition = DefinitionState::Awaited; break;
      case 't': case 'T': options.delimiter = '\t'; break;
      case 'c': case 'C': options.delimiter = ','; break;
      case 'q': case 'Q': options.quoteMode = 'Y'; break;
      case 'u': case 'U': options.upperMode = 'Y'; break;
      case 'p': case 'P': options.pauseMode = 'Y'; break;
      default:
        printUsage(scan.run);
        endSetup(scan.run);
    }
  }
}

void openDefinition(Scan& scan, const char* name) {
  Run& run = scan.run;
  const FileHandle file = openForReading(name);
  if (file == kNoFile) failWith(run, msg::kDefinitionNotFound.sjis, name);
  if (run.outputFile.isOpen() && sameFile(file, run.outputFile.handle())) {
    closeFile(file);
    failSameFile(run, msg::kOutputIsDefinition.sjis);
  }
  run.definitionFile.open(file, name);  // in place of any definition file opened before
  scan.definition = DefinitionState::Open;
}

void openInput(Scan& scan, const char* name) {
  const FileHandle file = openForReading(name);
  if (file == kNoFile) failWith(scan.run, msg::kInputNotFound.sjis, name);
  scan.run.inputFile.open(file, name, scan.run.inputBlockSize);
  scan.data = DataFileState::InputOpen;
}

void openOutput(Scan& scan, const char* name) {
  Run& run = scan.run;
  const FileHandle file = openForWriting(name);
  if (file == kNoFile) failWith(run, msg::kOutputNotFound.sjis, name);
  run.outputFile.open(file, name, run.outputBufferSize);
  run.outputUnchecked = true;
  scan.data = DataFileState::OutputOpen;
  if (sameFile(file, run.inputFile.handle())) failSameFile(run, msg::kOutputIsInput.sjis);
  if (run.definitionFile.isOpen() && sameFile(file, run.definitionFile.handle())) {
    failSameFile(run, msg::kOutputIsDefinition.sjis);
  }
}

void takeFileName(Scan& scan, const std::string& word) {
  if (scan.definition == DefinitionState::Awaited) {
    openDefinition(scan, word.c_str());
  } else if (scan.data == DataFileState::None) {
    openInput(scan, word.c_str());
  } else if (scan.data == DataFileState::InputOpen) {
    openOutput(scan, word.c_str());
  }  // both data files open and no definition awaited: the word is ignored
}

}  // namespace

void printUsage(Run& run) { run.standardError.writeMessage(msg::kUsage); }

void endSetup(Run& run) {
  if (run.outputUnchecked) {
    truncateFile(run.outputFile.handle());
    run.outputUnchecked = false;
  }
  endRun(1);
}

void scanArguments(Run& run, const std::vector<std::string>& words) {
  if (words.empty()) {
    printUsage(run);
    endSetup(run);
  }
  Scan scan{run};
  for (const std::string& word : words) {
    if (!word.empty() && word[0] == '-') {
      takeOptionLetters(scan, word);
    } else {
      takeFileName(scan, word);
    }
  }
  if (scan.definition != DefinitionState::Open) failWith(run, msg::kDefinitionMissing.sjis);
  if (scan.data != DataFileState::OutputOpen) {
    if (scan.data == DataFileState::None) run.standardError.writeMessage(msg::kInputMissing);
    failWith(run, msg::kOutputMissing.sjis);
  }
  truncateFile(run.outputFile.handle());
  run.outputUnchecked = false;
}

}  // namespace tavrenso
