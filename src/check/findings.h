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
    {"width-zero", Section::Definition, true, {"width 0", "桁数 0"}},
    {"width-negative", Section::Definition, true, {"negative width", "負の桁数"}},
    {"width-odd", Section::Definition, false, {"odd N width", "奇数の N 桁数"}},
    {"width-not-as-written", Section::Definition, true, {"width not as written", "書かれたとおりでない桁数"}},
    {"too-many-items", Section::Definition, true, {"more than 256 items", "256 を超える項目"}},
    {"bad-type", Section::Definition, true, {"bad type", "誤った型"}},
    {"definition-stops", Section::Definition, true, {"definition error", "定義ファイルの誤り"}},
    {"no-items", Section::Definition, true, {"no items", "項目なし"}},
    {"cut", Section::Input, true, {"cut", "切り捨て"}},
    {"cut-split", Section::Input, true, {"cut inside a character", "全角文字の途中の切り捨て"}},
    {"number-cut", Section::Input, true, {"number cut", "数値の切り捨て"}},
    {"scrub", Section::Input, true, {"X scrub", "X の空白化"}},
    {"nul", Section::Input, true, {"NUL byte", "NUL"}},
    {"error", Section::Input, true, {"error", "エラー"}},
    {"short-line", Section::Input, true, {"short line", "値の少ない行"}},
    {"no-line-feed", Section::Input, false, {"no final line feed", "最後の改行なし"}},
    {"bom", Section::Trap, true, {"byte order mark", "BOM"}},
    {"not-shift-jis", Section::Trap, true, {"not Shift-JIS", "Shift-JIS でない"}},
    {"utf-8", Section::Trap, true, {"UTF-8 input", "UTF-8 の入力"}},
    {"open-quote", Section::Trap, true, {"open quote", "閉じていない引用符"}},
    {"ctrl-z", Section::Trap, true, {"Ctrl-Z", "Ctrl-Z"}},
    {"empty-line", Section::Trap, true, {"empty line", "空の行"}},
    {"not-a-number", Section::Trap, true, {"not a number", "数値でない"}},
    {"hint-tab", Section::Hint, false, {"hint -t", "ヒント -t"}},
    {"hint-quote", Section::Hint, false, {"hint -q", "ヒント -q"}},
    {"hint-header", Section::Hint, false, {"hint header", "ヒント 見出し行"}},
}};

inline const KindInfo& info(Kind kind) { return kKindInfo[static_cast<std::size_t>(kind)]; }

// True when a kind that loses or changes data was found (counts by kind): the exit status
// and the verdict both say so from this.
inline bool changesData(const std::array<std::uint64_t, kKinds>& counts) {
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] > 0 && kKindInfo[k].changesData) return true;
  }
  return false;
}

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
