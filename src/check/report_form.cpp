// The parts of choosing the report's form that read the environment.

#include "check/report_form.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace tavrenso::check {

namespace {

std::string lowered(const char* text) {
  std::string out;
  for (; *text != 0; ++text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
  return out;
}

// The first of the variables that is set and not empty.
const char* firstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return value;
  }
  return nullptr;
}

}  // namespace

std::optional<bool> utf8Requested() {
  const char* value = std::getenv("TAVRENSO_MESSAGES");
  if (value == nullptr) return std::nullopt;
  const std::string form = lowered(value);
  if (form == "utf-8" || form == "utf8") return true;
  if (form == "shift-jis" || form == "shift_jis" || form == "sjis" || form == "cp932") return false;
  return std::nullopt;
}

std::optional<bool> japaneseLocale() {
  const char* value = firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  if (value == nullptr) return std::nullopt;
  return lowered(value).starts_with("ja");
}

bool utf8Locale() {
  const char* value = firstSet({"LC_ALL", "LC_CTYPE", "LANG"});
  if (value == nullptr) return false;
  const std::string locale = lowered(value);
  return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

}  // namespace tavrenso::check
