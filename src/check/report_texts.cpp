// Filling the report's texts.

#include "check/report_texts.h"

namespace tavrenso::check {

// Copies the chosen template in a single pass, so braces inside an inserted piece are never
// expanded again; a group such as {0} or {10} stays as written.
std::string fill(const Text& text, bool japanese, std::initializer_list<std::string_view> pieces) {
  const std::string_view source = japanese ? text.ja : text.en;
  std::string out;
  out.reserve(source.size() + 32);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const bool placeholder = source[i] == '{' && i + 2 < source.size() && source[i + 1] >= '1' &&
                             source[i + 1] <= '9' && source[i + 2] == '}';
    if (!placeholder) {
      out += source[i];
      continue;
    }
    const auto k = static_cast<std::size_t>(source[i + 1] - '1');
    // A number beyond the pieces drops out: {3} with two pieces gives k = 2 and adds nothing.
    if (k < pieces.size()) out += pieces.begin()[k];
    i += 2;
  }
  return out;
}

}  // namespace tavrenso::check
