// What a run met, as a value, and how its message is written.

#include "textio/finding.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "codepage/cp932.h"

namespace tavrenso {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";

// "U+" and four hex digits at least, as code points are written.
void writeCodePoint(char* to, std::int64_t number) {
  const auto value = static_cast<std::uint32_t>(number);
  int digits = 4;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  *to++ = 'U';
  *to++ = '+';
  for (int d = digits - 1; d >= 0; --d) *to++ = kHexDigits[(value >> (4 * d)) & 0xF];
  *to = 0;
}

// The bytes of bytesAsNumber, in hex, a space between each two.
void writeBytes(char* to, std::int64_t number) {
  const auto count = static_cast<int>(std::min<std::int64_t>(number >> 32, 4));
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned>((number >> (24 - 8 * i)) & 0xFF);
    if (i > 0) *to++ = ' ';
    *to++ = kHexDigits[byte >> 4];
    *to++ = kHexDigits[byte & 0xF];
  }
  *to = 0;
}
}  // namespace

void writeMessageFields(TextWriter& out, const Message& message, std::int64_t line, std::int64_t item,
                        std::int64_t number, const char* name, const char* text, const char* given) {
  char numberText[16];  // U+10FFFF, or four bytes with their spaces
  // A text and a given value are bytes of the input or the definition, in code page 932; a
  // message in UTF-8 shows them in UTF-8 too (file names are the system's and stay as they are).
  const bool inUtf8 = out.messageForm() == MessageForm::Utf8;
  std::string texts[2];
  const auto shown = [&](const char* cp932, std::string& kept) -> const char* {
    if (cp932 == nullptr) return "";
    if (!inUtf8) return cp932;
    kept = cp932ToUtf8(reinterpret_cast<const unsigned char*>(cp932), std::strlen(cp932));
    return kept.c_str();
  };
  FormatArg args[4] = {0, 0, 0, 0};
  int count = 0;
  for (const char* field = message.fields; *field != 0 && count < 4; ++field) {
    switch (*field) {
      case 'l': args[count++] = line; break;
      case 'i': args[count++] = item; break;
      case 'n': args[count++] = number; break;
      case 'c':
        writeCodePoint(numberText, number);
        args[count++] = static_cast<const char*>(numberText);
        break;
      case 'b':
        writeBytes(numberText, number);
        args[count++] = static_cast<const char*>(numberText);
        break;
      case 't': args[count++] = shown(text, texts[0]); break;
      case 'g': args[count++] = shown(given, texts[1]); break;
      default: args[count++] = name == nullptr ? "" : name; break;
    }
  }
  switch (count) {
    case 0: out.writeMessage(message); break;
    case 1: out.writeMessage(message, {args[0]}); break;
    case 2: out.writeMessage(message, {args[0], args[1]}); break;
    case 3: out.writeMessage(message, {args[0], args[1], args[2]}); break;
    default: out.writeMessage(message, {args[0], args[1], args[2], args[3]}); break;
  }
}

}  // namespace tavrenso
