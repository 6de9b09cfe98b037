// The form of each message stream, and the pause after a conversion error.

#include "textio/console.h"

#include <cstdlib>  // std::getenv

#include "textio/messages.h"

namespace tavrenso {

namespace {
// Folds only A-Z, whatever the locale; other bytes must match exactly.
bool equalsIgnoringCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  // The loop stops at the shorter text's end, so both must end together: "utf" against "utf8"
  // compares 0 with '8' and is false.
  return *a == *b;
}
}  // namespace

std::optional<MessageForm> messageFormOverride(const char* value) {
  if (value == nullptr) return std::nullopt;
  if (equalsIgnoringCase(value, "sjis")) return MessageForm::ShiftJis;
  if (equalsIgnoringCase(value, "utf-8") || equalsIgnoringCase(value, "utf8")) return MessageForm::Utf8;
  return std::nullopt;
}

MessageForm messageFormFor(FileHandle stream) {
  // Asked first, so the override holds even for kNoFile and consoles. An unset variable arrives as
  // null and falls through to the tests below.
  if (const std::optional<MessageForm> chosen = messageFormOverride(std::getenv("TAVRENSO_MESSAGES"))) return *chosen;
  if (stream == kNoFile) return MessageForm::ShiftJis;
  // Tested before the UTF-8 terminal, so a stream that passes both tests gets the Console form.
  if (isConsole(stream)) return MessageForm::Console;
  if (isUtf8Terminal(stream)) return MessageForm::Utf8;
  return MessageForm::ShiftJis;
}

void openMessageStream(TextWriter& writer, FileHandle stream, std::size_t bufferSize) {
  writer.open(stream, "", bufferSize);
  writer.setMessageForm(messageFormFor(stream));
}

void pauseOnError(TextWriter& standardError, bool pause) {
  if (!pause) return;
  standardError.writeMessage(msg::kPressAnyKey);
  // Brings the prompt out before the wait, even when the writer has a buffer.
  standardError.flush();
  waitForKey();
}

}  // namespace tavrenso
