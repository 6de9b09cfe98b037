// The definition file as the check sees it: every line the loader reads, and what in them
// loads otherwise than it looks.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "check/findings.h"
#include "setup/item_table.h"

namespace tavrenso::check {

class DefinitionCheck final : public DefinitionListener {
 public:
  void line(const DefinitionLine& line) override;
  void error(const Finding& finding) override;

  // What the loaded table and the loader's own finding show, in the order of the lines.
  std::vector<CheckFinding> findings(const ItemTable& table, const Finding& loaded) const;
  // The same of a definition of several layouts, with every error the loader told.
  std::vector<CheckFinding> layoutFindings(const Layouts& layouts) const;
  // The definition line an item came from.
  std::int32_t lineOf(int index) const { return lines_[static_cast<std::size_t>(index)]; }
  std::int32_t lineOf(int layout, int index) const { return itemOf(layout, index).line; }
  // A computed item's "=count NAME" or "=sum NAME.K" as written; empty for any other item.
  std::string computes(int layout, int index) const;

 private:
  // An item line of a layout.
  struct LayoutItem {
    std::int32_t line = 0;
    std::string text;
    ComputedItem::Kind kind = ComputedItem::Kind::Count;
    bool computed = false;
    std::string name;    // NAME of =count NAME or =sum NAME.K
    std::string number;  // K as written
  };
  const LayoutItem& itemOf(int layout, int index) const {
    return layoutItems_[static_cast<std::size_t>(layout)][static_cast<std::size_t>(index)];
  }
  // The text of a line that is no comment (its first piece), by its number.
  std::string textOf(std::int32_t line) const;
  // Where a layout error's line stands: the layout, and the item (-1 for a [NAME] line).
  bool findItem(std::int32_t line, int& layout, int& index) const;
  CheckFinding layoutError(const Layouts& layouts, const Finding& error) const;

  std::array<std::int32_t, kMaxItems> lines_{};
  std::array<std::string, kMaxItems> texts_;
  std::int32_t extraLine_ = 0;  // the item line past the last slot
  std::string extraText_;

  std::vector<std::vector<LayoutItem>> layoutItems_;
  std::vector<std::string> lineTexts_;  // by line number - 1; empty for comments
  std::vector<Finding> errors_;
};

}  // namespace tavrenso::check
