// The five item types, one row each: every rule that tells one type from another. The writers,
// the loader, tavrenso-back's reading of a record and the check all take them from here, so
// that a type changes in its row alone.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "codepage/sjis.h"  // kFullWidthSpace

namespace tavrenso {

// Where a field's text stands in its item; its pad fills the rest.
enum class Alignment : std::uint8_t { Left, Right };

// A run of some length of one filler: byte repeated, or the full-width space 　 (81 40)
// repeated and one byte after it when the length is odd. Either way the run is as many bytes
// long as it was asked to be.
struct Filler {
  unsigned char byte;
  bool fullWidth;

  constexpr bool operator==(const Filler&) const = default;
};

// What an item's writer makes of its field's text before it is cut and padded.
enum class WidthConversion : std::uint8_t {
  None,         // the field's bytes, upper-cased under -u
  ToFullWidth,  // every character with a full-width form to it (no single-byte letter is left for -u)
  ToHalfWidth,  // hiragana to katakana, then to half width; what is left double-byte becomes spaces; -u
};

struct ItemType {
  unsigned char letter;  // upper case; the definition file may give it in either case
  Alignment alignment;
  Filler pad;    // beside the text, up to the width
  Filler blank;  // the whole item when the line ends before its field
  WidthConversion conversion;
  bool numeric;       // meant for a number: a field of anything but digits is worth a word
  bool signedNumber;  // a numeric field may also start with - or +
};

// A filler is {byte, full width}: {' ', true} is full-width spaces, and one space for an odd width.
inline constexpr std::array<ItemType, 5> kItemTypes = {{
    // letter alignment     pad           blank         conversion                    numeric signed
    {'9', Alignment::Right, {'0', false}, {' ', false}, WidthConversion::None,        true,  false},
    {'M', Alignment::Left,  {' ', false}, {' ', false}, WidthConversion::None,        false, false},
    {'N', Alignment::Left,  {' ', true},  {' ', true},  WidthConversion::ToFullWidth, false, false},
    {'X', Alignment::Left,  {' ', false}, {' ', false}, WidthConversion::ToHalfWidth, false, false},
    {'Z', Alignment::Right, {' ', false}, {' ', false}, WidthConversion::None,        true,  true},
}};

// The row of each byte as a type letter, one past it: 0 for a byte that is no type.
inline constexpr std::array<std::uint8_t, 256> kItemTypeOfByte = [] {
  std::array<std::uint8_t, 256> rows{};
  for (std::size_t i = 0; i < kItemTypes.size(); ++i) rows[kItemTypes[i].letter] = static_cast<std::uint8_t>(i + 1);
  return rows;
}();

// The type of a letter as the table holds it (upper case), or nullptr.
constexpr const ItemType* itemTypeOf(unsigned char letter) {
  const std::uint8_t row = kItemTypeOfByte[letter];
  return row == 0 ? nullptr : &kItemTypes[row - 1U];
}

// Every byte of an item is the text, its pad or its blank form, and tavrenso-back tells them
// apart from the bytes alone: these are the rows it can read back.
static_assert([] {
  for (std::size_t i = 0; i < kItemTypes.size(); ++i) {
    const ItemType& type = kItemTypes[i];
    // The loader upper-cases a-z and refuses a NUL; a type is found by its letter alone.
    if (type.letter == 0 || (type.letter >= 'a' && type.letter <= 'z')) return false;
    if (kItemTypeOfByte[type.letter] != i + 1) return false;
    // A pad byte of 0 is how the writers' fast path says "not mine".
    if (type.pad.byte == 0 || type.blank.byte == 0) return false;
    // A full-width pad stands after the text and is the item's blank form too.
    if (type.pad.fullWidth && (type.alignment != Alignment::Left || type.blank != type.pad)) return false;
    if (type.blank.fullWidth && type.blank != type.pad) return false;
    if (type.signedNumber && !type.numeric) return false;
  }
  return true;
}(), "every item type is one that the writers write and tavrenso-back reads back");

}  // namespace tavrenso
