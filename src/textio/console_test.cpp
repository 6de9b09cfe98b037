// The override of a stream's message form: the values it takes, and those it ignores.

#include "textio/console.h"

#include <gtest/gtest.h>

namespace tavrenso {
namespace {

struct OverrideCase {
  const char* value;
  std::optional<MessageForm> form;
};
const OverrideCase kOverrideCases[] = {
    {"sjis", MessageForm::ShiftJis},
    {"SJIS", MessageForm::ShiftJis},
    {"utf-8", MessageForm::Utf8},
    {"UTF-8", MessageForm::Utf8},
    {"utf8", MessageForm::Utf8},
    {"Utf8", MessageForm::Utf8},
    // anything else is ignored, near misses too
    {nullptr, std::nullopt},
    {"", std::nullopt},
    {"utf-16", std::nullopt},
    {"shift_jis", std::nullopt},
    {"utf-8 ", std::nullopt},
    {"sjis\xff", std::nullopt},
    {"console", std::nullopt},
};

TEST(MessageForm, OverrideTakesItsValuesInAnyCaseAndIgnoresTheRest) {
  for (const OverrideCase& c : kOverrideCases) {
    EXPECT_EQ(c.form, messageFormOverride(c.value)) << (c.value == nullptr ? "(unset)" : c.value);
  }
}

}  // namespace
}  // namespace tavrenso
