// What the check finds: one small struct per kind, each with what it says, where it stands in
// the report (its section, whether it counts as data lost or changed, its label in the counts),
// its sentence and its JSON keys, side by side; and one finding as a value that the report
// writes. A new kind is a struct here, with its texts in the list of texts, and its name in
// FindingDetails.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "check/finding_text.h"
#include "check/report_texts.h"
#include "setup/item_types.h"
#include "setup/settings.h"
#include "textio/finding.h"

namespace tavrenso::check {

enum class Section { Definition, Input, Trap, Hint };

struct KindInfo {
  const char* name;  // in JSON and in the man page
  Section section;
  bool changesData;  // counts towards exit status 1
  Text label;        // in the summary's counts
};

// Where a finding stands, which every kind has.
struct FindingPlace {
  std::int32_t line = 0;       // the input line or, for the definition's kinds, its line; 0: none
  std::int32_t item = 0;       // 1-based; 0: none
  ItemDef def{};               // the item's type and width
  std::string definitionText;  // the definition's kinds: the line as it stands, with its line end
  int layout = -1;             // of a definition of layouts, the index of the item's or line's; -1: none
};

// ---------------------------------------------------------------------------- definition

struct WidthZero {
  static constexpr KindInfo kInfo{"width-zero", Section::Definition, true, txt::kLabelWidthZero};
  enum Reason { BlankBeforeComma, NoComma, NoDigits, WrittenZero } reason = WrittenZero;
  std::string describe(const FindingPlace& at, bool ja) const {
    static constexpr const Text* kReasons[] = {&txt::kBlankBeforeComma, &txt::kNoComma, &txt::kNoDigits,
                                               &txt::kWrittenZero};
    return fill(txt::kWidthZero, ja, {number(std::int64_t{at.item}), fill(*kReasons[reason], ja)});
  }
  void json(JsonKeys&) const {}
};

struct WidthNegative {
  static constexpr KindInfo kInfo{"width-negative", Section::Definition, true, txt::kLabelWidthNegative};
  std::string describe(const FindingPlace& at, bool ja) const {
    return fill(txt::kWidthNegative, ja, {number(std::int64_t{at.item}), number(std::int64_t{at.def.width})});
  }
  void json(JsonKeys&) const {}
};

struct WidthOdd {
  static constexpr KindInfo kInfo{"width-odd", Section::Definition, false, txt::kLabelWidthOdd};
  std::string describe(const FindingPlace& at, bool ja) const {
    return fill(txt::kWidthOdd, ja, {number(std::int64_t{at.item}), number(std::int64_t{at.def.width})});
  }
  void json(JsonKeys&) const {}
};

// Text glued to the number, which the width ignores; or a number past 32 bits, which wraps.
struct WidthNotAsWritten {
  static constexpr KindInfo kInfo{"width-not-as-written", Section::Definition, true, txt::kLabelWidthNotAsWritten};
  std::string ignored{};     // the text right after the number (bytes of the definition)
  bool wraps = false;
  std::string writtenWidth{};  // wraps: the number as written, sign and digits, up to 20 digits
  std::int64_t digits = 0;   // wraps: the digits of a longer number
  std::string describe(const FindingPlace& at, bool ja) const {
    const std::string item = number(std::int64_t{at.item});
    const std::string width = number(std::int64_t{at.def.width});
    if (!wraps) return fill(txt::kWidthTrailing, ja, {item, width, readable(ignored)});
    return fill(txt::kWidthWraps, ja, {item, width, digits > 0 ? fill(txt::kManyDigits, ja, {number(digits)}) : writtenWidth});
  }
  void json(JsonKeys& keys) const {
    if (!wraps) {
      keys.data("ignored", ignored);
    } else if (digits > 0) {
      keys.number("digits", digits);
    } else {
      keys.string("written-width", writtenWidth);
    }
  }
};

struct TooManyItems {
  static constexpr KindInfo kInfo{"too-many-items", Section::Definition, true, txt::kLabelTooManyItems};
  Finding tavrenso;
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kTooManyItems, ja, {tavrensoMessage(tavrenso)}); }
  void json(JsonKeys& keys) const { keys.string("tavrenso", tavrensoMessage(tavrenso)); }
};

struct BadType {
  static constexpr KindInfo kInfo{"bad-type", Section::Definition, true, txt::kLabelBadType};
  bool emptyLine = false;  // the line is empty, which is an item line too
  Finding tavrenso;
  std::string describe(const FindingPlace& at, bool ja) const {
    const std::string item = number(std::int64_t{at.item});
    if (emptyLine) return fill(txt::kEmptyItemLine, ja, {item, tavrensoMessage(tavrenso)});
    return fill(txt::kBadType, ja, {item, letter(at.def), tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const { keys.string("tavrenso", tavrensoMessage(tavrenso)); }
};

struct DefinitionStops {
  static constexpr KindInfo kInfo{"definition-stops", Section::Definition, true, txt::kLabelDefinitionStops};
  Finding tavrenso;
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kDefinitionStops, ja, {tavrensoMessage(tavrenso)}); }
  void json(JsonKeys& keys) const { keys.string("tavrenso", tavrensoMessage(tavrenso)); }
};

struct NoItems {
  static constexpr KindInfo kInfo{"no-items", Section::Definition, true, txt::kLabelNoItems};
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kNoItems, ja); }
  void json(JsonKeys&) const {}
};

// ---------------------------------------------------------------------------- definition: layouts

struct ItemBeforeLayout {
  static constexpr KindInfo kInfo{"item-before-layout", Section::Definition, true, txt::kLabelItemBeforeLayout};
  std::string firstLayout;  // the name of the first layout line, bytes of the definition
  Finding tavrenso;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kItemBeforeLayout, ja, {readable(firstLayout), tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const {
    keys.data("first-layout", firstLayout);
    keys.string("tavrenso", tavrensoMessage(tavrenso));
  }
};

struct LayoutTwice {
  static constexpr KindInfo kInfo{"layout-twice", Section::Definition, true, txt::kLabelLayoutTwice};
  std::string name;
  std::int64_t firstLine = 0;
  Finding tavrenso;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kLayoutTwice, ja, {readable(name), number(firstLine), tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const {
    keys.data("name", name);
    keys.number("first-line", firstLine);
    keys.string("tavrenso", tavrensoMessage(tavrenso));
  }
};

struct LayoutWithoutItems {
  static constexpr KindInfo kInfo{"layout-without-items", Section::Definition, true, txt::kLabelLayoutWithoutItems};
  std::string name;
  Finding tavrenso;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kLayoutWithoutItems, ja, {readable(name), tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const {
    keys.data("name", name);
    keys.string("tavrenso", tavrensoMessage(tavrenso));
  }
};

// =count NAME or =sum NAME.K where no layout is NAME.
struct UnknownLayout {
  static constexpr KindInfo kInfo{"unknown-layout", Section::Definition, true, txt::kLabelUnknownLayout};
  std::string name;
  Finding tavrenso;
  std::string describe(const FindingPlace& at, bool ja) const {
    return fill(txt::kUnknownLayout, ja, {number(std::int64_t{at.item}), readable(name), tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const {
    keys.data("name", name);
    keys.string("tavrenso", tavrensoMessage(tavrenso));
  }
};

// =sum NAME.K where layout NAME has no item K, or one that is no 9 item.
struct BadSumItem {
  static constexpr KindInfo kInfo{"bad-sum-item", Section::Definition, true, txt::kLabelBadSumItem};
  std::string name;
  std::string summedItem;   // K as written
  std::int64_t items = 0;   // of layout NAME
  ItemDef summed{};         // item K, when it is there
  bool missing = true;      // NAME has no item K
  Finding tavrenso;
  std::string describe(const FindingPlace& at, bool ja) const {
    const std::string item = number(std::int64_t{at.item});
    if (missing) {
      return fill(txt::kSumItemMissing, ja,
                  {item, readable(summedItem), readable(name), counted(items, noun::kItems, ja), tavrensoMessage(tavrenso)});
    }
    return fill(txt::kSumItemNotNumber, ja, {item, readable(summedItem), readable(name), letter(summed), tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const {
    keys.data("name", name);
    keys.data("summed-item", summedItem);
    keys.number("layout-items", items);
    if (!missing) keys.string("summed-letter", letter(summed));
    keys.string("tavrenso", tavrensoMessage(tavrenso));
  }
};

// A computed item that is no 9 item, counts or sums its own layout, or is badly written.
struct BadComputed {
  static constexpr KindInfo kInfo{"bad-computed", Section::Definition, true, txt::kLabelBadComputed};
  enum Reason { NotNumber, OwnLayout, Syntax } reason = NotNumber;
  std::string name;  // the layout it names
  Finding tavrenso;
  std::string describe(const FindingPlace& at, bool ja) const {
    const std::string item = number(std::int64_t{at.item});
    switch (reason) {
      case NotNumber: return fill(txt::kComputedNotNumber, ja, {item, letter(at.def), tavrensoMessage(tavrenso)});
      case OwnLayout: return fill(txt::kComputedOwnLayout, ja, {item, readable(name), tavrensoMessage(tavrenso)});
      case Syntax: break;
    }
    return fill(txt::kComputedSyntax, ja, {item, tavrensoMessage(tavrenso)});
  }
  void json(JsonKeys& keys) const {
    static constexpr const char* kReasons[] = {"not-9", "own-layout", "syntax"};
    keys.string("reason", kReasons[reason]);
    keys.string("tavrenso", tavrensoMessage(tavrenso));
  }
};

// ---------------------------------------------------------------------------- input

// The numbers of a cut: the item's text, the field it came from, and what the item keeps.
struct CutBytes {
  std::int64_t bytes = 0;       // of the item's text (the field's, or its converted form's)
  std::int64_t fieldBytes = 0;  // of the field as read
  std::int64_t keptBytes = 0;   // the width the item really has
  void json(JsonKeys& keys) const {
    keys.number("bytes", bytes);
    keys.number("field-bytes", fieldBytes);
    keys.number("kept-bytes", keptBytes);
  }
};

struct Cut {
  static constexpr KindInfo kInfo{"cut", Section::Input, true, txt::kLabelCut};
  enum Form { Field, FullWidth, HalfWidth } form = Field;  // what is cut: the field, or its converted form
  CutBytes counts;
  std::string lost;   // bytes
  std::string field;  // bytes
  std::string describe(const FindingPlace&, bool ja) const {
    const std::string bytes = counted(counts.bytes, noun::kBytes, ja);
    const std::string kept = number(counts.keptBytes);
    if (form == Field) return fill(txt::kCut, ja, {bytes, kept, readable(lost)});
    return fill(txt::kCutConverted, ja, {bytes, kept, readable(lost), fill(form == FullWidth ? txt::kFullWidth : txt::kHalfWidth, ja)});
  }
  void json(JsonKeys& keys) const {
    keys.data("lost", lost);
    keys.dataIfAny("field", field);
    counts.json(keys);
  }
};

struct CutSplit {
  static constexpr KindInfo kInfo{"cut-split", Section::Input, true, txt::kLabelCutSplit};
  CutBytes counts;
  std::string lost;   // bytes
  std::string field;  // bytes
  std::string split;  // the double-byte character the width ends inside
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kCutSplit, ja,
                {counted(counts.bytes, noun::kBytes, ja), number(counts.keptBytes), readable(split), readable(lost)});
  }
  void json(JsonKeys& keys) const {
    keys.data("lost", lost);
    keys.dataIfAny("field", field);
    keys.dataIfAny("split", split);
    counts.json(keys);
  }
};

struct NumberCut {
  static constexpr KindInfo kInfo{"number-cut", Section::Input, true, txt::kLabelNumberCut};
  CutBytes counts;
  std::string written;  // what the item keeps
  std::string field;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kNumberCut, ja, {readable(field), counted(counts.keptBytes, noun::kBytes, ja), readable(written)});
  }
  void json(JsonKeys& keys) const {
    keys.data("written", written);
    keys.dataIfAny("field", field);
    counts.json(keys);
  }
};

struct Scrub {
  static constexpr KindInfo kInfo{"scrub", Section::Input, true, txt::kLabelScrub};
  std::int64_t count = 0;               // the characters its writer turned into spaces
  std::vector<std::string> characters;  // each character's bytes as they stand in the field
  std::string field;
  std::string describe(const FindingPlace&, bool ja) const {
    std::string shown;
    for (const std::string& character : characters) {
      if (!shown.empty()) shown += ja ? "\xe3\x80\x81" : ", ";  // 、
      shown += readable(character);
    }
    return fill(txt::kScrub, ja, {number(count), shown});
  }
  void json(JsonKeys& keys) const {
    keys.dataList("characters", characters);
    keys.dataIfAny("field", field);
    keys.number("count", count);
  }
};

struct Nul {
  static constexpr KindInfo kInfo{"nul", Section::Input, true, txt::kLabelNul};
  std::int64_t atByte = 0;        // 1-based
  std::int64_t droppedBytes = 0;  // after it
  std::string field;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kNul, ja, {number(atByte), counted(droppedBytes, noun::kBytes, ja)});
  }
  void json(JsonKeys& keys) const {
    keys.data("field", field);
    keys.number("at-byte", atByte);
    keys.number("dropped-bytes", droppedBytes);
  }
};

// An error that stops tavrenso: the first one, or one after it that would stop it too.
struct Error {
  static constexpr KindInfo kInfo{"error", Section::Input, true, txt::kLabelError};
  Finding tavrenso;
  bool again = false;
  std::int64_t recordsBefore = 0;  // the first one: what tavrenso writes before it stops
  std::int64_t bytesBefore = 0;
  // The texts the message shows (a field, a computed value and the given one), kept here:
  // tavrenso.text and tavrenso.given point into the scanner's buffers, which change.
  std::string text{};
  std::string given{};
  void keepTexts() {
    if (tavrenso.text != nullptr) text = tavrenso.text;
    if (tavrenso.given != nullptr) given = tavrenso.given;
  }
  std::string message() const {
    Finding kept = tavrenso;
    if (kept.text != nullptr) kept.text = text.c_str();
    if (kept.given != nullptr) kept.given = given.c_str();
    return tavrensoMessage(kept);
  }
  std::string describe(const FindingPlace&, bool ja) const {
    if (again) return fill(txt::kStopsHereToo, ja, {message()});
    return fill(txt::kStopsHere, ja,
                {message(), counted(recordsBefore, noun::kRecords, ja), counted(bytesBefore, noun::kBytes, ja)});
  }
  void json(JsonKeys& keys) const {
    keys.string("tavrenso", message());
    keys.number("records-before", recordsBefore);
    keys.number("bytes-before", bytesBefore);
  }
};

// With --from utf-8, each character that stops the decoding where it stands: tavrenso stops at
// the first, the check lists them all.
struct NoCp932Form {
  static constexpr KindInfo kInfo{"no-cp932-form", Section::Input, true, txt::kLabelNoCp932Form};
  char32_t codePoint = 0;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kNoCp932Form, ja, {characterText(codePoint), codePointText(codePoint)});
  }
  void json(JsonKeys& keys) const {
    keys.string("character", characterText(codePoint));
    keys.string("code-point", codePointText(codePoint));
  }
};

struct InvalidUtf8 {
  static constexpr KindInfo kInfo{"invalid-utf-8", Section::Input, true, txt::kLabelInvalidUtf8};
  std::string sequence;  // its bytes as they stand in the input
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kInvalidUtf8, ja, {hexBytes(sequence)}); }
  void json(JsonKeys& keys) const { keys.string("sequence-hex", hexBytes(sequence)); }
};

// A line whose first field names no layout, in a definition without [*]: tavrenso stops there.
struct NoLayout {
  static constexpr KindInfo kInfo{"no-layout", Section::Input, true, txt::kLabelNoLayout};
  std::string field;  // the first field, as read
  Error stop;
  std::string describe(const FindingPlace& at, bool ja) const {
    return fill(txt::kNoLayout, ja, {readable(field), stop.describe(at, ja)});
  }
  void json(JsonKeys& keys) const {
    keys.data("field", field);
    stop.json(keys);
  }
};

// A computed item whose field holds a number other than the one computed: tavrenso stops there.
struct ComputedMismatch {
  static constexpr KindInfo kInfo{"computed-mismatch", Section::Input, true, txt::kLabelComputedMismatch};
  std::string computes;  // as the definition says it: "=count NAME" or "=sum NAME.K"
  std::string value;     // the digits computed
  std::string given;     // the field
  Error stop;
  std::string describe(const FindingPlace& at, bool ja) const {
    return fill(txt::kComputedMismatch, ja, {readable(computes), value, readable(given), stop.describe(at, ja)});
  }
  void json(JsonKeys& keys) const {
    keys.data("computes", computes);
    keys.string("value", value);
    keys.data("given", given);
    stop.json(keys);
  }
};

// Counted, never listed: the summary says what it means.
struct ShortLine {
  static constexpr KindInfo kInfo{"short-line", Section::Input, true, txt::kLabelShortLine};
  std::string describe(const FindingPlace&, bool) const { return {}; }
  void json(JsonKeys&) const {}
};

struct NoLineFeed {
  static constexpr KindInfo kInfo{"no-line-feed", Section::Input, false, txt::kLabelNoLineFeed};
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kNoLineFeed, ja); }
  void json(JsonKeys&) const {}
};

// With --from utf-8, what the decoding changes without losing it: one finding per character
// written as its neighbour, with how often; the byte order mark dropped.
struct Neighbour {
  static constexpr KindInfo kInfo{"neighbour", Section::Input, false, txt::kLabelNeighbour};
  char32_t codePoint = 0;
  std::string written;  // the neighbour's code, as tavrenso writes it
  std::int64_t count = 0;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kNeighbour, ja,
                {characterText(codePoint), codePointText(codePoint), readable(written), hexBytes(written), number(count)});
  }
  void json(JsonKeys& keys) const {
    keys.string("character", characterText(codePoint));
    keys.string("code-point", codePointText(codePoint));
    keys.data("written", written);
    keys.number("count", count);
  }
};

// With --from utf-8 and --replace, each character without a CP932 form, written as the
// replacement where it stands: tavrenso gives a notice for it and goes on.
struct Replaced {
  static constexpr KindInfo kInfo{"replaced", Section::Input, false, txt::kLabelReplaced};
  char32_t codePoint = 0;
  std::string written;  // the replacement, as tavrenso writes it
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kReplaced, ja, {characterText(codePoint), codePointText(codePoint), readable(written)});
  }
  void json(JsonKeys& keys) const {
    keys.string("character", characterText(codePoint));
    keys.string("code-point", codePointText(codePoint));
    keys.data("written", written);
  }
};

struct BomDropped {
  static constexpr KindInfo kInfo{"bom-dropped", Section::Input, false, txt::kLabelBomDropped};
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kBomDropped, ja); }
  void json(JsonKeys&) const {}
};

// ---------------------------------------------------------------------------- traps: status 0, data changed

struct Bom {
  static constexpr KindInfo kInfo{"bom", Section::Trap, true, txt::kLabelBom};
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kBom, ja); }
  void json(JsonKeys&) const {}
};

struct NotShiftJis {
  static constexpr KindInfo kInfo{"not-shift-jis", Section::Trap, true, txt::kLabelNotShiftJis};
  enum What { NoCharacter, NoTrail, Unassigned } what = NoCharacter;  // of the first one in the field
  std::int64_t atByte = 0;       // 1-based, the first one
  std::int64_t moreInField = 0;
  std::string sequence;          // its byte or pair
  std::string field;
  std::string describe(const FindingPlace&, bool ja) const {
    static constexpr const Text* kWordings[] = {&txt::kNotCharacter, &txt::kNoTrail, &txt::kUnassigned};
    const std::string more = moreInField > 0 ? fill(txt::kMoreInField, ja, {number(moreInField)}) : std::string();
    return fill(*kWordings[what], ja, {number(atByte), hexBytes(sequence), more});
  }
  void json(JsonKeys& keys) const {
    keys.data("sequence", sequence);
    keys.dataIfAny("field", field);
    keys.number("at-byte", atByte);
    keys.number("more-in-field", moreInField);
  }
};

struct Utf8 {
  static constexpr KindInfo kInfo{"utf-8", Section::Trap, true, txt::kLabelUtf8};
  struct Character {
    char32_t codePoint = 0;
    std::int32_t line = 0;
  };
  std::int64_t withoutCp932Form = 0;
  bool byteOrderMark = false;
  std::vector<Character> characters;  // the first few without a CP932 form
  std::string replacement{};          // --replace's character: they are written as it
  std::string describe(const FindingPlace&, bool ja) const {
    std::string listed;
    for (const Character& c : characters) {
      if (!listed.empty()) listed += ja ? "\xe3\x80\x81" : ", ";  // 、
      listed += fill(txt::kCharacterAtLine, ja, {characterText(c.codePoint), number(std::int64_t{c.line})});
    }
    const std::string bom = byteOrderMark ? fill(txt::kUtf8Bom, ja) : std::string();
    const std::string count = number(withoutCp932Form);
    const std::string forms = withoutCp932Form == 0   ? fill(txt::kUtf8AllFit, ja)
                              : replacement.empty() ? fill(txt::kUtf8NoForm, ja, {count, listed})
                                                    : fill(txt::kUtf8Replaced, ja, {count, readable(replacement), listed});
    return fill(txt::kUtf8, ja, {bom, forms});
  }
  void json(JsonKeys& keys) const {
    std::vector<std::string> texts, codePoints;
    std::vector<std::int64_t> lines;
    for (const Character& c : characters) {
      texts.push_back(characterText(c.codePoint));
      codePoints.push_back(codePointText(c.codePoint));
      lines.push_back(c.line);
    }
    keys.strings("characters", texts);
    keys.strings("code-points", codePoints);
    keys.numbers("lines", lines);
    keys.number("without-cp932-form", withoutCp932Form);
    keys.number("byte-order-mark", byteOrderMark ? 1 : 0);
  }
};

struct OpenQuote {
  static constexpr KindInfo kInfo{"open-quote", Section::Trap, true, txt::kLabelOpenQuote};
  std::int64_t nextLine = 0;
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kOpenQuote, ja, {number(nextLine)}); }
  void json(JsonKeys& keys) const { keys.number("next-line", nextLine); }
};

// With -q, a double quote that neither opens nor closes its field nor stands doubled: the
// scanner drops it, and reads on inside quotes.
struct StrayQuote {
  static constexpr KindInfo kInfo{"stray-quote", Section::Trap, true, txt::kLabelStrayQuote};
  bool opensQuotes = false;  // the first one stands after the field's start, and opens quotes there
  std::int64_t count = 0;    // the quotes dropped from the field
  std::string field;         // what tavrenso reads
  std::string describe(const FindingPlace&, bool ja) const {
    const std::string more = count > 1 ? fill(txt::kMoreQuotes, ja, {number(count - 1)}) : std::string();
    return fill(opensQuotes ? txt::kQuoteOpensMidField : txt::kQuoteNotDoubled, ja, {readable(field), more});
  }
  void json(JsonKeys& keys) const {
    keys.data("field", field);
    keys.number("dropped-quotes", count);
  }
};

struct CtrlZ {
  static constexpr KindInfo kInfo{"ctrl-z", Section::Trap, true, txt::kLabelCtrlZ};
  std::int64_t bytesAfter = 0;
  std::int64_t linesAfter = 0;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kCtrlZ, ja, {counted(bytesAfter, noun::kBytes, ja), counted(linesAfter, noun::kLines, ja)});
  }
  void json(JsonKeys& keys) const {
    keys.number("bytes-after", bytesAfter);
    keys.number("lines-after", linesAfter);
  }
};

struct EmptyLine {
  static constexpr KindInfo kInfo{"empty-line", Section::Trap, true, txt::kLabelEmptyLine};
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kEmptyLine, ja); }
  void json(JsonKeys&) const {}
};

struct NotANumber {
  static constexpr KindInfo kInfo{"not-a-number", Section::Trap, true, txt::kLabelNotANumber};
  std::string field;    // up to a NUL
  std::string written;  // as the item writes it
  std::string describe(const FindingPlace& at, bool ja) const {
    const ItemType* type = itemTypeOf(at.def.type);
    return fill(type != nullptr && type->signedNumber ? txt::kNotSignedDigits : txt::kNotDigits, ja,
                {readable(field), readable(written)});
  }
  void json(JsonKeys& keys) const {
    keys.data("field", field);
    keys.dataIfAny("written", written);
  }
};

// ---------------------------------------------------------------------------- hints: nothing changes by them

struct HintTab {
  static constexpr KindInfo kInfo{"hint-tab", Section::Hint, false, txt::kLabelHintTab};
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kHintTab, ja); }
  void json(JsonKeys&) const {}
};

struct HintQuote {
  static constexpr KindInfo kInfo{"hint-quote", Section::Hint, false, txt::kLabelHintQuote};
  std::int64_t count = 0;
  std::int64_t firstLine = 0;
  std::int64_t firstItem = 0;
  std::string describe(const FindingPlace&, bool ja) const {
    return fill(txt::kHintQuote, ja, {number(count), number(firstLine), number(firstItem)});
  }
  void json(JsonKeys& keys) const {
    keys.number("count", count);
    keys.number("first-line", firstLine);
    keys.number("first-item", firstItem);
  }
};

struct HintHeader {
  static constexpr KindInfo kInfo{"hint-header", Section::Hint, false, txt::kLabelHintHeader};
  std::string lineText;  // the start of line 1
  std::string describe(const FindingPlace&, bool ja) const { return fill(txt::kHintHeader, ja, {readable(lineText)}); }
  void json(JsonKeys& keys) const { keys.data("line-text", lineText); }
};

// ---------------------------------------------------------------------------- the kinds together

// Every kind, in the order of the report's counts.
using FindingDetails =
    std::variant<WidthZero, WidthNegative, WidthOdd, WidthNotAsWritten, TooManyItems, BadType, DefinitionStops, NoItems,
                 ItemBeforeLayout, LayoutTwice, LayoutWithoutItems, UnknownLayout, BadSumItem, BadComputed,
                 Cut, CutSplit, NumberCut, Scrub, Nul, Error, NoLayout, ComputedMismatch, NoCp932Form, InvalidUtf8,
                 ShortLine, NoLineFeed, Neighbour, Replaced, BomDropped,
                 Bom, NotShiftJis, Utf8, OpenQuote, StrayQuote, CtrlZ, EmptyLine, NotANumber,
                 HintTab, HintQuote, HintHeader>;

// A kind is its place in FindingDetails.
using Kind = std::size_t;
inline constexpr int kKinds = static_cast<int>(std::variant_size_v<FindingDetails>);

namespace detail {
template <class K, class... Kinds>
constexpr Kind indexOf(std::variant<Kinds...>*) {
  constexpr bool found[] = {std::is_same_v<K, Kinds>...};
  for (std::size_t i = 0; i < sizeof...(Kinds); ++i) {
    if (found[i]) return i;
  }
  return sizeof...(Kinds);
}
template <class... Kinds>
constexpr std::array<KindInfo, sizeof...(Kinds)> infoOf(std::variant<Kinds...>*) {
  return {Kinds::kInfo...};
}
}  // namespace detail

template <class K>
inline constexpr Kind kindOf = detail::indexOf<K>(static_cast<FindingDetails*>(nullptr));

inline constexpr std::array<KindInfo, kKinds> kKindInfo = detail::infoOf(static_cast<FindingDetails*>(nullptr));

inline const KindInfo& info(Kind kind) { return kKindInfo[kind]; }

// True when a kind that loses or changes data was found (counts by kind): the exit status
// and the verdict both say so from this.
inline bool changesData(const std::array<std::uint64_t, kKinds>& counts) {
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] > 0 && kKindInfo[k].changesData) return true;
  }
  return false;
}

// One finding: where it stands, and what its kind says.
struct CheckFinding : FindingPlace {
  FindingDetails details;
  Kind kind() const { return details.index(); }
  template <class K>
  bool is() const {
    return std::holds_alternative<K>(details);
  }
};

}  // namespace tavrenso::check
