// The layouts of a definition as tavrenso-back tells them: each named layout by its first item
// as tavrenso writes it from the name, [*] for the rest, and the definitions whose layouts a
// record's first bytes cannot tell apart.

#include "back/record_layouts.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

Settings layoutsOf(const std::string& definition, bool upperCase = false) {
  Settings settings;
  settings.upperCase = upperCase;
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 64);
  EXPECT_FALSE(loadDefinition(reader, settings.table, settings.layouts)) << definition;
  return settings;
}

struct AlikeCase {
  const char* name;
  std::string definition;
  bool upperCase;
  std::int64_t line;  // 0: the layouts are told apart
  std::string earlier = "", later = "";
};
const AlikeCase kAlikeCases[] = {
    {"one-byte codes", "[1]\n9,1\nM,3\n[2]\n9,1\n[8]\n9,1\n9,6 =count 2\n[9]\n9,1\n", false, 0},
    {"names alike after the cut to the first item", "[AB]\nM,1\n[AC]\nM,1\nM,2\n", false, 3, "AB", "AC"},
    {"one form the start of another", "[1]\nM,1\nM,4\n[12]\nM,2\nM,3\n", false, 4, "1", "12"},
    {"the later form the start of the earlier", "[12]\nM,2\n[1]\nM,1\n", false, 3, "12", "1"},
    {"a pad tells them apart", "[A]\nM,2\n[AB]\nM,2\n", false, 0},
    {"a 9's zeros make one form the start of another", "[0]\nM,1\n[1]\n9,2\n", false, 3, "0", "1"},
    {"-u makes two names one", "[a]\nM,1\n[A]\nM,1\n", true, 3, "a", "A"},
    {"without -u they differ", "[a]\nM,1\n[A]\nM,1\n", false, 0},
    // 山 and 川 (8E 52, 90 EC) have no half-width form: an X item holds spaces for either
    {"an X item scrubs kanji alike", "[\x8e\x52]\nX,2\n[\x90\xec]\nX,2\n", false, 3, "\x8e\x52", "\x90\xec"},
    // １ (82 50) is what an N item makes of 1
    {"an N item makes 1 what the other writes as it stands", "[1]\nN,2\n[\x82\x50]\nM,2\n", false, 3, "1",
     "\x82\x50"},
    {"[*] beside named layouts", "[1]\n9,1\n[*]\nM,5\n[2]\n9,1\n", false, 0},
    {"[*] beside a first item of no bytes", "[A]\nM,0\nM,2\n[*]\nM,3\n", false, 4, "A", "*"},
    {"[*] first, then a first item of no bytes", "[*]\nM,3\n[A]\nM,-2\nM,2\n", false, 3, "*", "A"},
    {"a first item of no bytes alone", "[A]\nM,0\nM,2\n", false, 0},
    {"a first item of no bytes beside another layout", "[A]\nM,2\n[B]\nM,0\n", false, 3, "A", "B"},
    {"the first pair in definition order", "[1]\nM,1\n[2]\nM,1\n[3]\nM,1\n[22]\nM,2\n[11]\nM,2\n", false, 7, "2",
     "22"},
};

TEST(RecordLayouts, RefusesLayoutsThatTheFirstBytesCannotTell) {
  for (const AlikeCase& c : kAlikeCases) {
    SCOPED_TRACE(c.name);
    const Settings settings = layoutsOf(c.definition, c.upperCase);
    const RecordLayouts layouts(settings, {}, 2);
    const Finding alike = layouts.ambiguity();
    if (c.line == 0) {
      EXPECT_FALSE(alike);
      continue;
    }
    ASSERT_EQ(&msg::kLayoutsAlike, alike.message);
    EXPECT_EQ(c.line, alike.line);
    EXPECT_EQ(c.earlier, alike.text);
    EXPECT_EQ(c.later, alike.given);
  }
}

TEST(RecordLayouts, TheMessageNamesBothLayoutsAndTheLine) {
  const Settings settings = layoutsOf("[AB]\nM,1\n[AC]\nM,1\n");
  const RecordLayouts layouts(settings, {}, 2);
  std::string sink;
  TextWriter out;
  out.openMemory(&sink, 0);
  writeFinding(out, layouts.ambiguity());
  out.close();
  EXPECT_EQ(formatted(msg::kLayoutsAlike.sjis, {3, "AB", "AC"}), sink);
}

struct FindCase {
  const char* name;
  std::string bytes;  // what the data holds from the record on: seen is the smaller of it and lookLength()
  int layout;
};

TEST(RecordLayouts, TellsARecordByItsFirstBytes) {
  // Forms: [HD] "HD  ", [1] "01", [*] records of 3 bytes and a CR LF.
  const Settings settings = layoutsOf("[HD]\nM,4\nM,2\n[1]\n9,2\nM,1\n[*]\nM,3\n");
  const RecordLayouts layouts(settings, {}, 2);
  ASSERT_EQ(4U, layouts.lookLength());
  const FindCase cases[] = {
      {"a named layout", "HD  xy\r\n", 0},
      {"the other one, its form shorter than what is looked at", "01x\r\n", 1},
      {"no named form: [*]", "abc\r\n", 2},
      {"a form's start is no form", "HD x\r\n", 2},
      {"the data ends inside a form: [*] when its record fits", "HD \r\n", 2},
      {"the data ends inside a form, too short for [*] too", "HD", RecordLayouts::kCutShort},
      {"a shorter form is found before the data ends", "01", 1},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t seen = std::min(c.bytes.size(), layouts.lookLength());
    EXPECT_EQ(c.layout, layouts.find(reinterpret_cast<const unsigned char*>(c.bytes.data()), seen));
  }
  const Settings named = layoutsOf("[HD]\nM,4\n[1]\n9,2\n");
  const RecordLayouts without(named, {}, 0);
  EXPECT_EQ(RecordLayouts::kNoLayout, without.find(reinterpret_cast<const unsigned char*>("abcd"), 4));
  EXPECT_EQ(RecordLayouts::kCutShort, without.find(reinterpret_cast<const unsigned char*>("0"), 1));
  EXPECT_EQ(RecordLayouts::kNoLayout, without.find(reinterpret_cast<const unsigned char*>("2"), 1));
}

}  // namespace
}  // namespace tavrenso
