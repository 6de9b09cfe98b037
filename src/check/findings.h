// What the check finds: the kinds, whether each says that data would be lost or changed,
// and one finding as a value that the report writes.

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "check/report_texts.h"
#include "setup/settings.h"
#include "textio/finding.h"

namespace tavrenso::check {

enum class Section { Definition, Input, Trap, Hint };

enum class Kind {
  // definition
  WidthZero,
  WidthNegative,
  WidthOdd,
  WidthNotAsWritten,
  TooManyItems,
  BadType,
  DefinitionStops,
  NoItems,
  // input
  Cut,
  CutSplit,
  NumberCut,
  Scrub,
  Nul,
  Error,
  ShortLine,
  NoLineFeed,
  // traps
  Bom,
  NotShiftJis,
  Utf8,
  OpenQuote,
  CtrlZ,
  EmptyLine,
  NotANumber,
  // hints
  HintTab,
  HintQuote,
  HintHeader,
};
inline constexpr int kKinds = static_cast<int>(Kind::HintHeader) + 1;

struct KindInfo {
  const char* name;  // in JSON and in the man page
  Section section;
  bool changesData;  // counts towards exit status 1
  Text label;        // in the summary's counts
};

inline constexpr std::array<KindInfo, kKinds> kKindInfo = {{
    {"width-zero", Section::Definition, true, txt::kLabelWidthZero},
    {"width-negative", Section::Definition, true, txt::kLabelWidthNegative},
    {"width-odd", Section::Definition, false, txt::kLabelWidthOdd},
    {"width-not-as-written", Section::Definition, true, txt::kLabelWidthNotAsWritten},
    {"too-many-items", Section::Definition, true, txt::kLabelTooManyItems},
    {"bad-type", Section::Definition, true, txt::kLabelBadType},
    {"definition-stops", Section::Definition, true, txt::kLabelDefinitionStops},
    {"no-items", Section::Definition, true, txt::kLabelNoItems},
    {"cut", Section::Input, true, txt::kLabelCut},
    {"cut-split", Section::Input, true, txt::kLabelCutSplit},
    {"number-cut", Section::Input, true, txt::kLabelNumberCut},
    {"scrub", Section::Input, true, txt::kLabelScrub},
    {"nul", Section::Input, true, txt::kLabelNul},
    {"error", Section::Input, true, txt::kLabelError},
    {"short-line", Section::Input, true, txt::kLabelShortLine},
    {"no-line-feed", Section::Input, false, txt::kLabelNoLineFeed},
    {"bom", Section::Trap, true, txt::kLabelBom},
    {"not-shift-jis", Section::Trap, true, txt::kLabelNotShiftJis},
    {"utf-8", Section::Trap, true, txt::kLabelUtf8},
    {"open-quote", Section::Trap, true, txt::kLabelOpenQuote},
    {"ctrl-z", Section::Trap, true, txt::kLabelCtrlZ},
    {"empty-line", Section::Trap, true, txt::kLabelEmptyLine},
    {"not-a-number", Section::Trap, true, txt::kLabelNotANumber},
    {"hint-tab", Section::Hint, false, txt::kLabelHintTab},
    {"hint-quote", Section::Hint, false, txt::kLabelHintQuote},
    {"hint-header", Section::Hint, false, txt::kLabelHintHeader},
}};

inline const KindInfo& info(Kind kind) { return kKindInfo[static_cast<std::size_t>(kind)]; }

// One finding. Which fields mean what depends on the kind; the report knows each.
struct CheckFinding {
  Kind kind = Kind::Cut;
  std::int32_t line = 0;  // the input line or the definition line; 0: none
  std::int32_t item = 0;  // 1-based; 0: none
  ItemDef def{};          // the item's type and width
  std::int64_t numbers[3] = {0, 0, 0};
  std::string text;   // bytes from the data or the definition (code page 932)
  std::string text2;  // a second piece of them: what is written, what is lost
  std::string text3;
  Finding tavrenso;   // the message tavrenso would print, for the kinds that stop it
  int variant = 0;    // which wording of the kind
};

}  // namespace tavrenso::check
