// Item writers: turn one field into one fixed-width item of the output record.

#include "convert/item_writers.h"

#include <cstring>

#include "codepage/sjis.h"
#include "convert/width_tables.h"

namespace tavrenso {

namespace {

// The length up to the first NUL: a NUL in the field ends its text for every type.
std::size_t textLength(const unsigned char* text, std::size_t length) {
  const void* nul = std::memchr(text, 0, length);
  return nul == nullptr ? length : static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - text);
}

std::int64_t padCount(std::int32_t width, std::size_t length) {
  const std::int64_t pad = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(length);
  return pad > 0 ? pad : 0;
}

// Writes the first min(length, width) bytes of text. When the last of them would be the
// lead byte of a double-byte character whose trail byte is cut off, a space stands in its
// place: the item keeps its width and never swallows the next item's first byte.
inline void writeCut(TextWriter& out, const unsigned char* text, std::size_t length, std::int32_t width) {
  if (length <= static_cast<std::size_t>(width < 0 ? 0 : width)) {  // fits: the common case
    out.writeText(text, length);
    return;
  }
  const std::size_t n = cutLength(text, length, width);
  out.writeText(text, n);
  if (static_cast<std::int64_t>(n) < width) out.writeRun(' ', 1);
}

inline void writeFiller(TextWriter& out, Filler filler, std::int64_t count) {
  if (!filler.fullWidth) {
    out.writeRun(filler.byte, count);
    return;
  }
  if (count <= 0) return;  // a negative width writes nothing, not even its odd byte
  out.writePairs(kFullWidthSpace[0], kFullWidthSpace[1], count / 2);
  if (count % 2 == 1) out.writeRun(filler.byte, 1);
}

// text[0..length) as the type has made it, cut to the width and padded on the side its
// alignment leaves.
template <std::size_t kRow>
inline void writeAligned(TextWriter& out, std::int32_t width, const unsigned char* text, std::size_t length) {
  constexpr const ItemType& kType = kItemTypes[kRow];
  const std::int64_t pad = padCount(width, length);
  if constexpr (kType.alignment == Alignment::Right) writeFiller(out, kType.pad, pad);
  writeCut(out, text, length, width);
  if constexpr (kType.alignment == Alignment::Left) writeFiller(out, kType.pad, pad);
}

// Compiled once for each type, its row's rules as constants: a field costs one table jump on
// its type, as a switch on the letter would, and its pads are constant stores.
// The field is terminated after its text; textSize is its length up to the first NUL.
template <std::size_t kRow>
void writeTyped(const ItemDef& item, int index, bool upperCase, unsigned char* field, std::size_t textSize,
                ConversionSink& sink) {
  constexpr const ItemType& kType = kItemTypes[kRow];
  if constexpr (kType.conversion == WidthConversion::None) {
    if (upperCase) upperCaseBytes(field);
    writeAligned<kRow>(sink.output, item.width, field, textSize);
  } else if constexpr (kType.conversion == WidthConversion::ToHalfWidth) {
    unsigned char converted[kFieldBufferSize];
    const std::size_t length = toHalfWidthKatakana(field, textSize, converted);
    for (std::size_t n = scrubFullWidth(converted); n > 0; --n) sink.notices.notice(sink.lineNumber, index + 1);
    if (upperCase) upperCaseBytes(converted);
    writeAligned<kRow>(sink.output, item.width, converted, length);  // no double-byte character is left
  } else {
    unsigned char converted[2 * kMaxFieldLength + 1];
    const std::size_t length = toFullWidth(field, textSize, converted);
    writeAligned<kRow>(sink.output, item.width, converted, length);
  }
}

}  // namespace

std::size_t cutLength(const unsigned char* text, std::size_t length, std::int32_t width) {
  if (width <= 0) return 0;
  const auto cut = static_cast<std::size_t>(width);
  if (length <= cut) return length;
  // Only a lead-range byte at the cut can be a split character; then walk from the start,
  // since such a byte may just as well be a trail byte.
  if (!isLeadByte(text[cut - 1])) return cut;
  std::size_t i = 0;
  while (i < cut - 1) i += isLeadByte(text[i]) ? 2 : 1;
  return i == cut - 1 ? cut - 1 : cut;
}

// One case for each row of kItemTypes, by its position.
static_assert(kItemTypes.size() == 5, "writeItem and writeBlankItem have a case for every type");

bool writeItem(const ItemDef& item, int index, bool upperCase, unsigned char* field, std::size_t length,
               bool mayHoldNul, ConversionSink& sink) {
  const std::uint8_t row = kItemTypeOfByte[item.type];
  if (row == 0) return false;
  field[length] = 0;
  const std::size_t textSize = mayHoldNul ? textLength(field, length) : length;
  switch (row) {
    case 1: writeTyped<0>(item, index, upperCase, field, textSize, sink); return true;
    case 2: writeTyped<1>(item, index, upperCase, field, textSize, sink); return true;
    case 3: writeTyped<2>(item, index, upperCase, field, textSize, sink); return true;
    case 4: writeTyped<3>(item, index, upperCase, field, textSize, sink); return true;
    case 5: writeTyped<4>(item, index, upperCase, field, textSize, sink); return true;
    default: return false;
  }
}

bool writeBlankItem(const ItemDef& item, TextWriter& out) {
  switch (kItemTypeOfByte[item.type]) {
    case 1: writeFiller(out, kItemTypes[0].blank, item.width); return true;
    case 2: writeFiller(out, kItemTypes[1].blank, item.width); return true;
    case 3: writeFiller(out, kItemTypes[2].blank, item.width); return true;
    case 4: writeFiller(out, kItemTypes[3].blank, item.width); return true;
    case 5: writeFiller(out, kItemTypes[4].blank, item.width); return true;
    default: return false;
  }
}

// Trail bytes (0x40-0x7E, 0x80-0xFC) include 'a'-'z': upper-casing must step over whole
// characters, or ツ (83 63) would turn into イ (83 43).
void upperCaseBytes(unsigned char* text) {
  for (unsigned char* p = text; *p != 0;) {
    if (isLeadByte(*p)) {
      p += p[1] == 0 ? 1 : 2;
    } else {
      if (*p >= 'a' && *p <= 'z') *p = static_cast<unsigned char>(*p - 'a' + 'A');
      ++p;
    }
  }
}

std::size_t scrubFullWidth(unsigned char* text) {
  std::size_t replaced = 0;
  for (unsigned char* p = text; *p != 0;) {
    if (!isLeadByte(*p)) {
      ++p;
      continue;
    }
    const bool lone = p[1] == 0;  // a lead byte with no trail byte becomes one space
    p[0] = ' ';
    if (!lone) p[1] = ' ';
    p += lone ? 1 : 2;
    ++replaced;
  }
  return replaced;
}

}  // namespace tavrenso
