// Choosing the report's form: the stream's message form, and the language.

#include "check/report_form.h"

#include <cstdlib>

#include "textio/console.h"

namespace tavrenso::check {

// Picks a stream's encoding and language. In japaneseLocale() the first variable that is not empty
// decides by its first two letters: "ja_JP.UTF-8" is Japanese, "C" is not.
std::optional<bool> japaneseLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return (value[0] == 'j' || value[0] == 'J') && (value[1] == 'a' || value[1] == 'A');
  }
  return std::nullopt;
}

MessageForm reportEncodingFor(FileHandle stream) {
  // A valid override wins even over a console; the stream is looked at next, and the locale last.
  if (const std::optional<MessageForm> chosen = messageFormOverride(std::getenv("TAVRENSO_MESSAGES"))) return *chosen;
  if (stream == kNoFile) return MessageForm::ShiftJis;
  if (isConsole(stream)) return MessageForm::Console;
  return localeReadsUtf8() ? MessageForm::Utf8 : MessageForm::ShiftJis;
}

ReportForm chooseReportForm(FileHandle out) {
  ReportForm form;
  form.encoding = reportEncodingFor(out);
  form.japanese = japaneseLocale().value_or(japaneseUserInterface());
  return form;
}

}  // namespace tavrenso::check
