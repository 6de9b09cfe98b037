// One whole run of tavrenso.

#include "tavrenso/run_tool.h"

#include "convert/parallel_conversion.h"
#include "convert/record_scanner.h"
#include "setup/long_options.h"
#include "textio/console.h"

namespace tavrenso {

namespace {

// tavrenso's --long options, in the order of kToolOptions; each sets a member of LongSettings.
enum class ToolOption { Header, CellBreaks, From, Replace, RecordEnd };
constexpr LongOption kToolOptions[] = {
    {"--header"}, {"--cell-breaks", true}, {"--from", true}, {"--replace", true}, {"--record-end", true}};

// The command line with tavrenso's --long options taken out of it.
struct ToolCommand {
  std::vector<std::string> words;  // for readCommandLine
  LongSettings settings;
};

// Any other word that starts with "--" stays where it stands: readCommandLine refuses it as it
// refuses every word with a byte that is no option letter, with the usage text, after whatever
// the words before it have already opened or refused, as always. So does an option that
// needs a value as the last word.
ToolCommand takeLongOptions(const std::vector<std::string>& words) {
  ToolCommand command;
  for (const OptionWord& word : readLongOptions(words, kToolOptions)) {
    if (word.kind != OptionWord::Kind::Option ||
        (kToolOptions[static_cast<std::size_t>(word.option)].takesValue && !word.hasValue)) {
      command.words.push_back(*word.word);
      continue;
    }
    switch (static_cast<ToolOption>(word.option)) {
      case ToolOption::Header: command.settings.header = true; break;
      case ToolOption::CellBreaks: {
        // A text without a code page 932 form is refused as an unknown option is.
        std::string text;
        if (readCommandText(word.value, text)) {
          command.settings.cellBreaks = std::move(text);
        } else {
          command.words.push_back(*word.word);
        }
        break;
      }
      case ToolOption::Replace:
        if (!readReplacement(word.value, command.settings.replacement)) command.words.push_back(*word.word);
        break;
      case ToolOption::From:
        // A value that names no encoding leaves the word to be refused as an unknown option is.
        if (!word.hasValue || !readInputEncoding(word.value, command.settings.fromUtf8)) {
          command.words.push_back(*word.word);
        }
        break;
      case ToolOption::RecordEnd:
        if (!word.hasValue || !readRecordEnd(word.value, command.settings.recordEnd)) {
          command.words.push_back(*word.word);
        }
        break;
    }
  }
  return command;
}

int convert(Run& run, const std::vector<std::string>& words) {
  const ToolCommand command = takeLongOptions(words);
  CommandLine line = readCommandLine(command.words);
  line.options.longOptions = command.settings;
  run.layouts = true;
  if (const Finding failed = setUpRun(run, line)) return endSetup(run, failed);
  NoticeWriter notices(run.standardOutput);
  ConversionSink sink{run.files.output, notices};
  Conversion conversion{run.settings, run.files.input, sink};
  if (run.settings.longOptions.fromUtf8) run.files.input.decodeUtf8(run.settings.longOptions.replacement);
  skipHeader(conversion);
  if (const Finding failed = convertInParallel(conversion, parallelPlan(run.threads, run.chunkBytes))) return endConversion(run, failed);
  return finishConversion(run);
}

}  // namespace

int runTool(Run& run, const std::vector<std::string>& words) {
  openConsoleInput();
  const int status = convert(run, words);
  closeRun(run);
  return status;
}

}  // namespace tavrenso
