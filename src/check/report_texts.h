// Every text of the check's report, in English and in Japanese, both UTF-8. {1} to {9} take
// the pieces that fill them; a report in Shift-JIS is turned into it as a whole.

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavrenso::check {

// Holds the wording of the report as constant pairs of UTF-8 strings and declares fill, which
// takes one string of a pair and puts the run-time values in. A text that ends in \n closes its
// line; one without it is a prefix or a fragment to be joined with others. The numbers name
// pieces, not positions, so each language can order them its own way. Many counts are worded
// differently: the English piece brings its noun (Noun), the Japanese sentence has the counter and
// needs the bare number. New wording must go into the list the tests read as well, or they fail.
struct Text {
  // Neither pointer may be null: fill makes a string_view of the chosen one, which reads on to the
  // terminating zero.
  const char* en;
  const char* ja;
};

// The text in the chosen language with {1}, {2}, ... replaced by the pieces in turn.
std::string fill(const Text& text, bool japanese, std::initializer_list<std::string_view> pieces = {});

namespace txt {

// The usage (stderr after a usage error, stdout for --help); {1} is the version.
inline constexpr Text kUsage = {
    "tavrenso-check {1} -- what a tavrenso conversion would cut or change --\n"
    "Usage: tavrenso-check [-options] -f (parafile) [(infile) [(outfile)]] [--json] [--show N] [--max N]\n"
    "  The options and file names of a tavrenso command line, as they stand (-c -t -q -u -p);\n"
    "  the output file is never opened or created.\n"
    "  --show N  the first N records as tavrenso writes them, item by item\n"
    "  --max N   at most N findings of each kind (default 20; 0: all); the rest are counted\n"
    "  --json    JSON Lines in UTF-8: one object per layout item, record, finding and summary\n"
    "  --help    this text        --version  the version\n"
    "Exit status: 0 nothing would be lost or changed, 1 something would (or tavrenso would stop),\n"
    "             2 the check could not run (usage, a file missing or unreadable)\n",
    "tavrenso-check {1} -- tavrenso の変換で切り捨てられる・変わるデータを調べます --\n"
    "使い方: tavrenso-check [-options] -f (parafile) [(infile) [(outfile)]] [--json] [--show N] [--max N]\n"
    "  tavrenso のコマンド行のオプションとファイル名をそのまま指定します (-c -t -q -u -p)。\n"
    "  出力ファイルは開かず、作りません。\n"
    "  --show N  tavrenso が書く先頭 N レコードを項目ごとに表示\n"
    "  --max N   指摘を種類ごとに最大 N 件表示 (既定 20、0 は全件)。残りは件数だけ\n"
    "  --json    JSON Lines (UTF-8): レイアウトの項目・レコード・指摘・まとめを 1 行 1 オブジェクトで\n"
    "  --help    この説明          --version  版数\n"
    "終了コード: 0 失われる・変わるデータなし、1 あり (または tavrenso が止まる)、\n"
    "            2 調べられなかった (使い方の誤り、ファイルがない・読めない)\n"};
// The words are the same in both languages, yet both are given, since fill takes ja without
// falling back to en.
inline constexpr Text kVersion = {"tavrenso-check {1}\n", "tavrenso-check {1}\n"};

// Why the check could not run (stderr, status 2).
inline constexpr Text kUnknownOption = {"tavrenso-check: unknown option {1}\n",
                                        "tavrenso-check: {1} というオプションはありません\n"};
// 0 is a valid number here: for --max the usage gives it the meaning "all".
inline constexpr Text kNeedsNumber = {"tavrenso-check: {1} needs a number, 0 or more\n",
                                      "tavrenso-check: {1} の後に 0 以上の数を指定してください\n"};
inline constexpr Text kNoDefinition = {"tavrenso-check: no definition file: name it after -f\n",
                                       "tavrenso-check: 定義ファイルを -f の後に指定してください\n"};
inline constexpr Text kDefinitionNotOpened = {"tavrenso-check: the definition file {1} cannot be opened\n",
                                              "tavrenso-check: 定義ファイル {1} を開けません\n"};
inline constexpr Text kInputNotOpened = {"tavrenso-check: the input file {1} cannot be opened\n",
                                         "tavrenso-check: 入力ファイル {1} を開けません\n"};
inline constexpr Text kDefinitionUnreadable = {"tavrenso-check: the definition file {1} cannot be read\n",
                                               "tavrenso-check: 定義ファイル {1} を読み込めません\n"};
inline constexpr Text kInputUnreadable = {"tavrenso-check: the input file {1} cannot be read\n",
                                          "tavrenso-check: 入力ファイル {1} を読み込めません\n"};

// The layout.
inline constexpr Text kLayoutHead = {"Layout of {1}: {2}, record length {3} ({4} + CR LF)\n",
                                     "レイアウト ({1}): {2} 項目、レコード長 {3} バイト ({4} + CR LF)\n"};
// Each heading ends at a multiple of eight columns (8, 16, 24, 32, 40, 48) in both languages. A
// Japanese character takes two columns, so the Japanese line has fewer characters for the same
// width; count columns, not characters, when changing a heading.
inline constexpr Text kLayoutColumns = {"    item    type   width   start     end    line\n",
                                        "    項目      型    桁数    開始    終了      行\n"};

// The sections.
inline constexpr Text kDefinitionHead = {"Definition findings:\n", "定義ファイルの指摘:\n"};
// Nothing separates {1} and {2}, so a second piece must bring its own separator, and an empty one
// leaves no trace.
inline constexpr Text kInputHead = {"Input findings ({1}{2}):\n", "入力ファイルの指摘 ({1}{2}):\n"};
inline constexpr Text kNone = {"  none\n", "  なし\n"};
inline constexpr Text kNoInput = {"Input: none named; the definition alone is checked\n",
                                  "入力ファイル: 指定なし。定義ファイルだけを調べました\n"};
inline constexpr Text kInputNotChecked = {"Input: not checked, since tavrenso stops at the definition\n",
                                          "入力ファイル: tavrenso が定義ファイルで止まるため、調べていません\n"};
// The English {1} needs its noun ("the first 5 records"), the Japanese one is the number alone, as
// 件 follows it.
inline constexpr Text kRecordsHead = {"Records as tavrenso writes them (the first {1}; □ stands for a full-width space):\n",
                                      "tavrenso が書くレコード (先頭 {1} 件、□ は全角空白):\n"};
inline constexpr Text kRecord = {"  record {1} (line {2}):\n", "  レコード {1} ({2} 行目):\n"};
inline constexpr Text kNoRecords = {"  none\n", "  なし\n"};
// The bars mark both ends of the item, so that blanks at its end can be seen.
inline constexpr Text kShownItem = {"    {1} {2}  |{3}|\n", "    {1} {2}  |{3}|\n"};
// {3} is a byte count here but the content in kShownItem, so the two texts cannot swap their
// pieces.
inline constexpr Text kShownItemTooWide = {"    {1} {2}  ({3} bytes, not shown)\n", "    {1} {2}  ({3} バイト、表示しません)\n"};

// Where a finding stands.
inline constexpr Text kAtDefinitionLine = {"  line {1} \"{2}\": ", "  {1} 行目「{2}」: "};
inline constexpr Text kAtLineItem = {"  line {1}, item {2} ({3},{4}): ", "  {1} 行目、項目 {2} ({3},{4}): "};
inline constexpr Text kAtLine = {"  line {1}: ", "  {1} 行目: "};
// The indentation alone, for a finding about the input as a whole; it keeps such a finding in line
// with those that name a line.
inline constexpr Text kAtInput = {"  ", "  "};

// Counted things, by their English nouns; a Japanese text has its counter word in it.
struct Noun {
  // The form for a count of exactly 1; English takes the plural for 0 as well ("0 records").
  const char* one;
  const char* many;
};
inline constexpr Noun kItems = {"item", "items"};
inline constexpr Noun kRecords = {"record", "records"};
inline constexpr Noun kBytes = {"byte", "bytes"};
inline constexpr Noun kLines = {"line", "lines"};
inline constexpr Noun kFields = {"field", "fields"};
inline constexpr Noun kCharacters = {"character", "characters"};

// Definition findings.
inline constexpr Text kWidthZero = {"item {1} has width 0 ({2}): it writes nothing\n",
                                    "項目 {1} の桁数が 0 です ({2})。何も書かれません\n"};
// A reason without a line feed, as are the three after it: they fit the brackets of kWidthZero, as
// in "item 3 has width 0 (no digits follow the comma): it writes nothing". They keep apart the
// ways in which a width comes to be 0.
inline constexpr Text kBlankBeforeComma = {"a blank stands between the type and the comma, so no width is read",
                                           "型とカンマの間に空白があり、桁数が読まれません"};
inline constexpr Text kNoComma = {"no comma follows the type letter", "型の文字の後にカンマがありません"};
inline constexpr Text kNoDigits = {"no digits follow the comma", "カンマの後に数字がありません"};
inline constexpr Text kWrittenZero = {"the width is written as 0", "桁数が 0 と書かれています"};
inline constexpr Text kWidthNegative = {"item {1} has a negative width, {2}: it writes nothing\n",
                                        "項目 {1} の桁数が負の数 {2} です。何も書かれません\n"};
// A double-byte character takes two bytes, so an odd width leaves one over: a width of 5 holds two
// characters in 4 bytes, and the fifth byte is the space.
inline constexpr Text kWidthOdd = {"item {1} (N) has an odd width, {2}: each item ends in a single-byte space\n",
                                   "項目 {1} (N) の桁数 {2} は奇数です。項目の最後が半角空白 1 つになります\n"};
// Reading stops at the first character that is no digit: 12a gives {2} = 12 and {3} = a.
inline constexpr Text kWidthTrailing = {"item {1} reads as width {2}: \"{3}\" right after the number is ignored\n",
                                        "項目 {1} の桁数は {2} と読まれます。数字の直後の「{3}」は無視されます\n"};
// The Japanese sentence names {3} before {2}. As an example of the wrap, 4294967306 is 2^32 + 10
// and reads as 10, so {2} is 10 and {3} the number as written.
inline constexpr Text kWidthWraps = {"item {1} reads as width {2}, not {3}: the number does not fit in 32 bits\n",
                                     "項目 {1} の桁数は {3} ではなく {2} と読まれます (32 ビットに収まりません)\n"};
// Fits {3} of kWidthWraps where the digits themselves would be too long to repeat; the piece is a
// bare number in both languages.
inline constexpr Text kManyDigits = {"a number of {1} digits", "{1} 桁の数"};
// The limit of 256 items is part of the wording here, so a change of the limit has to reach both
// languages by hand.
inline constexpr Text kTooManyItems = {"a 257th item line: tavrenso stops here: {1}\n",
                                       "257 番目の項目行: tavrenso はここで止まります: {1}\n"};
inline constexpr Text kBadType = {"item {1} has the type {2}, none of 9 M N X Z: tavrenso stops: {3}\n",
                                  "項目 {1} の型 {2} は 9 M N X Z のどれでもありません。tavrenso は止まります: {3}\n"};
// An empty line has no type letter to show, so it has a text of its own beside kBadType, and the
// closing message is {2} here, not {3}.
inline constexpr Text kEmptyItemLine = {"item {1} is an empty line, which is an item line too: tavrenso stops: {2}\n",
                                        "項目 {1} は空の行です。空の行も項目行になるため、tavrenso は止まります: {2}\n"};
inline constexpr Text kDefinitionStops = {"tavrenso stops: {1}\n", "tavrenso は止まります: {1}\n"};
inline constexpr Text kNoItems = {"the definition holds no item line: any line of input stops tavrenso\n",
                                  "定義ファイルに項目行がありません。入力に行があれば tavrenso は止まります\n"};

// Input findings.
inline constexpr Text kCut = {"cut: {1} in a width of {2}; lost: \"{3}\"\n",
                              "切り捨て: {1} バイトが桁数 {2} に入りません。失われる部分:「{3}」\n"};
// Numbers its pieces as kCut does and adds {4}, for which kFullWidth and kHalfWidth are worded.
// The count is of the bytes after conversion, which can differ from those in the input.
inline constexpr Text kCutConverted = {"cut: {1} once converted ({4}) in a width of {2}; lost: \"{3}\"\n",
                                       "切り捨て: 変換後 ({4}) の {1} バイトが桁数 {2} に入りません。失われる部分:「{3}」\n"};
inline constexpr Text kFullWidth = {"full width", "全角"};
inline constexpr Text kHalfWidth = {"half width", "半角"};
// Happens when the width ends between the two bytes of a character: three double-byte characters
// are 6 bytes, and a width of 5 keeps only the first half of the third. That half is no character,
// hence the space.
inline constexpr Text kCutSplit = {"cut inside a double-byte character: {1} in a width of {2}; \"{3}\" becomes a space; lost: \"{4}\"\n",
                                   "全角文字の途中で切り捨て: {1} バイトが桁数 {2} に入りません。「{3}」は空白になります。失われる部分:「{4}」\n"};
// The leading digits are kept, so the result is still a number but another one: "12345" in a width
// of 3 gives {2} = 3 bytes and {3} = 123.
inline constexpr Text kNumberCut = {"number cut: \"{1}\" keeps its first {2}, \"{3}\": the value changes\n",
                                    "数値の切り捨て:「{1}」は先頭 {2} バイトの「{3}」になり、値が変わります\n"};
inline constexpr Text kScrub = {"double-byte characters without a half-width form become spaces ({1}): {2}\n",
                                "半角にできない全角文字 {1} 個が空白になります: {2}\n"};
// {2} leaves out the NUL itself: with a NUL at byte 4 of 10, 6 bytes follow it and 7 are lost in
// all.
inline constexpr Text kNul = {"a NUL byte at byte {1}: it and the {2} after it are dropped\n",
                              "{1} バイト目に NUL があり、それとその後の {2} バイトは書かれません\n"};
// The message is {1} although it stands last, after the records ({2}) and bytes ({3}) written
// before the stop. The \n is already here, so the message must not end in one.
inline constexpr Text kStopsHere = {"tavrenso stops here with status 1, after {2} ({3}): {1}\n",
                                    "tavrenso はここで状態 1 で止まります ({2} レコード、{3} バイトの後): {1}\n"};
inline constexpr Text kStopsHereToo = {"tavrenso would stop here too: {1}\n", "ここでも tavrenso は止まります: {1}\n"};

// Traps: the conversion ends with status 0, but the data changes.
inline constexpr Text kBom = {"the input starts with a UTF-8 byte order mark (EF BB BF), which becomes part of item 1\n",
                              "入力の先頭に UTF-8 の BOM (EF BB BF) があり、項目 1 の一部になります\n"};
// For a byte that neither is a character nor begins one, such as 80. {3} follows without a space:
// it is empty or a continuation such as kMoreInField.
inline constexpr Text kNotCharacter = {"byte {1} ({2}) is no Shift-JIS character{3}\n",
                                       "{1} バイト目 ({2}) は Shift-JIS の文字ではありません{3}\n"};
// For a lead byte at the end of the text or before a byte that is no trail byte, such as 82 before
// a space; only the one byte is at fault.
inline constexpr Text kNoTrail = {"byte {1} ({2}) begins a double-byte character that has no second byte{3}\n",
                                  "{1} バイト目 ({2}) は全角文字の 1 バイト目ですが、2 バイト目がありません{3}\n"};
// For a lead byte with a proper trail byte where the table has no character, such as 85 40; here
// both bytes belong to the finding.
inline constexpr Text kUnassigned = {"the pair at byte {1} ({2}) is no character of code page 932{3}\n",
                                     "{1} バイト目からの 2 バイト ({2}) はコードページ 932 の文字ではありません{3}\n"};
// Brings its own punctuation, since the texts above put {3} directly after their last word.
inline constexpr Text kMoreInField = {"; {1} more in this field", "。この項目にあと {1} か所"};
// {2} and {3} adjoin on the last line: kUtf8Bom fits the first, or nothing when there is no mark,
// and kUtf8AllFit or kUtf8NoForm the second.
inline constexpr Text kUtf8 = {
    "the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\n"
    "    Convert it first:  iconv -f UTF-8 -t CP932 {1} > converted.csv\n"
    "    {2}{3}\n",
    "入力は Shift-JIS ではなく UTF-8 と読めます。tavrenso はそのバイトをそのまま書きます。\n"
    "    先に変換してください:  iconv -f UTF-8 -t CP932 {1} > converted.csv\n"
    "    {2}{3}\n"};
// The doubled backslashes leave \xEF as text for sed to read; with single ones the compiler would
// put the bytes of the mark into the report. The English text ends in a space, because another
// sentence can follow directly.
inline constexpr Text kUtf8Bom = {"Remove the byte order mark before: sed '1s/^\\xEF\\xBB\\xBF//' (iconv refuses it). ",
                                  "BOM は先に取り除いてください: sed '1s/^\\xEF\\xBB\\xBF//' (iconv は BOM を変換できません)。"};
inline constexpr Text kUtf8AllFit = {"Every character has a CP932 form.", "どの文字も CP932 に変換できます。"};
inline constexpr Text kUtf8NoForm = {"iconv stops at the first character without a CP932 form; they are ({1}): {2}",
                                     "CP932 にない文字が {1} 個あり、iconv は最初の 1 つで止まります: {2}"};
// {1} is the line after the one the finding stands at, where the rest of the quoted cell is taken
// for a record of its own.
inline constexpr Text kOpenQuote = {"a quoted field is still open at the line end (a cell with a line break?): tavrenso ends the record here and reads line {1} as a new record\n",
                                    "引用符で始まった項目が行末で閉じていません (セル内の改行?)。tavrenso はここでレコードを終え、{1} 行目を新しいレコードとして読みます\n"};
// {1} is the bytes and {2} the lines. The Japanese sentence has the lines first, so keep the
// pieces in the order of their numbers, not of that sentence.
inline constexpr Text kCtrlZ = {"a Ctrl-Z byte (1A) ends the data here: what follows it ({1}, {2}) is never read\n",
                                "Ctrl-Z (1A) でデータが終わります。その後の {2} 行 {1} バイトは読まれません\n"};
// With three items, item 1 is filled from the empty field and items 2 and 3 are blank: the line is
// not skipped, and the record count includes it.
inline constexpr Text kEmptyLine = {"an empty line: tavrenso writes a record for it (item 1 from an empty field, the rest blank)\n",
                                    "空の行: tavrenso はこれもレコードにします (項目 1 は空の値、残りは空白)\n"};
inline constexpr Text kNotDigits = {"\"{1}\" is not all digits 0-9: written as \"{2}\", which a numeric field rejects\n",
                                    "「{1}」は数字 0-9 だけではありません。「{2}」と書かれ、数値項目として読めません\n"};
// Unlike kNotDigits this lets a sign pass: "-12" is in order here, but is not all digits there.
inline constexpr Text kNotSignedDigits = {"\"{1}\" is not digits 0-9 after an optional sign: written as \"{2}\", which a numeric field rejects\n",
                                          "「{1}」は符号と数字 0-9 だけではありません。「{2}」と書かれ、数値項目として読めません\n"};
inline constexpr Text kNoLineFeed = {"the last line has no line feed: tavrenso ends it as if it had one\n",
                                     "最後の行に改行がありません。改行があるものとして変換されます\n"};

// Hints: nothing changes by them alone.
inline constexpr Text kHintTab = {"hint: every line holds TABs and no commas: is -t missing?\n",
                                  "ヒント: どの行にもタブがあり、カンマがありません。-t が要るのでは?\n"};
// The English {1} is a counted noun ("4 fields"), the Japanese one the number, as 個 follows it.
inline constexpr Text kHintQuote = {"hint: fields start and end with a double quote ({1}; the first at line {2}, item {3}): is -q missing?\n",
                                    "ヒント: ダブルクォートで始まり終わる項目が {1} 個あります (最初は {2} 行目、項目 {3})。-q が要るのでは?\n"};
inline constexpr Text kHintHeader = {"hint: line 1 looks like a header row of names (\"{1}\"): tavrenso converts it as a record\n",
                                     "ヒント: 1 行目は項目名の見出し行のようです (「{1}」)。tavrenso はこれもレコードにします\n"};

// The summary.
inline constexpr Text kSummaryHead = {"Summary:\n", "まとめ:\n"};
// The headings end at columns 8 to 64 in steps of eight, in both languages, with two columns for
// each Japanese character as in kLayoutColumns.
inline constexpr Text kSummaryColumns = {"    item    type   width  fields longest   holds   blank     cut\n",
                                         "    項目      型    桁数    件数    最長    必要    空白  切捨て\n"};
inline constexpr Text kCounts = {"  findings: {1}\n", "  指摘: {1}\n"};
inline constexpr Text kCountsNone = {"  findings: none\n", "  指摘: なし\n"};
// The × has a code in code page 932, as every character of these texts needs, since the report can
// be written in Shift-JIS.
inline constexpr Text kCount = {"{1} ×{2}", "{1} ×{2}"};
// For a kind with more findings than --max lets through: 25 cuts under the default of 20 read "×25
// (20 listed)", so the total is still told.
inline constexpr Text kCountListed = {"{1} ×{2} ({3} listed)", "{1} ×{2} ({3} 件表示)"};
// A line of 3 fields under a definition of 5 items leaves items 4 and 5 blank.
inline constexpr Text kShortLines = {"  lines with fewer fields than items: {1} (their last items are written blank)\n",
                                     "  項目数より値の少ない行: {1} (残りの項目は空白で書かれます)\n"};
inline constexpr Text kWrites = {"  tavrenso would write {1}, {2}\n",
                                 "  tavrenso が書くのは {1} レコード、{2} バイト\n"};
inline constexpr Text kWritesThenStops = {"  tavrenso would write {1}, {2}, and then stop at line {3}\n",
                                          "  tavrenso は {1} レコード、{2} バイトを書いて、{3} 行目で止まります\n"};
// For a stop that has no input line to name; kVerdictFails is its counterpart among the verdicts,
// as kVerdictStops is for kWritesThenStops.
inline constexpr Text kWritesThenFails = {"  tavrenso would write {1}, {2}, and then stop\n",
                                          "  tavrenso は {1} レコード、{2} バイトを書いて止まります\n"};
inline constexpr Text kVerdictClean = {"Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n",
                                       "判定: tavrenso は状態 0 で変換し、失われる・変わるデータはありません。\n"};
// Status 0 is that of tavrenso, not of the check: by the usage the check itself ends with 1 when
// data would be lost or changed.
inline constexpr Text kVerdictChanges = {"Verdict: tavrenso converts this with status 0, but loses or changes data ({1}).\n",
                                         "判定: tavrenso は状態 0 で変換しますが、失われる・変わるデータがあります ({1})。\n"};
inline constexpr Text kVerdictStops = {"Verdict: tavrenso stops with status 1 at line {1}.\n",
                                       "判定: tavrenso は {1} 行目で止まり、状態 1 で終わります。\n"};
inline constexpr Text kVerdictFails = {"Verdict: tavrenso stops with status 1.\n", "判定: tavrenso は止まり、状態 1 で終わります。\n"};
inline constexpr Text kVerdictDefinitionStops = {"Verdict: tavrenso stops at the definition with status 1 and writes nothing.\n",
                                                 "判定: tavrenso は定義ファイルで止まり、何も書かずに状態 1 で終わります。\n"};
// Speaks of the definition alone, for a run without an input file, and so makes no statement about
// data.
inline constexpr Text kVerdictDefinitionClean = {"Verdict: the definition loads as written; name an input file to check the data too.\n",
                                                 "判定: 定義ファイルは書かれたとおりに読まれます。データも調べるには入力ファイルを指定してください。\n"};
inline constexpr Text kVerdictDefinitionChanges = {"Verdict: the definition loads, but not as it looks ({1}).\n",
                                                   "判定: 定義ファイルは読まれますが、見た目どおりではありません ({1})。\n"};

}  // namespace txt
}  // namespace tavrenso::check
