// A message as one line of UTF-16, the text a Windows console takes: the message's own text
// from its UTF-8 form, the file names inside it from the code page they came in. Pure, so
// that the line is tested wherever the tests run.

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "textio/text_stream.h"

namespace tavrenso {

// Turns the bytes of a name, as the program received them, into UTF-16.
using NameDecoder = std::u16string (*)(std::string_view bytes);

// The format filled from args as writeFormatted fills it, every LF (in a name too) as CR LF.
std::u16string consoleLine(const char* utf8Format, std::initializer_list<FormatArg> args, NameDecoder decodeName);

// UTF-8 to UTF-16 and back. Ill-formed input (a stray or missing continuation byte, an
// overlong form, a surrogate, a lone surrogate in UTF-16) becomes U+FFFD, one for each
// maximal ill-formed part, so that nothing is dropped unseen.
void appendUtf8AsUtf16(std::u16string& out, std::string_view utf8);
std::string utf16AsUtf8(std::u16string_view text);

}  // namespace tavrenso
