// The pieces a finding's description and JSON keys are made of: numbers and counted nouns,
// the data's bytes for a person to read, tavrenso's own message, and JSON values.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/report_texts.h"
#include "setup/settings.h"
#include "textio/finding.h"

namespace tavrenso::check {

std::string number(std::int64_t n);
std::string number(std::uint64_t n);

// A counted thing: its text for one and for any other count. In Japanese both are the number
// alone, whose texts carry the counter word.
struct Noun {
  const Text& one;
  const Text& many;
};

namespace noun {
inline constexpr Noun kItems{txt::kOneItem, txt::kItems};
inline constexpr Noun kRecords{txt::kOneRecord, txt::kRecords};
inline constexpr Noun kBytes{txt::kOneByte, txt::kBytes};
inline constexpr Noun kLines{txt::kOneLine, txt::kLines};
}  // namespace noun

std::string counted(std::int64_t n, const Noun& noun, bool ja);
std::string counted(std::uint64_t n, const Noun& noun, bool ja);

// Bytes as "82 a0 82".
std::string hexBytes(const std::string& bytes);

// A character of UTF-8 input: as text, and its code point as "U+1F600".
std::string characterText(char32_t c);
std::string codePointText(char32_t c);

// Bytes of the data for a person to read: decoded from code page 932 (U+FFFD where a byte
// is no character), control bytes as \t, \n or \xNN.
std::string readable(const std::string& cp932);

// An item's type letter for a person to read.
std::string letter(const ItemDef& def);

// A file name for a person to read: as it stands when it is UTF-8 (as names are on POSIX),
// else decoded from code page 932 (a Japanese Windows hands names over in it).
std::string nameText(const char* name);

// The message tavrenso would print for a finding, in UTF-8, without its line end.
std::string tavrensoMessage(const Finding& finding);

// A JSON string of UTF-8 text.
std::string jsonString(const std::string& utf8);

// The keys of one JSON object, each appended as ,"key":value.
class JsonKeys {
 public:
  explicit JsonKeys(std::string& object) : object_(object) {}
  void number(const char* key, std::int64_t n);
  void string(const char* key, const std::string& utf8);
  void strings(const char* key, const std::vector<std::string>& utf8);
  void numbers(const char* key, const std::vector<std::int64_t>& values);
  // Bytes of the data twice: decoded (each byte that is no character as U+FFFD) under key,
  // as hex under key-hex.
  void data(const char* key, const std::string& cp932);
  void dataIfAny(const char* key, const std::string& cp932) {
    if (!cp932.empty()) data(key, cp932);
  }
  // Each piece of the data twice, as arrays: decoded under key, as hex under key-hex.
  void dataList(const char* key, const std::vector<std::string>& cp932);

 private:
  std::string& object_;
};

}  // namespace tavrenso::check
