// The pieces of the findings' descriptions and JSON keys.

#include "check/finding_text.h"

#include "codepage/cp932.h"
#include "textio/console_line.h"
#include "textio/text_stream.h"

namespace tavrenso::check {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The high half comes first, so byte 10 gives "0a". The argument must be unsigned: a negative char
// would index before the digits.
std::string hexByte(unsigned char b) { return {kHexDigits[b >> 4], kHexDigits[b & 15]}; }

std::string decoded(const std::string& cp932) {
  return cp932ToUtf8(reinterpret_cast<const unsigned char*>(cp932.data()), cp932.size());
}

}  // namespace

std::string number(std::int64_t n) { return std::to_string(n); }
std::string number(std::uint64_t n) { return std::to_string(n); }

// Only 1 takes the singular; 0 takes the plural form, as does a negative number.
std::string counted(std::int64_t n, const Noun& noun, bool ja) { return fill(n == 1 ? noun.one : noun.many, ja, {number(n)}); }
std::string counted(std::uint64_t n, const Noun& noun, bool ja) { return counted(static_cast<std::int64_t>(n), noun, ja); }

std::string hexBytes(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    if (!out.empty()) out += ' ';
    out += hexByte(static_cast<unsigned char>(byte));
  }
  return out;
}

std::string characterText(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

std::string codePointText(char32_t c) {
  static constexpr char kUpperHex[] = "0123456789ABCDEF";
  std::string digits;
  // Digits are put in front from the lowest up, until the value is used up and there are at least
  // four. U+0041 gets two leading zeros, while a character past U+FFFF gets five or six digits.
  for (auto value = static_cast<std::uint32_t>(c); value != 0 || digits.size() < 4; value >>= 4) {
    digits.insert(digits.begin(), kUpperHex[value & 15]);
  }
  return "U+" + digits;
}

std::string readable(const std::string& cp932) {
  std::string out;
  const auto* text = reinterpret_cast<const unsigned char*>(cp932.data());
  for (std::size_t i = 0; i < cp932.size();) {
    const unsigned char b = text[i];
    // Control bytes are written as escapes, so a finding stays on one line and cannot disturb a
    // terminal. Everything else is decoded, and i moves on by the number of bytes the decoder says
    // it used.
    if (b < 0x20 || b == 0x7F) {
      if (b == '\t') {
        out += "\\t";
      } else if (b == '\n') {
        out += "\\n";
      } else {
        out += "\\x" + hexByte(b);
      }
      ++i;
      continue;
    }
    char32_t c = 0;
    i += decodeCp932(text + i, cp932.size() - i, c);
    appendUtf8(out, c);
  }
  return out;
}

std::string letter(const ItemDef& def) {
  // Visible ASCII is shown as it is; any other type byte goes through readable(), so a tab appears
  // as \t.
  if (def.type >= 0x21 && def.type <= 0x7E) return std::string(1, static_cast<char>(def.type));
  return readable(std::string(1, static_cast<char>(def.type)));
}

std::string nameText(const char* name) {
  std::string bytes(name);
  bool nonAscii = false;
  // UTF-8 is tried first and returned unchanged, plain ASCII included. Only a name that is not
  // valid UTF-8 is read as CP932.
  if (isUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nonAscii)) return bytes;
  return readable(bytes);
}

std::string tavrensoMessage(const Finding& finding) {
  if (finding.message == nullptr) return {};
  std::string text;
  TextWriter writer;
  // The message goes through tavrenso's own writeFinding into memory, so the wording is the same
  // as the program's. The writer is closed before text is used, and the line end is then removed
  // so the message can stand inside other text.
  writer.openMemory(&text, 0);
  writer.setMessageForm(MessageForm::Utf8);
  writeFinding(writer, finding);
  writer.close();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00" + hexByte(c);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Each key is added with a comma before it, so the text put in front of object_ must already hold
// a first key. Keys are not escaped. The check:: prefix is needed because the member number hides
// the free function.
void JsonKeys::number(const char* key, std::int64_t n) { object_ += ",\"" + std::string(key) + "\":" + check::number(n); }

void JsonKeys::string(const char* key, const std::string& utf8) {
  object_ += ",\"" + std::string(key) + "\":" + jsonString(utf8);
}

void JsonKeys::strings(const char* key, const std::vector<std::string>& utf8) {
  object_ += ",\"" + std::string(key) + "\":[";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i > 0) object_ += ',';
    object_ += jsonString(utf8[i]);
  }
  object_ += "]";
}

void JsonKeys::numbers(const char* key, const std::vector<std::int64_t>& values) {
  object_ += ",\"" + std::string(key) + "\":[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) object_ += ',';
    object_ += check::number(values[i]);
  }
  object_ += "]";
}

// Writes two keys: the decoded text for reading, and key-hex with the exact bytes, which decoding
// may not preserve.
void JsonKeys::data(const char* key, const std::string& cp932) {
  string(key, decoded(cp932));
  string((std::string(key) + "-hex").c_str(), hexBytes(cp932));
}

// Both arrays have one entry for each piece in the same order, so entry i of key-hex gives the
// bytes of entry i of key.
void JsonKeys::dataList(const char* key, const std::vector<std::string>& cp932) {
  std::vector<std::string> texts, hexes;
  for (const std::string& piece : cp932) {
    texts.push_back(decoded(piece));
    hexes.push_back(hexBytes(piece));
  }
  strings(key, texts);
  strings((std::string(key) + "-hex").c_str(), hexes);
}

}  // namespace tavrenso::check
