// The report's language on Windows, where no locale variable is set: the user's UI language.

#include "check/report_form.h"

#include <windows.h>

namespace tavrenso::check {

bool japaneseUserInterface() {
  constexpr LANGID kJapanese = 0x11;  // LANG_JAPANESE, the primary language in the low 10 bits
  return (GetUserDefaultUILanguage() & 0x3FF) == kJapanese;
}

}  // namespace tavrenso::check
