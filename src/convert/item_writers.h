// Item writers: turn one field into one fixed-width item of the output record.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codepage/sjis.h"
#include "convert/conversion_sink.h"
#include "setup/item_types.h"
#include "setup/settings.h"

namespace tavrenso {

// The field buffer holds a field of at most this many bytes and its terminator.
inline constexpr std::size_t kMaxFieldLength = 1024;
inline constexpr std::size_t kFieldBufferSize = kMaxFieldLength + 1;

// Writes field[0..length) as the item, item index (0-based) of its record. The field
// buffer must have room for a terminator after it; the writer changes the field in place.
// mayHoldNul false promises that no NUL stands in the field, which spares the search for
// one. False: the type is none of kItemTypes, and nothing was written (a forged table only:
// loading refuses such a type).
bool writeItem(const ItemDef& item, int index, bool upperCase, unsigned char* field, std::size_t length,
               bool mayHoldNul, ConversionSink& sink);

// The fast path for the common item: a type that writes the field's own bytes with a
// single-byte pad (M, 9 and Z), without upper-casing, a width of 1 to 48 bytes and a
// NUL-free text of at most 48 bytes, cut only where no double-byte character can be split.
// It copies and pads with fixed-size moves, which may read up to 48 bytes past the text (the
// reader's blocks have 64 bytes of slack) and write past the item into free buffer space.
// On short columns it takes a fraction of writeItem's instructions; 48 rather than 32 bytes
// takes address columns in too (bench/README.md).
struct ShortItem {
  static constexpr std::size_t kMaxWidth = 48;
  // The pad byte sixteen times (all 0: not a short item): three moves of it pad the item, as
  // cheap as a memset of a constant byte, where a memset of a byte read from the row costs
  // the spreading of it over a register, for every item.
  unsigned char pads[16] = {};
  bool rightAligned = false;
  std::uint8_t width = 0;
  unsigned char unused[14] = {};  // 32 bytes in all, so that an item's index is a shift

  static ShortItem of(const ItemDef& item, bool upperMode) {
    const bool fits = item.width > 0 && item.width <= static_cast<std::int32_t>(kMaxWidth) && !upperMode;
    const ItemType* type = itemTypeOf(item.type);
    if (!fits || type == nullptr || type->conversion != WidthConversion::None || type->pad.fullWidth) return {};
    ShortItem made;
    std::memset(made.pads, type->pad.byte, sizeof made.pads);
    made.rightAligned = type->alignment == Alignment::Right;
    made.width = static_cast<std::uint8_t>(item.width);
    return made;
  }

  // Writes the item at to, which must have room for 2 * kMaxWidth bytes, and moves to past
  // it; false: nothing was written, take writeItem. Branch-free past the first tests: field
  // lengths vary from line to line, and mispredicted branches cost more than the stores.
  [[gnu::always_inline]] bool write(unsigned char*& to, const unsigned char* text, std::size_t length) const {
    if (pads[0] == 0 || length > kMaxWidth) return false;
    if (length > width && isLeadByte(text[width - 1])) return false;  // a cut that needs a look
    if (rightAligned) {
      pad(to);
      std::memcpy(to + (length < width ? width - length : 0), text, kMaxWidth);
    } else {
      std::memcpy(to, text, kMaxWidth);
      pad(to + length);
    }
    to += width;
    return true;
  }

 private:
  // Read once: a store through to may alias the row, which would have each move read it again.
  void pad(unsigned char* to) const {
    static_assert(kMaxWidth % sizeof pads == 0);
    unsigned char run[sizeof pads];
    std::memcpy(run, pads, sizeof pads);
    for (std::size_t i = 0; i < kMaxWidth; i += sizeof pads) std::memcpy(to + i, run, sizeof pads);
  }
};
static_assert(sizeof(ShortItem) == 32);

// Writes the blank form of an item that the line did not reach; false as for writeItem.
bool writeBlankItem(const ItemDef& item, TextWriter& out);

// In place, up to the terminator: single-byte a-z to A-Z; double-byte characters untouched.
void upperCaseBytes(unsigned char* text);
// In place, up to the terminator: each double-byte character becomes two spaces; a lone
// lead byte before the terminator becomes one space. Returns how many were replaced: the
// caller gives one notice for each.
std::size_t scrubFullWidth(unsigned char* text);

// How many of text[0..length) to write for a cut to width bytes: width itself, or one less
// when the cut would keep only the lead byte of a double-byte character.
std::size_t cutLength(const unsigned char* text, std::size_t length, std::int32_t width);

}  // namespace tavrenso
