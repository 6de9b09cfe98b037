// The report's form on Windows: the console's code page, and the user's UI language unless
// a locale variable is set (as a POSIX shell on Windows sets it).

#include "check/report_form.h"

#include <windows.h>

namespace tavrenso::check {

namespace {
constexpr UINT kUtf8CodePage = 65001;
constexpr LANGID kJapanese = 0x11;  // LANG_JAPANESE
}  // namespace

ReportForm chooseReportForm(FileHandle out) {
  const auto handle = reinterpret_cast<HANDLE>(out);
  ReportForm form;
  const bool console = GetFileType(handle) == FILE_TYPE_CHAR;
  form.utf8 = utf8Requested().value_or(console && GetConsoleOutputCP() == kUtf8CodePage);
  form.japanese = japaneseLocale().value_or((GetUserDefaultUILanguage() & 0x3FF) == kJapanese);
  return form;
}

}  // namespace tavrenso::check
