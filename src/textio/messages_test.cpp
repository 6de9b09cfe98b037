// Every message against src/textio/messages.txt, the list it is generated from: its bytes must be
// the list's text as glibc's iconv converts it to CP932 (a converter independent of the generator's
// Python codec), its UTF-8 form the text itself, its fields the list's; and the list and the table
// must name the same messages.

#include "textio/messages.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "textio/test_support.h"

namespace tavrenso {
namespace {

// Every message by its name in the list; a message added to the list is added here too.
const std::map<std::string, const Message*> kTable = {
    {"kUsage", &msg::kUsage},
    {"kDefinitionNotFound", &msg::kDefinitionNotFound},
    {"kInputNotFound", &msg::kInputNotFound},
    {"kOutputNotFound", &msg::kOutputNotFound},
    {"kDefinitionMissing", &msg::kDefinitionMissing},
    {"kInputMissing", &msg::kInputMissing},
    {"kOutputMissing", &msg::kOutputMissing},
    {"kOutputIsInput", &msg::kOutputIsInput},
    {"kOutputIsDefinition", &msg::kOutputIsDefinition},
    {"kDefinitionReadFailed", &msg::kDefinitionReadFailed},
    {"kTooManyItems", &msg::kTooManyItems},
    {"kBadItemType", &msg::kBadItemType},
    {"kItemBeforeLayout", &msg::kItemBeforeLayout},
    {"kLayoutWithoutItems", &msg::kLayoutWithoutItems},
    {"kLayoutNameTwice", &msg::kLayoutNameTwice},
    {"kComputedSyntax", &msg::kComputedSyntax},
    {"kComputedUnknownLayout", &msg::kComputedUnknownLayout},
    {"kComputedOwnLayout", &msg::kComputedOwnLayout},
    {"kComputedNotNumber", &msg::kComputedNotNumber},
    {"kSummedItemOutOfRange", &msg::kSummedItemOutOfRange},
    {"kSummedNotNumber", &msg::kSummedNotNumber},
    {"kPressAnyKey", &msg::kPressAnyKey},
    {"kFieldTooLongAtEnd", &msg::kFieldTooLongAtEnd},
    {"kFieldTooLong", &msg::kFieldTooLong},
    {"kTooManyFields", &msg::kTooManyFields},
    {"kFullWidthNotice", &msg::kFullWidthNotice},
    {"kItemTypeInvalid", &msg::kItemTypeInvalid},
    {"kBlankItemTypeInvalid", &msg::kBlankItemTypeInvalid},
    {"kOutputWriteFailed", &msg::kOutputWriteFailed},
    {"kInputReadFailed", &msg::kInputReadFailed},
    {"kNoCodeForCharacter", &msg::kNoCodeForCharacter},
    {"kInvalidUtf8", &msg::kInvalidUtf8},
    {"kNoLayoutForLine", &msg::kNoLayoutForLine},
    {"kComputedMismatch", &msg::kComputedMismatch},
    {"kComputedTooWide", &msg::kComputedTooWide},
    {"kSummedNotDigits", &msg::kSummedNotDigits},
    {"kBackUsage", &msg::kBackUsage},
    {"kBackVersion", &msg::kBackVersion},
    {"kRecordTooLong", &msg::kRecordTooLong},
    {"kEmptyRecordWithoutEnd", &msg::kEmptyRecordWithoutEnd},
    {"kLayoutsAlike", &msg::kLayoutsAlike},
    {"kNoLayoutForRecord", &msg::kNoLayoutForRecord},
    {"kFallbackFieldNamesLayout", &msg::kFallbackFieldNamesLayout},
    {"kRecordEndNotCrLf", &msg::kRecordEndNotCrLf},
    {"kRecordEndNotLf", &msg::kRecordEndNotLf},
    {"kRecordCutShort", &msg::kRecordCutShort},
    {"kDelimiterInItem", &msg::kDelimiterInItem},
    {"kLineBreakInItem", &msg::kLineBreakInItem},
    {"kItemTooLong", &msg::kItemTooLong},
    {"kNoUnicodeForByte", &msg::kNoUnicodeForByte},
    {"kBlankNumberNotice", &msg::kBlankNumberNotice},
};

TEST(Messages, AreTheirListedTextsInCodePage932AndUtf8) {
  const std::vector<ListedText> list = readTextList("messages");
  ASSERT_FALSE(list.empty());
  for (const ListedText& listed : list) {
    SCOPED_TRACE(listed.name);
    const auto found = kTable.find(listed.name);
    if (found == kTable.end()) continue;  // reported by the test below
    const Message& message = *found->second;
    ASSERT_EQ(1U, listed.texts.count(""));
    const std::string& text = listed.texts.at("");
    EXPECT_EQ(hex(toCodePage932(text)), hex(message.sjis));
    EXPECT_EQ(text, message.utf8);
    EXPECT_EQ(listed.fields, message.fields);
  }
}

TEST(Messages, ListAndTableNameTheSameMessages) {
  std::set<std::string> listed;
  for (const ListedText& m : readTextList("messages")) {
    EXPECT_TRUE(listed.insert(m.name).second) << m.name << " is in the list twice";
    EXPECT_TRUE(kTable.count(m.name)) << m.name << " is in the list but not in kTable";
  }
  for (const auto& [name, message] : kTable) {
    EXPECT_TRUE(listed.count(name)) << name << " is in kTable but not in the list";
  }
}

}  // namespace
}  // namespace tavrenso
