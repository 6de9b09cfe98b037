// The definition file as the check sees it. The loader reads every line (parseItemLine is
// the only reading of a width); this looks at a line's text only to say why it loaded as it
// did.

#include "check/definition_check.h"

#include <algorithm>
#include <cstring>

#include "setup/item_types.h"
#include "textio/messages.h"

namespace tavrenso::check {

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }
// The white space that may stand between the comma and the number.
bool isSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// How the width of an item line is written: the number's digits and what follows them.
struct WrittenWidth {
  bool comma = false;         // a comma right after the type
  bool blankBeforeComma = false;
  bool negative = false;
  std::string digits;         // without leading zeros; empty for 0 or none
  bool anyDigit = false;
  std::string trailing;       // text right after the number that the width ignores
};

WrittenWidth readWritten(const std::string& line) {
  WrittenWidth w;
  const auto* p = reinterpret_cast<const unsigned char*>(line.c_str());
  if (p[0] == 0) return w;
  if (p[1] != ',') {
    std::size_t i = 1;
    while (isBlank(p[i])) ++i;
    w.blankBeforeComma = i > 1 && p[i] == ',';
    return w;
  }
  w.comma = true;
  p += 2;
  while (isSpace(*p)) ++p;
  w.negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  for (; isDigit(*p); ++p) {
    w.anyDigit = true;
    if (!w.digits.empty() || *p != '0') w.digits += static_cast<char>(*p);
  }
  if (!w.anyDigit) return w;
  // Right after the number: a letter, a point or a sign reads as part of it to a person. After
  // blanks, only another digit does ("1 0"); anything else there is taken as a comment.
  const unsigned char* rest = p;
  while (isBlank(*rest)) ++rest;
  const bool glued = rest == p && *p != 0 && !isSpace(*p);
  if (glued || (rest != p && isDigit(*rest))) {
    const unsigned char* end = rest;
    while (*end != 0 && *end != '\n' && *end != '\r' && (glued ? !isSpace(*end) : true)) ++end;
    w.trailing.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
    if (w.trailing.size() > 40) w.trailing.resize(40);
  }
  return w;
}

// True when the written number is not the width it loads as (it does not fit in 32 bits).
bool wraps(const WrittenWidth& w) {
  if (w.digits.size() > 10) return true;
  if (w.digits.empty()) return false;
  const unsigned long long value = std::stoull(w.digits);
  return value > (w.negative ? 2147483648ULL : 2147483647ULL);
}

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
    const WrittenWidth written = readWritten(text);
    if (wraps(written)) {
      CheckFinding f = at(Kind::WidthNotAsWritten, line, i, def, text);
      f.variant = 1;
      if (written.digits.size() > 20) {
        f.numbers[0] = static_cast<std::int64_t>(written.digits.size());
      } else {
        f.text2 = (written.negative ? "-" : "") + written.digits;
      }
      found.push_back(f);
    } else if (def.width == 0) {
      CheckFinding f = at(Kind::WidthZero, line, i, def, text);
      f.variant = written.blankBeforeComma ? 0 : !written.comma ? 1 : !written.anyDigit ? 2 : 3;
      found.push_back(f);
    } else if (def.width < 0) {
      found.push_back(at(Kind::WidthNegative, line, i, def, text));
    }
    if (def.width != 0 && !written.trailing.empty() && !wraps(written)) {
      CheckFinding f = at(Kind::WidthNotAsWritten, line, i, def, text);
      f.text2 = written.trailing;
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
