// tavrenso-back on several threads, writing exactly what the one-thread run writes. Records
// are read whole and each converted on its own, so the input may be cut after any whole
// record: the pipeline's reader cuts it into chunks of whole records (told by their length,
// or with layouts by their first bytes, as the one-thread run tells them), workers make each
// chunk's lines in memory with its notices and its first error, and the calling thread writes
// them out in input order.

#pragma once

#include "back/record_lines.h"
#include "back/reverse_conversion.h"
#include "convert/parallel_conversion.h"
#include "setup/settings.h"

namespace tavrenso {

// What a worker needs to make lines of its own: a line maker of the settings' table, or one
// per layout.
struct BackMakers {
  const Settings& settings;
  LineOptions options;
};

// Converts as reverseRecords does and writes what it writes: the same lines, flushed at the
// same points, the same notices between them, the same finding, and conversion's number and
// offset left where it leaves them. An input too short to be worth threads (plan as for
// tavrenso's conversion) is converted on this thread alone; so is the rest of one from a
// record longer than a chunk on. The other threads are ended before this returns.
Finding reverseInParallel(ReverseConversion& conversion, const BackMakers& makers, const ParallelPlan& plan);

}  // namespace tavrenso
