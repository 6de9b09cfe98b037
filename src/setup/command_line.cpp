// The command line: option letters, the three file names and the usage text.

#include "setup/command_line.h"

#include "textio/messages.h"
#include "os/platform.h"

namespace tavrenso {

namespace {

enum class DefinitionState { None, Awaited, Open };
enum class DataFileState { None, InputOpen, OutputOpen };

// Applies the letters of one option word; false at a letter that is no option.
bool takeOptionLetters(const std::string& word, Settings& options, DefinitionState& definition) {
  for (std::size_t i = 1; i < word.size(); ++i) {
    switch (word[i]) {
      case 'f': case 'F': definition = DefinitionState::Awaited; break;
      case 't': case 'T': options.delimiter = '\t'; break;
      case 'c': case 'C': options.delimiter = ','; break;
      case 'q': case 'Q': options.quoted = true; break;
      case 'u': case 'U': options.upperCase = true; break;
      case 'p': case 'P': options.pauseOnError = true; break;
      default: return false;
    }
  }
  return true;
}

// The output must never overwrite one of the inputs, however it is spelt: the same device
// and inode (or volume and file index) is the same file. The output is closed untouched.
Finding refuseSameFile(RunFiles& files, const Message& message) {
  files.output.close();
  files.outputUnchecked = false;
  return {&message, 0, 0, 0, files.output.name()};
}

Finding openDefinition(RunFiles& files, const char* name) {
  const FileHandle file = openForReading(name);
  if (file == kNoFile) {
    files.definition.close();  // no earlier definition stands in for the one that failed
    return {&msg::kDefinitionNotFound, 0, 0, 0, name};
  }
  if (files.output.isOpen() && sameFile(file, files.output.handle())) {
    closeFile(file);
    return refuseSameFile(files, msg::kOutputIsDefinition);
  }
  if (files.predictedOutput != nullptr && namesFile(files.predictedOutput, file)) {
    files.definition.open(file, name);  // a checker reads it all the same
    return {&msg::kOutputIsDefinition, 0, 0, 0, files.predictedOutput};
  }
  files.definition.open(file, name);  // in place of any definition file opened before
  return {};
}

Finding openInput(RunFiles& files, const char* name) {
  const FileHandle file = openForReading(name);
  if (file == kNoFile) return {&msg::kInputNotFound, 0, 0, 0, name};
  files.input.open(file, name, files.inputBlockSize);
  return {};
}

Finding openOutput(RunFiles& files, const char* name) {
  const FileHandle file = openForWriting(name);
  if (file == kNoFile) return {&msg::kOutputNotFound, 0, 0, 0, name};
  files.output.open(file, name, files.outputBufferSize);
  files.outputUnchecked = true;
  if (sameFile(file, files.input.handle())) return refuseSameFile(files, msg::kOutputIsInput);
  if (files.definition.isOpen() && sameFile(file, files.definition.handle())) {
    return refuseSameFile(files, msg::kOutputIsDefinition);
  }
  return {};
}

// What openOutput would meet, told from the name: the output is never opened or created.
Finding predictOutput(RunFiles& files, const char* name) {
  if (!couldOpenForWriting(name)) return {&msg::kOutputNotFound, 0, 0, 0, name};
  files.predictedOutput = name;
  if (files.input.isOpen() && namesFile(name, files.input.handle())) return {&msg::kOutputIsInput, 0, 0, 0, name};
  if (files.definition.isOpen() && namesFile(name, files.definition.handle())) {
    return {&msg::kOutputIsDefinition, 0, 0, 0, name};
  }
  return {};
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  line.empty = words.empty();
  DefinitionState definition = DefinitionState::None;
  DataFileState data = DataFileState::None;
  for (const std::string& word : words) {
    if (!word.empty() && word[0] == '-') {
      if (!takeOptionLetters(word, line.options, definition)) {
        line.words.push_back({WordRole::BadOption, &word});
        line.badOption = true;
        break;
      }
      line.words.push_back({WordRole::Options, &word});
    } else if (definition == DefinitionState::Awaited) {
      line.words.push_back({WordRole::Definition, &word});
      line.definition = &word;
      definition = DefinitionState::Open;
    } else if (data == DataFileState::None) {
      line.words.push_back({WordRole::Input, &word});
      line.input = &word;
      data = DataFileState::InputOpen;
    } else if (data == DataFileState::InputOpen) {
      line.words.push_back({WordRole::Output, &word});
      line.output = &word;
      data = DataFileState::OutputOpen;
    } else {
      line.words.push_back({WordRole::Ignored, &word});  // both data files named, no -f awaiting
    }
  }
  // A -f after the definition's name awaits another one: without it, none counts as given.
  if (definition != DefinitionState::Open) line.definition = nullptr;
  return line;
}

Finding openRunFiles(const CommandLine& line, RunFiles& files, OutputUse use) {
  if (line.empty) return {&msg::kUsage};
  const bool predict = use == OutputUse::Predict;
  Finding first;
  for (const CommandWord& word : line.words) {
    Finding failed;
    switch (word.role) {
      case WordRole::BadOption: failed = {&msg::kUsage}; break;
      case WordRole::Definition: failed = openDefinition(files, word.text->c_str()); break;
      case WordRole::Input: failed = openInput(files, word.text->c_str()); break;
      case WordRole::Output:
        // After a failure, the output is of no more use to a checker than to tavrenso.
        if (!first) failed = predict ? predictOutput(files, word.text->c_str()) : openOutput(files, word.text->c_str());
        break;
      case WordRole::Options:
      case WordRole::Ignored: break;
    }
    if (failed && !first) first = failed;
    if (first && !predict) return first;
  }
  if (first) return first;
  if (line.definition == nullptr) return {&msg::kDefinitionMissing};
  if (line.input == nullptr) return {&msg::kInputMissing};  // and so no output either
  if (line.output == nullptr) return {&msg::kOutputMissing};
  return {};
}

void emptyOutput(RunFiles& files) {
  if (files.outputUnchecked) {
    truncateFile(files.output.handle());
    files.outputUnchecked = false;
  }
}

}  // namespace tavrenso
