// Every message against src/textio/messages.txt, the list it is generated from: its bytes must be
// the list's text as glibc's iconv converts it to CP932 (a converter independent of the generator's
// Python codec), its UTF-8 form the text itself, its fields the list's; and the list and the table
// must name the same messages.

#include "textio/messages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "textio/test_support.h"

namespace tavrenso {
namespace {

std::string toCodePage932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no CP932";
    return {};
  }
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(static_cast<std::size_t>(-1), iconv(cd, &in, &inLeft, &dst, &outLeft)) << "not in CP932: " << utf8;
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

struct ListedMessage {
  std::string name, fields, text;
};

// "| " and the line, "\t" a TAB and "\\" a backslash; the generator's reader refuses anything else,
// so a line this reads differently fails here too.
std::string textOfLine(const std::string& line) {
  std::string text;
  for (std::size_t i = 2; i < line.size(); ++i) {
    if (line[i] != '\\') {
      text += line[i];
    } else if (i + 1 < line.size() && (line[i + 1] == 't' || line[i + 1] == '\\')) {
      text += line[++i] == 't' ? '\t' : '\\';
    } else {
      ADD_FAILURE() << "unknown escape in: " << line;
    }
  }
  return text;
}

// Entries are "kName (fields): meaning" and their "|" lines; "#" lines and empty lines are
// comments.
std::vector<ListedMessage> readList() {
  const std::string path = TAVRENSO_SOURCE_DIR "/src/textio/messages.txt";
  std::ifstream file(path);
  EXPECT_TRUE(file.is_open()) << path;
  std::vector<ListedMessage> list;
  bool inEntry = false;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') {
      inEntry = false;
    } else if (line[0] == '|') {
      EXPECT_TRUE(inEntry) << "a text line outside an entry: " << line;
      if (inEntry) list.back().text += textOfLine(line) + '\n';
    } else {
      const std::size_t open = line.find(" (");
      const std::size_t close = line.find("): ");
      EXPECT_TRUE(open != std::string::npos && close != std::string::npos && open < close) << line;
      if (open == std::string::npos || close == std::string::npos || open > close) continue;
      list.push_back({line.substr(0, open), line.substr(open + 2, close - open - 2), ""});
      inEntry = true;
    }
  }
  return list;
}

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
    {"kPressAnyKey", &msg::kPressAnyKey},
    {"kFieldTooLongAtEnd", &msg::kFieldTooLongAtEnd},
    {"kFieldTooLong", &msg::kFieldTooLong},
    {"kTooManyFields", &msg::kTooManyFields},
    {"kFullWidthNotice", &msg::kFullWidthNotice},
    {"kItemTypeInvalid", &msg::kItemTypeInvalid},
    {"kBlankItemTypeInvalid", &msg::kBlankItemTypeInvalid},
    {"kOutputWriteFailed", &msg::kOutputWriteFailed},
    {"kInputReadFailed", &msg::kInputReadFailed},
    {"kBackUsage", &msg::kBackUsage},
    {"kBackVersion", &msg::kBackVersion},
    {"kRecordTooLong", &msg::kRecordTooLong},
    {"kRecordEndNotCrLf", &msg::kRecordEndNotCrLf},
    {"kRecordEndNotLf", &msg::kRecordEndNotLf},
    {"kRecordCutShort", &msg::kRecordCutShort},
    {"kDelimiterInItem", &msg::kDelimiterInItem},
    {"kLineBreakInItem", &msg::kLineBreakInItem},
    {"kBlankNumberNotice", &msg::kBlankNumberNotice},
};

TEST(Messages, AreTheirListedTextsInCodePage932AndUtf8) {
  const std::vector<ListedMessage> list = readList();
  ASSERT_FALSE(list.empty());
  for (const ListedMessage& listed : list) {
    SCOPED_TRACE(listed.name);
    const auto found = kTable.find(listed.name);
    if (found == kTable.end()) continue;  // reported by the test below
    const Message& message = *found->second;
    EXPECT_EQ(hex(toCodePage932(listed.text)), hex(message.sjis));
    EXPECT_EQ(listed.text, message.utf8);
    EXPECT_EQ(listed.fields, message.fields);
  }
}

TEST(Messages, ListAndTableNameTheSameMessages) {
  std::set<std::string> listed;
  for (const ListedMessage& m : readList()) {
    EXPECT_TRUE(listed.insert(m.name).second) << m.name << " is in the list twice";
    EXPECT_TRUE(kTable.count(m.name)) << m.name << " is in the list but not in kTable";
  }
  for (const auto& [name, message] : kTable) {
    EXPECT_TRUE(listed.count(name)) << name << " is in kTable but not in the list";
  }
}

}  // namespace
}  // namespace tavrenso
