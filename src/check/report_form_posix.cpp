// The report's form on POSIX: the locale's character set, when the report goes to a terminal.

#include "check/report_form.h"

namespace tavrenso::check {

ReportForm chooseReportForm(FileHandle out) {
  ReportForm form;
  form.utf8 = utf8Requested().value_or(isCharacterDevice(out) && utf8Locale());
  form.japanese = japaneseLocale().value_or(false);
  return form;
}

}  // namespace tavrenso::check
