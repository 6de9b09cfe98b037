// The check's texts against src/textio/messages.txt, the list they are generated from: each the
// list's text in English and Japanese, and each in the form a Shift-JIS report holds it (the
// tool's own UTF-8 to CP932 table) as glibc's iconv converts it; and the list and the generated
// header name the same texts.

#include "check/report_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "codepage/cp932.h"
#include "textio/test_support.h"

namespace tavrenso::check {
namespace {

// Every text by its name in the list; a text added to the list is added here too.
const std::map<std::string, const Text*> kTable = {
#define TEXT(name) {#name, &txt::name}
    TEXT(kUsage), TEXT(kVersion), TEXT(kUnknownOption), TEXT(kNeedsNumber), TEXT(kNoDefinition),
    TEXT(kDefinitionNotOpened), TEXT(kInputNotOpened), TEXT(kDefinitionUnreadable), TEXT(kInputUnreadable),
    TEXT(kLayoutHead), TEXT(kLayoutColumns), TEXT(kDefinitionHead), TEXT(kInputHead), TEXT(kNone),
    TEXT(kNoInput), TEXT(kInputNotChecked), TEXT(kRecordsHead), TEXT(kRecord), TEXT(kNoRecords),
    TEXT(kShownItem), TEXT(kShownItemTooWide), TEXT(kAtDefinitionLine), TEXT(kAtLineItem), TEXT(kAtLine),
    TEXT(kAtInput), TEXT(kOneItem), TEXT(kItems), TEXT(kOneRecord), TEXT(kRecords), TEXT(kOneByte),
    TEXT(kBytes), TEXT(kOneLine), TEXT(kLines), TEXT(kWidthZero), TEXT(kBlankBeforeComma), TEXT(kNoComma),
    TEXT(kNoDigits), TEXT(kWrittenZero), TEXT(kWidthNegative), TEXT(kWidthOdd), TEXT(kWidthTrailing),
    TEXT(kWidthWraps), TEXT(kManyDigits), TEXT(kTooManyItems), TEXT(kBadType), TEXT(kEmptyItemLine),
    TEXT(kDefinitionStops), TEXT(kNoItems), TEXT(kCut), TEXT(kCutConverted), TEXT(kFullWidth), TEXT(kHalfWidth),
    TEXT(kCutSplit), TEXT(kNumberCut), TEXT(kScrub), TEXT(kNul), TEXT(kStopsHere), TEXT(kStopsHereToo),
    TEXT(kNoCp932Form), TEXT(kInvalidUtf8), TEXT(kNeighbour), TEXT(kReplaced), TEXT(kBomDropped),
    TEXT(kBom), TEXT(kNotCharacter), TEXT(kNoTrail), TEXT(kUnassigned), TEXT(kMoreInField), TEXT(kUtf8),
    TEXT(kUtf8Bom), TEXT(kUtf8AllFit), TEXT(kUtf8NoForm), TEXT(kUtf8Replaced), TEXT(kCharacterAtLine), TEXT(kOpenQuote), TEXT(kQuoteNotDoubled), TEXT(kQuoteOpensMidField), TEXT(kMoreQuotes),
    TEXT(kCtrlZ), TEXT(kEmptyLine),
    TEXT(kNotDigits), TEXT(kNotSignedDigits), TEXT(kNoLineFeed), TEXT(kHintTab), TEXT(kHintQuote),
    TEXT(kHintHeader), TEXT(kSummaryHead), TEXT(kSummaryColumns), TEXT(kCounts), TEXT(kCountsNone),
    TEXT(kCount), TEXT(kCountListed), TEXT(kShortLines), TEXT(kWrites), TEXT(kWritesThenStops),
    TEXT(kWritesThenFails), TEXT(kVerdictClean), TEXT(kVerdictChanges), TEXT(kVerdictStops), TEXT(kVerdictFails),
    TEXT(kVerdictDefinitionStops), TEXT(kVerdictDefinitionClean), TEXT(kVerdictDefinitionChanges),
    TEXT(kLabelWidthZero), TEXT(kLabelWidthNegative), TEXT(kLabelWidthOdd), TEXT(kLabelWidthNotAsWritten),
    TEXT(kLabelTooManyItems), TEXT(kLabelBadType), TEXT(kLabelDefinitionStops), TEXT(kLabelNoItems),
    TEXT(kLabelCut), TEXT(kLabelCutSplit), TEXT(kLabelNumberCut), TEXT(kLabelScrub), TEXT(kLabelNul),
    TEXT(kLabelError), TEXT(kLabelNoCp932Form), TEXT(kLabelInvalidUtf8), TEXT(kLabelNeighbour), TEXT(kLabelReplaced), TEXT(kLabelBomDropped),
    TEXT(kLabelShortLine), TEXT(kLabelNoLineFeed), TEXT(kLabelBom), TEXT(kLabelNotShiftJis),
    TEXT(kLabelUtf8), TEXT(kLabelOpenQuote), TEXT(kLabelStrayQuote), TEXT(kLabelCtrlZ), TEXT(kLabelEmptyLine), TEXT(kLabelNotANumber),
    TEXT(kLabelHintTab), TEXT(kLabelHintQuote), TEXT(kLabelHintHeader),
    // several layouts
    TEXT(kNamedLayoutHead), TEXT(kNoLineEnd), TEXT(kRecordInLayout), TEXT(kAtLineLayoutItem),
    TEXT(kItemBeforeLayout), TEXT(kLayoutTwice), TEXT(kLayoutWithoutItems), TEXT(kUnknownLayout),
    TEXT(kSumItemMissing), TEXT(kSumItemNotNumber), TEXT(kComputedNotNumber), TEXT(kComputedOwnLayout),
    TEXT(kComputedSyntax), TEXT(kNoLayout),
    TEXT(kComputedMismatch), TEXT(kSummaryLayout), TEXT(kSummaryNoLayout), TEXT(kSummaryComputed),
    TEXT(kLabelItemBeforeLayout), TEXT(kLabelLayoutTwice), TEXT(kLabelLayoutWithoutItems),
    TEXT(kLabelUnknownLayout), TEXT(kLabelBadSumItem), TEXT(kLabelBadComputed), TEXT(kLabelNoLayout),
    TEXT(kLabelComputedMismatch),
#undef TEXT
};

// The loop follows the list, not kTable, so a table entry that the list lacks is never visited
// here. ListAndTableNameTheSameTexts covers that side, and the two tests together tie every entry
// of kTable to a listed text.
TEST(ReportTexts, AreTheirListedTextsInBothLanguages) {
  const std::vector<ListedText> list = readTextList("check");
  // With an empty list the loop below would run no check and the test would pass, so this stops it
  // first.
  ASSERT_FALSE(list.empty());
  // The checks inside are EXPECT, not ASSERT, so one run reports every text that differs; the
  // trace adds the text's name to each failure.
  for (const ListedText& listed : list) {
    SCOPED_TRACE(listed.name);
    const auto found = kTable.find(listed.name);
    if (found == kTable.end()) continue;  // reported by the test below
    // A text listed for the language asked for wins; otherwise the entry's common text stands for
    // it. An entry with only the common text therefore requires en and ja to be the same string.
    const auto in = [&](const char* language) {
      return listed.texts.count(language) ? listed.texts.at(language) : listed.texts.at("");
    };
    EXPECT_EQ(in("en"), found->second->en);
    EXPECT_EQ(in("ja"), found->second->ja);
    // The strings converted are those compiled into the program, not the list's, so the bytes
    // compared are the ones a report would start from.
    for (const char* text : {found->second->en, found->second->ja}) {
      EXPECT_EQ(hex(toCodePage932(text)), hex(utf8ToCp932(text)));
    }
  }
}

// Equality of the two sets of names is checked in both directions, one loop for each. A name in
// kTable that the header does not declare needs no check, as TEXT takes its address and would not
// compile.
TEST(ReportTexts, ListAndTableNameTheSameTexts) {
  // Filled by the first loop and read by the second, so the loops have to stay in this order.
  std::set<std::string> listed;
  for (const ListedText& t : readTextList("check")) {
    // insert gives false in second when the name is already in the set, which is how a repeated
    // name shows. kTable holds one entry per name and could not reveal it.
    EXPECT_TRUE(listed.insert(t.name).second) << t.name << " is in the list twice";
    // This is the failure that the test above leaves out when it skips a name it cannot find.
    EXPECT_TRUE(kTable.count(t.name)) << t.name << " is in the list but not in kTable";
  }
  for (const auto& [name, text] : kTable) {
    // Catches a text taken out of the list while kTable still names it.
    EXPECT_TRUE(listed.count(name)) << name << " is in kTable but not in the list";
  }
}

}  // namespace
}  // namespace tavrenso::check
