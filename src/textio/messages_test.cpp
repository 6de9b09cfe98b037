// Every message must be exactly its Japanese text in code page 932. glibc's iconv gives an
// independent conversion to compare with.

#include "textio/messages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace tavrenso {
namespace {

std::string toCodePage932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd);
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(static_cast<std::size_t>(-1), iconv(cd, &in, &inLeft, &dst, &outLeft));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

struct MessageCase {
  const char* name;
  const char* bytes;
  const char8_t* text;
};
const MessageCase kMessages[] = {
    {"kUsage", msg::kUsage.sjis, u8"tavrenso ver1.5 -- variable -> fixed (shift-jis) --\nUsage: tavrenso [-options] -f (parafile) (infile) (outfile)\nOptions:\n\t-c -C: CSV(default)\n\t-t -T: Tab\n\t-q -Q: use Double Quotation\n\t-u -U: to UpperCase(single byte)\n\t-p -P: Pause on Error\n"},
    {"kDefinitionNotFound", msg::kDefinitionNotFound.sjis, u8"パラメータファイル(%s)が見つかりません。\n"},
    {"kInputNotFound", msg::kInputNotFound.sjis, u8"Inputファイル(%s)が見つかりません。\n"},
    {"kOutputNotFound", msg::kOutputNotFound.sjis, u8"Outputファイル(%s)が見つかりません。\n"},
    {"kDefinitionMissing", msg::kDefinitionMissing.sjis, u8"パラメータファイルを指定してください。\n"},
    {"kInputMissing", msg::kInputMissing.sjis, u8"inputファイルを指定してください。\n"},
    {"kOutputMissing", msg::kOutputMissing.sjis, u8"Outputファイルを指定してください。\n"},
    {"kOutputIsInput", msg::kOutputIsInput.sjis, u8"Outputファイル(%s)がInputファイルと同じです。\n"},
    {"kOutputIsDefinition", msg::kOutputIsDefinition.sjis, u8"Outputファイル(%s)がパラメータファイルと同じです。\n"},
    {"kDefinitionReadFailed", msg::kDefinitionReadFailed.sjis, u8"パラメータファイル(%s)を読み込めません。\n"},
    {"kTooManyItems", msg::kTooManyItems.sjis, u8"項目数が多すぎます。max(%d)\n"},
    {"kBadItemType", msg::kBadItemType.sjis, u8"項目(%d)のパラメータが間違いです\n"},
    {"kPressAnyKey", msg::kPressAnyKey.sjis, u8"何かキーを押してください\n"},
    {"kFieldTooLongAtEnd", msg::kFieldTooLongAtEnd.sjis, u8"(%d)行目 項目(%d)が最大長を超えました。最大長は(%d)です。\n"},
    {"kFieldTooLong", msg::kFieldTooLong.sjis, u8"(%d)行目 項目(%d)が最大長を超えました。最大長は%dです。\n"},
    {"kTooManyFields", msg::kTooManyFields.sjis, u8"(%d)行目 項目数が(%d)を超えました。\n"},
    {"kFullWidthNotice", msg::kFullWidthNotice.sjis, u8"(%d)行目、項目(%d)で全角をスペースに変換しました。\n"},
    {"kItemTypeInvalid", msg::kItemTypeInvalid.sjis, u8"パラメータが間違いです。\n"},
    {"kBlankItemTypeInvalid", msg::kBlankItemTypeInvalid.sjis, u8"パラメータが間違いです\n"},
    {"kOutputWriteFailed", msg::kOutputWriteFailed.sjis, u8"Outputファイル(%s)に書き込めません。\n"},
    {"kInputReadFailed", msg::kInputReadFailed.sjis, u8"Inputファイル(%s)を読み込めません。\n"},
};

TEST(Messages, AreTheirTextsInCodePage932) {
  for (const MessageCase& m : kMessages) {
    const std::string utf8(reinterpret_cast<const char*>(m.text));
    EXPECT_EQ(toCodePage932(utf8), std::string(m.bytes)) << m.name;
  }
}

}  // namespace
}  // namespace tavrenso
