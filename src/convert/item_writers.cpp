// Item writers: turn one field into one fixed-width item of the output record.

#include "convert/item_writers.h"

#include <cstring>

#include "convert/width_tables.h"

namespace tavrenso {

namespace {

constexpr unsigned char kFullWidthSpace[2] = {0x81, 0x40};  // 　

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

void writeFullWidthPad(TextWriter& out, std::int64_t count) {
  if (count <= 0) return;  // a negative width writes nothing, not even its odd space
  out.writePairs(kFullWidthSpace[0], kFullWidthSpace[1], count / 2);
  if (count % 2 == 1) out.writeRun(' ', 1);  // an odd width ends in one single-byte space
}

// The field is terminated after its text; textSize is its length up to the first NUL.

inline void writeLeftAligned(TextWriter& out, const ItemDef& item, bool upperCase, unsigned char* field,
                             std::size_t textSize) {
  if (upperCase) upperCaseBytes(field);
  writeCut(out, field, textSize, item.width);
  out.writeRun(' ', padCount(item.width, textSize));
}

inline void writeRightAligned(TextWriter& out, const ItemDef& item, bool upperCase, unsigned char* field,
                              std::size_t textSize) {
  out.writeRun(item.type == '9' ? '0' : ' ', padCount(item.width, textSize));
  if (upperCase) upperCaseBytes(field);
  writeCut(out, field, textSize, item.width);
}

void writeHalfWidth(const ItemDef& item, int index, bool upperCase, const unsigned char* field, std::size_t textSize,
                    ConversionSink& sink) {
  unsigned char converted[kFieldBufferSize];
  const std::size_t length = toHalfWidthKatakana(field, textSize, converted);
  for (std::size_t n = scrubFullWidth(converted); n > 0; --n) sink.notices.notice(sink.lineNumber, index + 1);
  if (upperCase) upperCaseBytes(converted);
  writeCut(sink.output, converted, length, item.width);  // no double-byte character is left
  sink.output.writeRun(' ', padCount(item.width, length));
}

void writeFullWidth(TextWriter& out, const ItemDef& item, const unsigned char* field, std::size_t textSize) {
  unsigned char converted[2 * kMaxFieldLength + 1];
  const std::size_t length = toFullWidth(field, textSize, converted);
  writeCut(out, converted, length, item.width);
  writeFullWidthPad(out, padCount(item.width, length));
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

bool writeItem(const ItemDef& item, int index, bool upperCase, unsigned char* field, std::size_t length,
               bool mayHoldNul, ConversionSink& sink) {
  field[length] = 0;
  const std::size_t textSize = mayHoldNul ? textLength(field, length) : length;
  switch (item.type) {
    case 'M': writeLeftAligned(sink.output, item, upperCase, field, textSize); return true;
    case 'X': writeHalfWidth(item, index, upperCase, field, textSize, sink); return true;
    case 'N': writeFullWidth(sink.output, item, field, textSize); return true;
    case '9':
    case 'Z': writeRightAligned(sink.output, item, upperCase, field, textSize); return true;
    default: return false;
  }
}

bool writeBlankItem(const ItemDef& item, TextWriter& out) {
  switch (item.type) {
    case '9':
    case 'M':
    case 'X':
    case 'Z': out.writeRun(' ', item.width); return true;  // a blank 9 is spaces too
    case 'N': writeFullWidthPad(out, item.width); return true;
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
