// One whole run of tavrenso: set-up, definition table, conversion, and the ending that
// prints what went wrong, pauses when asked, and closes every stream.

#include "run_tool.h"

#include <algorithm>
#include <cstdlib>

#include "convert/parallel_conversion.h"
#include "convert/record_scanner.h"
#include "setup/item_table.h"
#include "textio/console.h"
#include "textio/platform.h"

namespace tavrenso {

namespace {
constexpr std::size_t kStandardOutputBuffer = 512;
// Beyond these the environment's figures only cost memory.
constexpr std::size_t kMostThreads = 64;
constexpr std::size_t kMostChunkBytes = std::size_t{64} << 20;

void closeEverything(Run& run) {
  run.files.definition.close();
  run.files.input.close();
  run.files.output.close();
  run.standardOutput.flush();
  run.standardError.flush();
  closeConsoleInput();
}

// A set-up failure: its message, the output emptied unless it was refused, status 1.
int endSetup(Run& run, const Finding& failure) {
  endFailedSetup(run.standardError, failure, run.files);
  return 1;
}

// A conversion that ended early, or whose output could not be stored: the message, the
// input closed, the output closed (what was written before stays), the pause, status 1.
int endConversion(Run& run, const Finding& failure) {
  writeFinding(run.standardError, failure);
  closeAfterFailure(run.standardError, *failure.message, run.files);
  pauseOnError(run.standardError, run.settings.pauseOnError);
  return 1;
}

// The environment variable's value when it is a positive decimal number (held to most), else 0.
std::size_t positiveNumberFromEnvironment(const char* name, std::size_t most) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == 0) return 0;
  std::size_t value = 0;
  for (const char* c = text; *c != 0; ++c) {
    if (*c < '0' || *c > '9') return 0;
    value = std::min(most, value * 10 + static_cast<std::size_t>(*c - '0'));
  }
  return value;
}

ParallelPlan conversionPlan(const Run& run) {
  ParallelPlan plan;
  const std::size_t threads = run.threads > 0 ? static_cast<std::size_t>(run.threads)
                                              : positiveNumberFromEnvironment("TAVRENSO_THREADS", kMostThreads);
  plan.threads = threads > 0 ? static_cast<int>(threads) : automaticThreads(usableProcessors());
  plan.chunkBytes =
      run.chunkBytes > 0 ? run.chunkBytes : positiveNumberFromEnvironment("TAVRENSO_CHUNK_BYTES", kMostChunkBytes);
  return plan;
}

}  // namespace

void openStandardStreams(Run& run) {
  const FileHandle out = standardOutputHandle();
  openMessageStream(run.standardOutput, out, isCharacterDevice(out) ? 0 : kStandardOutputBuffer);
  openMessageStream(run.standardError, standardErrorHandle(), 0);
}

int runTool(Run& run, const std::vector<std::string>& words) {
  const int status = [&] {
    openConsoleInput();
    const CommandLine line = readCommandLine(words);
    run.settings = line.options;
    if (const Finding failed = openRunFiles(line, run.files)) return endSetup(run, failed);
    settleOutput(run.files);
    const Finding loaded = loadItemTable(run.files.definition, run.settings.table);
    run.files.definition.close();
    if (loaded) return endSetup(run, loaded);
    NoticeWriter notices(run.standardOutput);
    ConversionSink sink{run.files.output, notices};
    Conversion conversion{run.settings, run.files.input, sink};
    if (const Finding failed = convertInParallel(conversion, conversionPlan(run))) return endConversion(run, failed);
    run.files.input.close();
    if (!run.files.output.close()) return endConversion(run, {&msg::kOutputWriteFailed, 0, 0, 0, run.files.output.name()});
    return 0;
  }();
  closeEverything(run);
  return status;
}

}  // namespace tavrenso
