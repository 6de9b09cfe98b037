// The report's language on POSIX: the locale variables alone decide.

#include "check/report_form.h"

namespace tavrenso::check {

bool japaneseUserInterface() { return false; }

}  // namespace tavrenso::check
