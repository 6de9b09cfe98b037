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

  // What the loaded table and the loader's own finding show, in the order of the lines.
  std::vector<CheckFinding> findings(const ItemTable& table, const Finding& loaded) const;
  // The definition line an item came from.
  std::int32_t lineOf(int index) const { return lines_[static_cast<std::size_t>(index)]; }

 private:
  std::array<std::int32_t, kMaxItems> lines_{};
  std::array<std::string, kMaxItems> texts_;
  std::int32_t extraLine_ = 0;  // the item line past the last slot
  std::string extraText_;
};

}  // namespace tavrenso::check
