// The check on several threads, with the report that it makes on one. The pipeline's reader
// cuts the input after line feeds, as for tavrenso's conversion; a worker runs the observed
// conversion of a chunk into a check of the chunk's own, which keeps its findings (the first
// of each kind), counts and items; the calling thread takes the chunks up in input order into
// the input's one check, so that the findings listed are those the one-thread run lists.

#pragma once

#include <cstdint>

#include "check/input_check.h"
#include "convert/parallel_conversion.h"
#include "setup/settings.h"
#include "textio/text_stream.h"

namespace tavrenso::check {

// Where the observed conversion ended: the sink's line number and the bytes written in all.
struct CheckedEnd {
  std::int32_t lineNumber = 0;
  std::uint64_t position = 0;
};

// Runs the observed conversion of input (its header skipped here) on the plan's threads into
// check, whose tally lists max of each kind, as the one-thread run with a relay would, and
// sets end. False, with nothing read: a run that stays on one thread (a plan of one thread, an
// input too short for threads, every finding listed (max 0), or one whose check the chunks
// cannot share: UTF-8 decoded, computed items, -q with --cell-breaks).
bool checkInParallel(const Settings& settings, TextReader& input, InputCheck& check, Report& report,
                     std::uint64_t max, const ParallelPlan& plan, CheckedEnd& end);

}  // namespace tavrenso::check
