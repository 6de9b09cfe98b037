// How the check's report reaches a person: in the form tavrenso's messages take on the same
// stream (UTF-8 on a UTF-8 terminal, UTF-16 to a Windows console, Shift-JIS otherwise, and
// TAVRENSO_MESSAGES to choose), in Japanese when the locale says so (LC_ALL, LC_MESSAGES,
// LANG, the first one set, starting with "ja"; on Windows without them, the user's UI
// language), in English otherwise.

#pragma once

#include <optional>

#include "check/report.h"
#include "os/platform.h"

namespace tavrenso::check {

ReportForm chooseReportForm(FileHandle out);

// Japanese or not, when LC_ALL, LC_MESSAGES or LANG is set (the first that is not empty);
// where none is, the platform's own say (japaneseUserInterface).
std::optional<bool> japaneseLocale();

}  // namespace tavrenso::check
