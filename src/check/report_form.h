// How the check's report reaches a person: UTF-8 on a UTF-8 terminal or console, Shift-JIS
// otherwise (as tavrenso's own messages), TAVRENSO_MESSAGES=utf-8 or shift-jis to choose;
// Japanese when the locale says so (LC_ALL, LC_MESSAGES, LANG starting with "ja"; on
// Windows without them, the user's UI language), English otherwise.

#pragma once

#include <optional>

#include "check/report.h"
#include "textio/platform.h"

namespace tavrenso::check {

ReportForm chooseReportForm(FileHandle out);

// The parts that read the environment alike on every platform.
// The encoding TAVRENSO_MESSAGES asks for, if it names one.
std::optional<bool> utf8Requested();
// Japanese or not, when LC_ALL, LC_MESSAGES or LANG is set (the first that is not empty).
std::optional<bool> japaneseLocale();
// True when the locale of the character set (LC_ALL, LC_CTYPE, LANG) names UTF-8.
bool utf8Locale();

}  // namespace tavrenso::check
