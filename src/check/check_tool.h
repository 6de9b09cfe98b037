// One run of tavrenso-check: the words of a tavrenso command line and the check's own
// --long options, the definition and the input read by tavrenso's own loader and scanner,
// and a report of what the conversion would cut or change.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/report.h"
#include "convert/parallel_conversion.h"
#include "setup/settings.h"
#include "textio/text_stream.h"

namespace tavrenso::check {

inline constexpr int kStatusClean = 0;    // nothing would be lost or changed
inline constexpr int kStatusChanges = 1;  // something would, or tavrenso would stop
inline constexpr int kStatusCannot = 2;   // the check could not run

struct CheckOptions {
  bool json = false;
  bool help = false;
  bool version = false;
  std::uint64_t show = 0;  // records to show
  std::uint64_t max = 20;  // findings listed of each kind; 0: all
  std::string unknown;     // a --word that is no option
  std::string needsNumber; // --show or --max without a number
  LongSettings settings;   // tavrenso's own --long options, read as tavrenso reads them
  ParallelPlan plan;       // the check's threads: one unless the run asks for more
};

// Takes the --long words out of words, which keeps the words of a tavrenso command line.
CheckOptions takeLongOptions(std::vector<std::string>& words);

// What a check is given: the settings of the command line and the files, open.
struct CheckSubject {
  Settings settings;
  TextReader* definition = nullptr;
  const char* definitionName = "";
  TextReader* input = nullptr;  // none: only the definition is checked
  const char* inputName = "";
  Finding outputRefused;  // what tavrenso would refuse the output name with, before any line
};

// What the check found, and what it predicts of tavrenso.
struct CheckOutcome {
  int status = kStatusClean;
  bool definitionUnreadable = false;
  bool inputUnreadable = false;
  int tavrensoStatus = 0;       // with an input: the status tavrenso would end with
  std::uint64_t records = 0;    // the records it would write
  std::uint64_t outputBytes = 0;
};

// Checks the subject and writes the report. The subject's table is filled by the loader.
CheckOutcome checkConversion(CheckSubject& subject, Report& report, const CheckOptions& options);

struct CheckStreams {
  TextWriter out;
  TextWriter err;
  ReportForm form;
};

// Standard output buffered (a report is long) and standard error unbuffered; the form from
// the terminal and the locale.
void openCheckStreams(CheckStreams& streams);

// Runs the check on the argument words (without the program's name); returns the exit
// status. version: the program's, for --version and the usage.
int runCheck(CheckStreams& streams, std::vector<std::string> words, const char* version);

}  // namespace tavrenso::check
