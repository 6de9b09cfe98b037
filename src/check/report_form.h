// How the check's report reaches a person. Its encoding follows the system's, wherever the
// report goes: UTF-16 to a Windows console, UTF-8 where the locale reads UTF-8 (a terminal,
// and a pipe or a file too, so that a pager, grep or a saved report read as the terminal
// does), Shift-JIS otherwise; TAVRENSO_MESSAGES chooses, as it does for tavrenso's messages
// (which stay Shift-JIS when redirected). Its language is Japanese when the locale says so
// (LC_ALL, LC_MESSAGES, LANG, the first one set, starting with "ja"; on Windows without them,
// the user's UI language), English otherwise.

#pragma once

#include <optional>

#include "check/report.h"
#include "os/platform.h"

namespace tavrenso::check {

ReportForm chooseReportForm(FileHandle out);

// The encoding of the check's texts on a stream (its report, its messages).
MessageForm reportEncodingFor(FileHandle stream);

// Japanese or not, when LC_ALL, LC_MESSAGES or LANG is set (the first that is not empty);
// where none is, the platform's own say (japaneseUserInterface).
std::optional<bool> japaneseLocale();

}  // namespace tavrenso::check
