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

CheckFinding at(Kind kind, std::int32_t line, int index, const ItemDef& def, const std::string& text) {
  CheckFinding f;
  f.kind = kind;
  f.line = line;
  f.item = index + 1;
  f.def = def;
  f.text = text;
  return f;
}

}  // namespace

void DefinitionCheck::line(const DefinitionLine& line) {
  if (line.comment) return;
  const std::string text(reinterpret_cast<const char*>(line.text), line.length);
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
    if (loaded.message == &msg::kBadItemType && loaded.item == i + 1) {
      CheckFinding f = at(Kind::BadType, line, i, def, text);
      f.variant = text == "\n" ? 1 : 0;
      f.tavrenso = loaded;
      found.push_back(f);
      continue;
    }
    const ItemLine written = readItemLine(reinterpret_cast<const unsigned char*>(text.c_str()));
    if (!written.asWritten) {
      CheckFinding f = at(Kind::WidthNotAsWritten, line, i, def, text);
      f.variant = 1;
      if (written.digits.size() > 20) {
        f.numbers[0] = static_cast<std::int64_t>(written.digits.size());
      } else {
        f.text2.assign(written.negative ? 1 : 0, '-').append(written.digits);
      }
      found.push_back(f);
    } else if (def.width == 0) {
      CheckFinding f = at(Kind::WidthZero, line, i, def, text);
      f.variant = written.blankBeforeComma ? 0 : !written.comma ? 1 : !written.anyDigit ? 2 : 3;
      found.push_back(f);
    } else if (def.width < 0) {
      found.push_back(at(Kind::WidthNegative, line, i, def, text));
    }
    if (def.width != 0 && !written.ignored.empty() && written.asWritten) {
      CheckFinding f = at(Kind::WidthNotAsWritten, line, i, def, text);
      f.text2 = written.ignored.substr(0, 40);
      found.push_back(f);
    }
    const ItemType* type = itemTypeOf(def.type);
    const bool fullWidthPads = type != nullptr && (type->pad.fullWidth || type->blank.fullWidth);
    if (fullWidthPads && def.width > 0 && def.width % 2 == 1) found.push_back(at(Kind::WidthOdd, line, i, def, text));
  }
  if (loaded.message == &msg::kTooManyItems) {
    CheckFinding f = at(Kind::TooManyItems, extraLine_, -1, {}, extraText_);
    f.tavrenso = loaded;
    found.push_back(f);
  } else if (loaded && loaded.message != &msg::kBadItemType) {
    CheckFinding f = at(Kind::DefinitionStops, 0, -1, {}, {});
    f.tavrenso = loaded;
    found.push_back(f);
  } else if (!loaded && table.count == 0) {
    found.push_back(at(Kind::NoItems, 0, -1, {}, {}));
  }
  std::stable_sort(found.begin(), found.end(), [](const CheckFinding& a, const CheckFinding& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  });
  return found;
}

}  // namespace tavrenso::check
