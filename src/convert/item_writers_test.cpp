// Item writers: every type's fit, cut and pad, the double-byte rules of the cut, the N
// pad, the X scrub with its notices, and upper-casing.

#include "convert/item_writers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/item_table.h"
#include "setup/item_types.h"
#include "textio/messages.h"
#include "textio/test_support.h"

namespace tavrenso {
namespace {

struct Written {
  std::string item, notices;
};

// Runs one writer on a field, as the scanner would: item index 0, line 1.
Written writeOne(unsigned char type, std::int32_t width, const std::string& field, bool upper = false,
                 bool blank = false) {
  Written w;
  TextWriter output, standardOutput;
  output.openMemory(&w.item, 64);
  standardOutput.openMemory(&w.notices, 0);
  NoticeWriter notices(standardOutput);
  ConversionSink sink{output, notices};
  unsigned char buffer[kFieldBufferSize];
  std::memcpy(buffer, field.data(), field.size());
  const ItemDef item{type, width};
  if (blank) {
    writeBlankItem(item, output);
  } else {
    writeItem(item, 0, upper, buffer, field.size(), true, sink);
  }
  output.close();
  return w;
}

struct WriteCase {
  const char* name;
  unsigned char type;
  std::int32_t width;
  std::string field, expected;
};
const WriteCase kWriteCases[] = {
    // M: left-aligned, cut or space-padded
    {"M fits and pads", 'M', 5, "ab", "ab   "},
    {"M cuts", 'M', 2, "abcd", "ab"},
    {"M width 0", 'M', 0, "abc", ""},
    {"M negative width", 'M', -3, "abc", ""},
    {"M empty field", 'M', 3, "", "   "},
    {"M stops at a NUL, pads from it", 'M', 5, std::string("ab\0cd", 5), "ab   "},
    {"M keeps a whole character at the cut", 'M', 3, "a\x82\xa0z", "a\x82\xa0"},
    {"M never ends in a lead byte", 'M', 3, "ab\x82\xa0", "ab "},
    {"M: a lead-range trail byte at the cut is no lead", 'M', 2, "\x82\x82z", "\x82\x82"},
    {"M: a lone lead byte that ends the field stays", 'M', 4, "ab\x82", "ab\x82 "},
    // 9 and Z: right-aligned, cut keeps the left-most bytes
    {"9 pads with zeros", '9', 5, "12", "00012"},
    {"9 cuts from the right", '9', 2, "1234", "12"},
    {"9 does not look at signs", '9', 4, "-5", "00-5"},
    {"9 empty field is all zeros", '9', 3, "", "000"},
    {"9 with a NUL keeps its width", '9', 5, std::string("12\0" "3", 4), "00012"},
    {"9 negative width", '9', -1, "12", ""},
    {"Z pads with spaces", 'Z', 4, "7", "   7"},
    {"Z never ends in a lead byte", 'Z', 2, "a\x88\x9f", "a "},
    {"Z width 0", 'Z', 0, "7", ""},
    // N: full width, padded with full-width spaces, exactly W bytes
    {"N pads with full-width spaces", 'N', 8, "ABC", "\x82\x60\x82\x61\x82\x62\x81\x40"},
    {"N odd width ends in one space", 'N', 7, "ABC", "\x82\x60\x82\x61\x82\x62 "},
    {"N cuts at a character border", 'N', 4, "ABC", "\x82\x60\x82\x61"},
    {"N cut inside a character writes a space", 'N', 5, "ABC", "\x82\x60\x82\x61 "},
    {"N empty field, odd width", 'N', 3, "", "\x81\x40 "},
    {"N width 0", 'N', 0, "A", ""},
    {"N negative width", 'N', -2, "A", ""},
    {"N joins voiced marks", 'N', 6, "\xb6\xde\xb7\xde" "1", "\x83\x4b\x83\x4d\x82\x50"},
    {"N stops at a NUL", 'N', 4, std::string("A\0B", 3), "\x82\x60\x81\x40"},
    // X: half width and katakana, double-byte leftovers scrubbed
    {"X hiragana to half-width katakana", 'X', 7, "\x82\xaa\x82\xc1\x82\xb1\x82\xa4", "\xb6\xde\xaf\xba\xb3  "},
    {"X full-width ASCII and space", 'X', 5, "\x82\x60\x82\x61\x82\x62\x81\x40\x82\x50", "ABC 1"},
    {"X kanji become two spaces each", 'X', 6, "\x93\x8c\x8b\x9e" "A", "    A "},
    {"X cuts", 'X', 2, "abc", "ab"},
    {"X negative width writes nothing", 'X', -1, "abc", ""},
    {"X stops at a NUL", 'X', 3, std::string("a\0b", 3), "a  "},
};

TEST(ItemWriters, WritesEachCaseExactly) {
  for (const WriteCase& c : kWriteCases) {
    EXPECT_EQ(hex(c.expected), hex(writeOne(c.type, c.width, c.field).item)) << c.name;
  }
}

struct BlankCase {
  unsigned char type;
  std::int32_t width;
  std::string expected;
};
const BlankCase kBlankCases[] = {
    {'9', 3, "   "}, {'M', 2, "  "}, {'X', 1, " "}, {'Z', 0, ""},
    {'N', 4, "\x81\x40\x81\x40"}, {'N', 5, "\x81\x40\x81\x40 "}, {'N', -4, ""}, {'N', -3, ""}, {'M', -1, ""},
};

TEST(ItemWriters, WritesBlankItems) {
  for (const BlankCase& c : kBlankCases) {
    EXPECT_EQ(hex(c.expected), hex(writeOne(c.type, c.width, "", false, true).item)) << c.type << c.width;
  }
}

TEST(ItemWriters, UpperCasesSingleByteLettersOnly) {
  // ツ (83 63) and ヂ (83 61) have trail bytes in a-z; they must stay as they are.
  EXPECT_EQ(hex("ABC\x83\x63\x83\x61"), hex(writeOne('M', 7, "abc\x83\x63\x83\x61", true).item));
  EXPECT_EQ(hex("0A\x83\x63"), hex(writeOne('9', 4, "a\x83\x63", true).item));
  EXPECT_EQ(hex("\x82\x81"), hex(writeOne('N', 2, "a", true).item));  // N is never upper-cased
  EXPECT_EQ(hex("AB  "), hex(writeOne('X', 4, "a\x82\x82", true).item));
}

TEST(ItemWriters, XPrintsOneNoticePerScrubbedCharacter) {
  const std::string notice = formatted(msg::kFullWidthNotice.sjis, {1, 1});
  const Written kanji = writeOne('X', 6, "\x93\x8c\x8b\x9e\x83\x95");  // 東京ヵ
  EXPECT_EQ("      ", kanji.item);
  EXPECT_EQ(notice + notice + notice, kanji.notices);
  EXPECT_EQ(notice, writeOne('X', -5, "\x93\x8c").notices);  // scrubbed though not written
  EXPECT_EQ(notice, writeOne('X', 3, "a\x93").notices);      // a lone lead byte: one space
  EXPECT_EQ("a  ", writeOne('X', 3, "a\x93").item);
}

// recordLength counts every item as its width: whatever the type makes of the field (a full-
// width form twice as long, a cut inside a character, a pad that ends in an odd byte), and its
// blank form, are exactly that many bytes.
TEST(ItemWriters, EveryItemIsTheWidthARecordCounts) {
  const std::string fields[] = {"", "a", "abc", "-12", "\x82\xa0\x82\xa2\x82\xa4",  // あいう
                                "\xb6\xde\xb1", "a\x93\x8c", std::string(60, 'x'), std::string("a\0b", 3)};  // ｶﾞｱ, a東
  for (const ItemType& type : kItemTypes) {
    for (const std::int32_t width : {-3, -1, 0, 1, 2, 3, 4, 5, 7, 48, 49, 121}) {
      ItemTable table;
      table.entries[0] = {type.letter, width};
      table.count = 1;
      const auto length = static_cast<std::size_t>(recordLength(table, 0));
      for (const std::string& field : fields) {
        EXPECT_EQ(length, writeOne(type.letter, width, field).item.size()) << type.letter << "," << width << " " << hex(field);
      }
      EXPECT_EQ(length, writeOne(type.letter, width, "", false, true).item.size()) << type.letter << "," << width << " blank";
    }
  }
}

// The fast path takes its pad and alignment from the same row as writeItem: for every type it
// takes, at every width it takes, it must write the same bytes, or leave the field to writeItem.
TEST(ItemWriters, TheFastPathWritesWhatWriteItemWrites) {
  const std::string fields[] = {"", "7", "ab", "-12", std::string(48, 'x'), "a\x82\xa0z", "ab\x82\xa0"};  // aあz, abあ
  int taken = 0;
  for (const ItemType& type : kItemTypes) {
    for (std::int32_t width = -1; width <= static_cast<std::int32_t>(ShortItem::kMaxWidth) + 1; ++width) {
      const ShortItem item = ShortItem::of({type.letter, width}, false);
      const ShortItem upper = ShortItem::of({type.letter, width}, true);
      for (const std::string& field : fields) {
        unsigned char text[3 * ShortItem::kMaxWidth] = {};
        std::memcpy(text, field.data(), field.size());
        unsigned char out[2 * ShortItem::kMaxWidth];
        unsigned char* to = out;
        EXPECT_FALSE(upper.write(to, text, field.size())) << "never under -u";
        if (!item.write(to, text, field.size())) continue;
        ++taken;
        EXPECT_EQ(hex(writeOne(type.letter, width, field).item),
                  hex(std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(to - out))))
            << type.letter << "," << width << " \"" << field << "\"";
      }
    }
  }
  EXPECT_GT(taken, 3 * 48 * 4);  // M, 9 and Z at every width
}

TEST(ItemWriters, CutLengthWalksCharactersFromTheStart) {
  const auto cut = [](const std::string& text, std::int32_t width) {
    return cutLength(reinterpret_cast<const unsigned char*>(text.data()), text.size(), width);
  };
  EXPECT_EQ(2U, cut("\x82\xa0\x82\xa0", 3));     // inside the second character
  EXPECT_EQ(2U, cut("\x82\x82\x82\xa0", 2));     // 82 82 is one character: its 82 at 1 is a trail
  EXPECT_EQ(2U, cut("\x82\x82\x82\xa0", 3));     // the 82 at 2 begins 82 a0: cut inside
  EXPECT_EQ(5U, cut("a\x82\x82\x82\xa0z", 5));   // a whole character at the cut
  EXPECT_EQ(0U, cut("abc", -1));
}

TEST(ItemWriters, InvalidTypeWritesNothingAndSaysSo) {
  std::string out, notices;
  TextWriter output, standardOutput;
  output.openMemory(&out, 64);
  standardOutput.openMemory(&notices, 0);
  NoticeWriter sinkNotices(standardOutput);
  ConversionSink sink{output, sinkNotices};
  unsigned char field[kFieldBufferSize] = "a";
  EXPECT_FALSE(writeItem({'Q', 3}, 0, false, field, 1, true, sink));
  EXPECT_FALSE(writeBlankItem({'Q', 3}, output));
  output.close();
  EXPECT_EQ("", out);
}

}  // namespace
}  // namespace tavrenso
