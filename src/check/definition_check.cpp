// The definition file as the check sees it. The loader reads every line, and readItemLine
// is the only reading of a width: this asks it again of a line's text only to say why the
// line loaded as it did.

#include "check/definition_check.h"

#include <algorithm>
#include <cstring>

#include "setup/item_types.h"
#include "textio/messages.h"

namespace tavrenso::check {

namespace {

// index counts from 0 and item from 1, so slot 4 becomes item 5; callers without an item pass -1,
// which gives 0, none.
CheckFinding at(std::int32_t line, int index, const ItemDef& def, const std::string& text, FindingDetails details) {
  CheckFinding f;
  f.line = line;
  f.item = index + 1;
  f.def = def;
  f.definitionText = text;
  f.details = std::move(details);
  return f;
}

}  // namespace

void DefinitionCheck::line(const DefinitionLine& line) {
  if (line.comment) return;
  const std::string text(reinterpret_cast<const char*>(line.text), line.length);
  // A negative index would reach outside the arrays, so that line is kept apart for the
  // too-many-items finding.
  if (line.index < 0) {
    extraLine_ = line.number;
    extraText_ = text;
    return;
  }
  lines_[static_cast<std::size_t>(line.index)] = line.number;
  texts_[static_cast<std::size_t>(line.index)] = text;
}

std::vector<CheckFinding> DefinitionCheck::findings(const ItemTable& table, const Finding& loaded) const {
  std::vector<CheckFinding> found;
  for (int i = 0; i < table.count; ++i) {
    const ItemDef& def = table.entries[static_cast<std::size_t>(i)];
    const std::string& text = texts_[static_cast<std::size_t>(i)];
    const std::int32_t line = lines_[static_cast<std::size_t>(i)];
    // loaded.item is 1-based. The continue leaves this item with its type finding alone, whatever
    // its width.
    if (loaded.message == &msg::kBadItemType && loaded.item == i + 1) {
      found.push_back(at(line, i, def, text, BadType{text == "\n", loaded}));
      continue;
    }
    const ItemLine written = readItemLine(reinterpret_cast<const unsigned char*>(text.c_str()));
    // Tested before zero and negative, since a wrapped width can be either: 4294967296 has 32 zero
    // low bits, yet is reported as wrapping.
    if (!written.asWritten) {
      WidthNotAsWritten wrapped;
      wrapped.wraps = true;
      // Twenty digits are kept as text with their sign; 21 leave writtenWidth empty and set digits
      // to 21, by which describe() picks its wording.
      if (written.digits.size() > 20) {
        wrapped.digits = static_cast<std::int64_t>(written.digits.size());
      } else {
        wrapped.writtenWidth = std::string(written.negative ? "-" : "").append(written.digits);
      }
      found.push_back(at(line, i, def, text, wrapped));
    } else if (def.width == 0) {
      // The first match wins, so WrittenZero is left only for a line with a comma and a digit.
      const WidthZero::Reason reason = written.blankBeforeComma ? WidthZero::BlankBeforeComma
                                       : !written.comma         ? WidthZero::NoComma
                                       : !written.anyDigit      ? WidthZero::NoDigits
                                                                : WidthZero::WrittenZero;
      found.push_back(at(line, i, def, text, WidthZero{reason}));
    } else if (def.width < 0) {
      found.push_back(at(line, i, def, text, WidthNegative{}));
    }
    // Stands outside the chain above, so a negative width with text glued to it gets two findings;
    // zero and wrapped widths keep their one.
    if (def.width != 0 && !written.ignored.empty() && written.asWritten) {
      found.push_back(at(line, i, def, text, WidthNotAsWritten{std::string(written.ignored.substr(0, 40))}));
    }
    const ItemType* type = itemTypeOf(def.type);
    const bool fullWidthPads = type != nullptr && (type->pad.fullWidth || type->blank.fullWidth);
    // A full-width pad takes two bytes: width 5 holds two of them and leaves one byte over.
    if (fullWidthPads && def.width > 0 && def.width % 2 == 1) found.push_back(at(line, i, def, text, WidthOdd{}));
  }
  // Findings about the whole table follow the loop, which has already reported a bad type.
  if (loaded.message == &msg::kTooManyItems) {
    found.push_back(at(extraLine_, -1, {}, extraText_, TooManyItems{loaded}));
  } else if (loaded && loaded.message != &msg::kBadItemType) {
    found.push_back(at(0, -1, {}, {}, DefinitionStops{loaded}));
  } else if (!loaded && table.count == 0) {
    found.push_back(at(0, -1, {}, {}, NoItems{}));
  }
  std::stable_sort(found.begin(), found.end(), [](const CheckFinding& a, const CheckFinding& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  });
  return found;
}

}  // namespace tavrenso::check
