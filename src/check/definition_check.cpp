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
  if (static_cast<std::size_t>(line.number) > lineTexts_.size()) {
    lineTexts_.resize(static_cast<std::size_t>(line.number));
    lineTexts_.back() = text;
  }
  if (line.layout >= 0) {
    // Each [NAME] line opens a new list, which keeps layoutItems_ in the order of the layouts. The
    // push_back further down relies on this: an item with a slot must come after its layout's
    // [NAME] line.
    if (line.layoutLine) layoutItems_.emplace_back();
    if (line.index < 0) return;
    LayoutItem item;
    item.line = line.number;
    item.text = text;
    item.computed = line.computed.present;
    item.kind = line.computed.kind;
    item.name = std::string(line.computed.name);
    item.number = std::string(line.computed.number);
    layoutItems_.back().push_back(std::move(item));
    return;
  }
  // In a definition without layouts, a line with no slot is the one past the last. findings()
  // needs its number and text for TooManyItems, since lines_ and texts_ have no place for it.
  if (line.index < 0) {
    extraLine_ = line.number;
    extraText_ = text;
    return;
  }
  lines_[static_cast<std::size_t>(line.index)] = line.number;
  texts_[static_cast<std::size_t>(line.index)] = text;
}

// Only layoutFindings() and layoutError() work from these stored errors; findings() is handed the
// loader's finding instead.
void DefinitionCheck::error(const Finding& finding) { errors_.push_back(finding); }

namespace {

// The findings of one item line: its width, and a type that stops tavrenso (badType).
void itemFindings(const ItemDef& def, int i, std::int32_t line, const std::string& text, const Finding* badType,
                  int layout, std::vector<CheckFinding>& found) {
  // Remembers where this item's findings begin, so that the loop at the end stamps the layout on
  // them and leaves those of earlier items alone.
  const std::size_t first = found.size();
  // A bad type is reported alone, and the width is not looked at. The flag in BadType tells a line
  // that holds nothing but its newline from one with a wrong type letter.
  if (badType != nullptr) {
    found.push_back(at(line, i, def, text, BadType{text == "\n", *badType}));
  } else {
    const ItemLine written = readItemLine(reinterpret_cast<const unsigned char*>(text.c_str()));
    // Tested before the loaded width, because a number that did not load as written may have
    // become zero or negative, and the cause is worth more than the result. Up to 20 digits are
    // quoted with their sign; a width of 25 digits is given as digits = 25 with no text.
    if (!written.asWritten) {
      WidthNotAsWritten wrapped;
      wrapped.wraps = true;
      if (written.digits.size() > 20) {
        wrapped.digits = static_cast<std::int64_t>(written.digits.size());
      } else {
        wrapped.writtenWidth = std::string(written.negative ? "-" : "").append(written.digits);
      }
      found.push_back(at(line, i, def, text, wrapped));
    } else if (def.width == 0) {
      // The order decides when several reasons hold: a blank before the comma wins, then a missing
      // comma, then missing digits. What remains is a zero that was really written.
      const WidthZero::Reason reason = written.blankBeforeComma ? WidthZero::BlankBeforeComma
                                       : !written.comma         ? WidthZero::NoComma
                                       : !written.anyDigit      ? WidthZero::NoDigits
                                                                : WidthZero::WrittenZero;
      found.push_back(at(line, i, def, text, WidthZero{reason}));
    } else if (def.width < 0) {
      found.push_back(at(line, i, def, text, WidthNegative{}));
    }
    // In a layout, the computed item's text after the width is no comment.
    ComputedSpec spec;
    const bool computed = layout >= 0 && readComputedSpec(reinterpret_cast<const unsigned char*>(text.c_str()), spec) &&
                          spec.present;
    // Text after the width is reported in addition to a negative or odd width, but not beside a
    // zero or wrapped one, which already has its own finding. At most 40 bytes of it are kept.
    if (def.width != 0 && !written.ignored.empty() && written.asWritten && !computed) {
      found.push_back(at(line, i, def, text, WidthNotAsWritten{std::string(written.ignored.substr(0, 40))}));
    }
    const ItemType* type = itemTypeOf(def.type);
    // A full-width pad character takes two bytes in CP932, so an odd width such as 7 cannot be
    // filled with such characters alone. A type not in the table gives null and is passed over.
    const bool fullWidthPads = type != nullptr && (type->pad.fullWidth || type->blank.fullWidth);
    if (fullWidthPads && def.width > 0 && def.width % 2 == 1) found.push_back(at(line, i, def, text, WidthOdd{}));
  }
  for (std::size_t f = first; f < found.size(); ++f) found[f].layout = layout;
}

// K of =sum NAME.K, past kMaxItems as kMaxItems + 1.
int itemNumber(const std::string& digits) {
  int k = 0;
  for (const char c : digits) {
    // Clamping at each digit keeps any length of number from overflowing. With 256 items, "300"
    // goes 3, 30, 257, and further digits leave it at 257. The text must be digits only; an empty
    // one gives 0, which the caller's range test turns away.
    k = std::min(k * 10 + (c - '0'), kMaxItems + 1);
  }
  return k;
}

// The layout a definition line belongs to: the last one whose [NAME] line stands before it.
int layoutAt(const Layouts& layouts, std::int64_t line) {
  int layout = -1;
  for (std::size_t l = 0; l < layouts.list.size(); ++l) {
    if (layouts.list[l].line < line) layout = static_cast<int>(l);
  }
  return layout;
}

void sortByLine(std::vector<CheckFinding>& found) {
  // Findings without a line go last, and the stable sort keeps those of one line in the order they
  // were found.
  std::stable_sort(found.begin(), found.end(), [](const CheckFinding& a, const CheckFinding& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  });
}

}  // namespace

std::vector<CheckFinding> DefinitionCheck::findings(const ItemTable& table, const Finding& loaded) const {
  std::vector<CheckFinding> found;
  for (int i = 0; i < table.count; ++i) {
    // The loader's item number is one-based, hence i + 1. The bad type is reported with its item
    // here, and so is left out of the cases after the loop.
    const bool badType = loaded.message == &msg::kBadItemType && loaded.item == i + 1;
    itemFindings(table.entries[static_cast<std::size_t>(i)], i, lines_[static_cast<std::size_t>(i)],
                 texts_[static_cast<std::size_t>(i)], badType ? &loaded : nullptr, -1, found);
  }
  if (loaded.message == &msg::kTooManyItems) {
    found.push_back(at(extraLine_, -1, {}, extraText_, TooManyItems{loaded}));
  } else if (loaded && loaded.message != &msg::kBadItemType) {
    found.push_back(at(0, -1, {}, {}, DefinitionStops{loaded}));
  } else if (!loaded && table.count == 0) {
    // An empty table is a finding of its own only if the loader had no complaint; otherwise that
    // complaint already explains it.
    found.push_back(at(0, -1, {}, {}, NoItems{}));
  }
  sortByLine(found);
  return found;
}

std::string DefinitionCheck::computes(int layout, int index) const {
  if (layout < 0 || static_cast<std::size_t>(layout) >= layoutItems_.size()) return {};
  const std::vector<LayoutItem>& items = layoutItems_[static_cast<std::size_t>(layout)];
  if (index < 0 || static_cast<std::size_t>(index) >= items.size() || !items[static_cast<std::size_t>(index)].computed) {
    return {};
  }
  const LayoutItem& item = items[static_cast<std::size_t>(index)];
  if (item.kind == ComputedItem::Kind::Count) return "=count " + item.name;
  return "=sum " + item.name + "." + item.number;
}

std::string DefinitionCheck::textOf(std::int32_t line) const {
  if (line < 1 || static_cast<std::size_t>(line) > lineTexts_.size()) return {};
  return lineTexts_[static_cast<std::size_t>(line) - 1];
}

// Sets layout and index only when it finds the line. layoutError() depends on this: after a failed
// search, its layout still holds what the [NAME] search gave.
bool DefinitionCheck::findItem(std::int32_t line, int& layout, int& index) const {
  for (std::size_t l = 0; l < layoutItems_.size(); ++l) {
    const std::vector<LayoutItem>& items = layoutItems_[l];
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].line != line) continue;
      layout = static_cast<int>(l);
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// One error of a definition of layouts, from its message and its line.
CheckFinding DefinitionCheck::layoutError(const Layouts& layouts, const Finding& error) const {
  const std::int32_t line = static_cast<std::int32_t>(error.line);
  const std::string text = textOf(line);
  // Stays -1 unless the error stands on a [NAME] line. Errors on item lines get their layout
  // further down, from findItem() or layoutAt().
  int layout = -1;
  for (std::size_t l = 0; l < layouts.list.size(); ++l) {
    if (layouts.list[l].line == line) layout = static_cast<int>(l);
  }
  const std::string name = layout >= 0 ? layouts.list[static_cast<std::size_t>(layout)].name : std::string();
  CheckFinding f;
  if (error.message == &msg::kItemBeforeLayout) {
    f = at(line, -1, {}, text, ItemBeforeLayout{layouts.list.empty() ? std::string() : layouts.list.front().name, error});
  } else if (error.message == &msg::kLayoutWithoutItems) {
    f = at(line, -1, {}, text, LayoutWithoutItems{name, error});
  } else if (error.message == &msg::kLayoutNameTwice) {
    std::int64_t first = 0;
    for (const Layout& other : layouts.list) {
      // The list also holds the repeated layout itself, so the first match is kept: that is the
      // line where the name was first used.
      if (other.name == name && first == 0) first = other.line;
    }
    f = at(line, -1, {}, text, LayoutTwice{name, first, error});
  } else if (error.message == &msg::kTooManyItems) {
    f = at(line, -1, {}, text, TooManyItems{error});
    layout = layoutAt(layouts, line);
  } else if (int index = -1; findItem(line, layout, index)) {
    const LayoutItem& item = itemOf(layout, index);
    // The indices come from layoutItems_ and are used on the loader's tables, which works because
    // both follow the order of the definition's lines.
    const ItemDef& def = layouts.list[static_cast<std::size_t>(layout)].table.entries[static_cast<std::size_t>(index)];
    int source = -1;
    for (std::size_t l = 0; l < layouts.list.size(); ++l) {
      if (layouts.list[l].name == item.name && source < 0) source = static_cast<int>(l);
    }
    if (error.message == &msg::kComputedUnknownLayout) {
      f = at(line, index, def, text, UnknownLayout{item.name, error});
    } else if (error.message == &msg::kComputedOwnLayout) {
      f = at(line, index, def, text, BadComputed{BadComputed::OwnLayout, item.name, error});
    } else if (error.message == &msg::kComputedNotNumber) {
      f = at(line, index, def, text, BadComputed{BadComputed::NotNumber, item.name, error});
    } else if (error.message == &msg::kComputedSyntax) {
      f = at(line, index, def, text, BadComputed{BadComputed::Syntax, item.name, error});
    } else if ((error.message == &msg::kSummedItemOutOfRange || error.message == &msg::kSummedNotNumber) && source >= 0) {
      const ItemTable& summed = layouts.list[static_cast<std::size_t>(source)].table;
      BadSumItem bad{item.name, item.number, summed.count, {}, error.message == &msg::kSummedItemOutOfRange, error};
      const int k = itemNumber(item.number);
      // The summed item is filled in only when it exists but is no number. For =sum NAME.3, k is 3
      // and the item is entries[2].
      if (!bad.missing && k >= 1 && k <= summed.count) bad.summed = summed.entries[static_cast<std::size_t>(k - 1)];
      f = at(line, index, def, text, bad);
    } else {
      f = at(line, index, def, text, DefinitionStops{error});
    }
  } else {
    f = at(line, -1, {}, text, DefinitionStops{error});
  }
  f.layout = layout;
  return f;
}

std::vector<CheckFinding> DefinitionCheck::layoutFindings(const Layouts& layouts) const {
  std::vector<CheckFinding> found;
  // Both loops stop at the shorter of the loader's table and the lines recorded here, so neither
  // is read past its end.
  for (std::size_t l = 0; l < layouts.list.size() && l < layoutItems_.size(); ++l) {
    const ItemTable& table = layouts.list[l].table;
    for (int i = 0; i < table.count && static_cast<std::size_t>(i) < layoutItems_[l].size(); ++i) {
      const LayoutItem& item = layoutItems_[l][static_cast<std::size_t>(i)];
      const Finding* badType = nullptr;
      for (const Finding& e : errors_) {
        if (e.message == &msg::kBadItemType && e.line == item.line) badType = &e;
      }
      itemFindings(table.entries[static_cast<std::size_t>(i)], i, item.line, item.text, badType, static_cast<int>(l),
                   found);
    }
  }
  int tooMany = -1;  // the layout whose 257th item line is listed: the lines after it say no more
  for (const Finding& e : errors_) {
    if (e.message == &msg::kBadItemType) continue;  // with its item above
    if (e.message == &msg::kTooManyItems) {
      const int layout = layoutAt(layouts, e.line);
      // Only the layout listed last is remembered, which is enough while the errors come in the
      // order of the lines.
      if (layout == tooMany) continue;
      tooMany = layout;
    }
    found.push_back(e.line == 0 ? at(0, -1, {}, {}, DefinitionStops{e}) : layoutError(layouts, e));
  }
  sortByLine(found);
  return found;
}

}  // namespace tavrenso::check
