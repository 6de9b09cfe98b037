// A message as one line of UTF-16, and the UTF-8 conversions it is built from.

#include "textio/console_line.h"

#include "codepage/cp932.h"

namespace tavrenso {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The range the second byte of a sequence must fall in, by its lead byte: this is what
// rules out overlong forms, surrogates and code points past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return isContinuation(second);
}

void appendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

void appendWithLineEnds(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
}
}  // namespace

void appendUtf8AsUtf16(std::u16string& out, std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    const unsigned char lead = *p++;
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      continue;
    }
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || p == end || !secondByteFits(lead, *p)) {
      out += kReplacement;  // the lead byte alone; what follows is read afresh
      continue;
    }
    char32_t c = lead & (0x7F >> length);
    int taken = 1;
    for (; taken < length && p < end && (taken == 1 || isContinuation(*p)); ++taken) c = c << 6 | (*p++ & 0x3F);
    if (taken < length) {
      out += kReplacement;  // cut short: the bytes taken so far are one ill-formed part
      continue;
    }
    appendCodePoint(out, c);
  }
}

std::string utf16AsUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::u16string consoleLine(const char* utf8Format, std::initializer_list<FormatArg> args, NameDecoder decodeName) {
  std::u16string line;
  forEachFormatPiece(utf8Format, args, [&](const char* bytes, std::size_t size, PieceKind kind) {
    std::u16string piece;
    if (kind == PieceKind::Name) {
      piece = decodeName(std::string_view(bytes, size));
    } else {
      appendUtf8AsUtf16(piece, std::string_view(bytes, size));
    }
    appendWithLineEnds(line, piece);
  });
  return line;
}

}  // namespace tavrenso
