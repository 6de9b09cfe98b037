"""--replace with --from utf-8: each character without a CP932 form, written as the replacement,
listed where tavrenso's notice names it (counted by kind with --max; information, status 0 by
itself); without --from, the UTF-8 note says what --from utf-8 would then write; and UTF-8 input
read by a definition of several layouts."""

from checklib import *

REPLACE = ['--from', 'utf-8', '--replace', '?']

# Each character where it stands, in an X item too (the replacement goes in before the item's
# conversion): tavrenso writes both records and stops at nothing.
REPLACED_DEFS = 'M,6\nX,6\n9,3\n'
REPLACED_DATA = 'ab\U0001F600c,ＡＢ\U0001F600,12\n\U00020BB7,x,3\n'.encode()
check('--replace: each character without a CP932 form written as the replacement, listed where it stands',
      opts=REPLACE, defs=REPLACED_DEFS, data=REPLACED_DATA,
      stdout=(
          'Layout of def: 3 items, record length 17 bytes (15 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       6       1       6       1\n'
          '       2       X       6       7      12       2\n'
          '       3       9       3      13      15       3\n'
          '   CR LF                      16      17\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, --from utf-8 --replace):\n'
          '  line 1, item 1 (M,6): "〓" (U+1F600) has no CP932 form: written as the replacement "?" (--replace)\n'
          '  line 1, item 2 (X,6): "〓" (U+1F600) has no CP932 form: written as the replacement "?" (--replace)\n'
          '  line 2, item 1 (M,6): "〓" (U+20BB7) has no CP932 form: written as the replacement "?" (--replace)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       6       2       4       4       0       0\n'
          '       2       X       6       2       5       3       0       0\n'
          '       3       9       3       2       2       2       0       0\n'
          '  findings: replaced by --replace ×3\n'
          '  tavrenso would write 2 records, 34 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":6,"start":1,"end":6,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"X","width":6,"start":7,"end":12,"definition-line":2}\n'
          '{"type":"item","item":3,"letter":"9","width":3,"start":13,"end":15,"definition-line":3}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"line":1,"item":1,"letter":"M","width":6,"message":"\\"😀\\" (U+1F600) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"😀","code-point":"U+1F600","written":"?","written-hex":"3f"}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"line":1,"item":2,"letter":"X","width":6,"message":"\\"😀\\" (U+1F600) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"😀","code-point":"U+1F600","written":"?","written-hex":"3f"}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"line":2,"item":1,"letter":"M","width":6,"message":"\\"𠮷\\" (U+20BB7) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"𠮷","code-point":"U+20BB7","written":"?","written-hex":"3f"}\n'
          '{"type":"summary","record-length":17,"items":[{"item":1,"letter":"M","width":6,"fields":2,"longest":4,"holds":4,"blank":0,"cut":0},{"item":2,"letter":"X","width":6,"fields":2,"longest":5,"holds":3,"blank":0,"cut":0},{"item":3,"letter":"9","width":3,"fields":2,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{"replaced":3},"input-checked":true,"records":2,"output-bytes":34,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))

# --max as for every kind; an invalid sequence still stops tavrenso, and the characters behind the
# stop are counted too, as the check lists every finding past it.
check('--replace --max 1: the rest counted, an invalid sequence still stops', opts=[*REPLACE, '--max', '1'], defs='M,4\n',
      data='\U0001F600\n\U0001F363a\U0001F600\n東\n'.encode() + b'\xe3\x81\n' + '\U0001F600\n'.encode(), status=1,
      stdout=(
          'Layout of def: 1 item, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       4       1       4       1\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, --from utf-8 --replace):\n'
          '  line 1, item 1 (M,4): "〓" (U+1F600) has no CP932 form: written as the replacement "?" (--replace)\n'
          '  line 4, item 1 (M,4): tavrenso stops here with status 1, after 3 records (18 bytes): (4)行目 項目(1)にUTF-8ではないバイト(E3 81)があります。\n'
          '  line 4, item 1 (M,4): the bytes e3 81 are no UTF-8 character: tavrenso stops at them\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       5       3       3       0       0\n'
          '  findings: error ×1, invalid UTF-8 ×1, replaced by --replace ×4 (1 listed)\n'
          '  tavrenso would write 3 records, 18 bytes, and then stop at line 4\n'
          'Verdict: tavrenso stops with status 1 at line 4.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":4,"start":1,"end":4,"definition-line":1}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"line":1,"item":1,"letter":"M","width":4,"message":"\\"😀\\" (U+1F600) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"😀","code-point":"U+1F600","written":"?","written-hex":"3f"}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":4,"item":1,"letter":"M","width":4,"message":"tavrenso stops here with status 1, after 3 records (18 bytes): (4)行目 項目(1)にUTF-8ではないバイト(E3 81)があります。","tavrenso":"(4)行目 項目(1)にUTF-8ではないバイト(E3 81)があります。","records-before":3,"bytes-before":18}\n'
          '{"type":"finding","kind":"invalid-utf-8","section":"input","changes-data":true,"line":4,"item":1,"letter":"M","width":4,"message":"the bytes e3 81 are no UTF-8 character: tavrenso stops at them","sequence-hex":"e3 81"}\n'
          '{"type":"summary","record-length":6,"items":[{"item":1,"letter":"M","width":4,"fields":5,"longest":3,"holds":3,"blank":0,"cut":0}],"counts":{"error":1,"invalid-utf-8":1,"replaced":4},"input-checked":true,"records":3,"output-bytes":18,"tavrenso-status":1,"stop-line":4,"status":1,"verdict":"Verdict: tavrenso stops with status 1 at line 4."}\n'))

# The replacement in the command line's encoding (Shift-JIS here): 〓, which an X item turns into a
# space, as it does any double-byte character without a half-width form; notices in tavrenso's order.
# A byte word that is no text of the caller's UTF-8 locale reaches no Windows program as it stands.
check('--replace 〓, in Japanese: an X item blanks it', args=['--from', 'utf-8', '--replace', b'\x81\xac', '-f', 'def', 'in', 'out'],
      defs='X,6\nM,2\n', data='ｱ\U0001F600,東\U0001F600\n'.encode(), env=JAPANESE, status=1,
      stdout=(
          'レイアウト (def): 2 項目、レコード長 10 バイト (8 + CR LF)\n'
          '    項目      型    桁数    開始    終了      行\n'
          '       1       X       6       1       6       1\n'
          '       2       M       2       7       8       2\n'
          '   CR LF                       9      10\n'
          '定義ファイルの指摘:\n'
          '  なし\n'
          '入力ファイルの指摘 (in, --from utf-8 --replace):\n'
          '  1 行目、項目 1 (X,6): 「〓」(U+1F600) は CP932 にない文字です。置き換えの文字「〓」として書かれます (--replace)\n'
          '  1 行目、項目 1 (X,6): 半角にできない全角文字 1 個が空白になります: 〓\n'
          '  1 行目、項目 2 (M,2): 「〓」(U+1F600) は CP932 にない文字です。置き換えの文字「〓」として書かれます (--replace)\n'
          '  1 行目、項目 2 (M,2): 切り捨て: 4 バイトが桁数 2 に入りません。失われる部分:「〓」\n'
          'まとめ:\n'
          '    項目      型    桁数    件数    最長    必要    空白  切捨て\n'
          '       1       X       6       1       3       3       0       0\n'
          '       2       M       2       1       4       4       0       1\n'
          '  指摘: 切り捨て ×1、X の空白化 ×1、--replace による置き換え ×2\n'
          '  tavrenso が書くのは 1 レコード、10 バイト\n'
          '判定: tavrenso は状態 0 で変換しますが、失われる・変わるデータがあります (切り捨て ×1、X の空白化 ×1)。\n'), posix=True)

# Without --from the input is read as Shift-JIS: the note's recipe says what --from utf-8 writes
# with the --replace already given.
check('--replace without --from: the UTF-8 note says each is written as the replacement', opts=['--replace', '?'],
      defs=REPLACED_DEFS, data=REPLACED_DATA, status=1,
      stdout=(
          'Layout of def: 3 items, record length 17 bytes (15 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       6       1       6       1\n'
          '       2       X       6       7      12       2\n'
          '       3       9       3      13      15       3\n'
          '   CR LF                      16      17\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\n'
          "    Add --from utf-8 to tavrenso's options (and to this check's): it then reads the input as UTF-8.\n"
          '    Characters without a CP932 form: 3; with it and --replace tavrenso writes each as "?": 〓 (line 1), 〓 (line 1), 〓 (line 2)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       6       2       7       7       0       0\n'
          '       2       X       6       2      10      10       0       0\n'
          '       3       9       3       2       2       2       0       0\n'
          '  findings: UTF-8 input ×1\n'
          '  tavrenso would write 2 records, 34 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1).\n'))

# A definition of layouts read from a spreadsheet's CSV UTF-8 (byte order mark, header, CR LF):
# kanji, a neighbour and a replaced character in their layouts' items, the trailer's count and sum
# made, and a line whose first field is a replaced character, which [*] takes: its finding names
# the layout that field picks.
LAYOUT_DEFS = ('[H]\nM,1\nN,8\n'
               '[D]\nM,1\nM,6\n9,5\n'
               '[T]\nM,1\n9,3 =count D\n9,6 =sum D.3\n'
               '[*]\nM,2\nX,4\n')
LAYOUT_DATA = '\ufeff種別,名前,金額\r\nH,東京〜\r\nD,\U0001F600ab,12\r\nD,髙橋,7\r\nT,,19\r\n\U0001F600,カナ\U0001F600\r\n'.encode()
check('--from utf-8 with layouts: each line in its layout, the characters replaced in their items',
      opts=['--header', *REPLACE], defs=LAYOUT_DEFS, data=LAYOUT_DATA,
      stdout=(
          'Layout [H] of def: 2 items, record length 11 bytes (9 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       1       1       1       2\n'
          '       2       N       8       2       9       3\n'
          '   CR LF                      10      11\n'
          'Layout [D] of def: 3 items, record length 14 bytes (12 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       1       1       1       5\n'
          '       2       M       6       2       7       6\n'
          '       3       9       5       8      12       7\n'
          '   CR LF                      13      14\n'
          'Layout [T] of def: 3 items, record length 12 bytes (10 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       1       1       1       9\n'
          '       2       9       3       2       4      10  =count D\n'
          '       3       9       6       5      10      11  =sum D.3\n'
          '   CR LF                      11      12\n'
          'Layout [*] of def: 2 items, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2      13\n'
          '       2       X       4       3       6      14\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, --header --from utf-8 --replace):\n'
          '  line 1: the input starts with a byte order mark (EF BB BF): --from utf-8 drops it\n'
          '  line 3 [D], item 2 (M,6): "〓" (U+1F600) has no CP932 form: written as the replacement "?" (--replace)\n'
          '  line 6 [*], item 1 (M,2): "〓" (U+1F600) has no CP932 form: written as the replacement "?" (--replace)\n'
          '  line 6 [*], item 2 (X,4): "〓" (U+1F600) has no CP932 form: written as the replacement "?" (--replace)\n'
          '  "〓" (U+301C) ×1: written as its CP932 neighbour "～" (81 60)\n'
          'Summary:\n'
          '  layout [H]: 1 line\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       1       1       1       1       0       0\n'
          '       2       N       8       1       6       6       0       0\n'
          '  layout [D]: 2 lines\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       1       2       1       1       0       0\n'
          '       2       M       6       2       4       4       0       0\n'
          '       3       9       5       2       2       2       0       0\n'
          '  layout [T]: 1 line\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       1       1       1       1       0       0\n'
          '       2       9       3       1       0       1       0       0\n'
          '       3       9       6       1       2       2       0       0\n'
          '  layout [*]: 1 line\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       1       1       1       0       0\n'
          '       2       X       4       1       5       3       0       0\n'
          '  computed values: 1 as given, 1 written into empty fields, 0 not as given\n'
          '  findings: CP932 neighbour ×1, replaced by --replace ×3, byte order mark dropped ×1\n'
          '  tavrenso would write 5 records, 59 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","layout":"H","item":1,"letter":"M","width":1,"start":1,"end":1,"definition-line":2}\n'
          '{"type":"item","layout":"H","item":2,"letter":"N","width":8,"start":2,"end":9,"definition-line":3}\n'
          '{"type":"item","layout":"D","item":1,"letter":"M","width":1,"start":1,"end":1,"definition-line":5}\n'
          '{"type":"item","layout":"D","item":2,"letter":"M","width":6,"start":2,"end":7,"definition-line":6}\n'
          '{"type":"item","layout":"D","item":3,"letter":"9","width":5,"start":8,"end":12,"definition-line":7}\n'
          '{"type":"item","layout":"T","item":1,"letter":"M","width":1,"start":1,"end":1,"definition-line":9}\n'
          '{"type":"item","layout":"T","item":2,"letter":"9","width":3,"start":2,"end":4,"definition-line":10,"computes":"=count D"}\n'
          '{"type":"item","layout":"T","item":3,"letter":"9","width":6,"start":5,"end":10,"definition-line":11,"computes":"=sum D.3"}\n'
          '{"type":"item","layout":"*","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":13}\n'
          '{"type":"item","layout":"*","item":2,"letter":"X","width":4,"start":3,"end":6,"definition-line":14}\n'
          '{"type":"finding","kind":"bom-dropped","section":"input","changes-data":false,"layout":null,"line":1,"message":"the input starts with a byte order mark (EF BB BF): --from utf-8 drops it"}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"layout":"D","line":3,"item":2,"letter":"M","width":6,"message":"\\"😀\\" (U+1F600) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"😀","code-point":"U+1F600","written":"?","written-hex":"3f"}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"layout":"*","line":6,"item":1,"letter":"M","width":2,"message":"\\"😀\\" (U+1F600) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"😀","code-point":"U+1F600","written":"?","written-hex":"3f"}\n'
          '{"type":"finding","kind":"replaced","section":"input","changes-data":false,"layout":"*","line":6,"item":2,"letter":"X","width":4,"message":"\\"😀\\" (U+1F600) has no CP932 form: written as the replacement \\"?\\" (--replace)","character":"😀","code-point":"U+1F600","written":"?","written-hex":"3f"}\n'
          '{"type":"finding","kind":"neighbour","section":"input","changes-data":false,"layout":null,"message":"\\"〜\\" (U+301C) ×1: written as its CP932 neighbour \\"～\\" (81 60)","character":"〜","code-point":"U+301C","written":"～","written-hex":"81 60","count":1}\n'
          '{"type":"summary","record-length":null,"items":[{"layout":"H","item":1,"letter":"M","width":1,"fields":1,"longest":1,"holds":1,"blank":0,"cut":0},{"layout":"H","item":2,"letter":"N","width":8,"fields":1,"longest":6,"holds":6,"blank":0,"cut":0},{"layout":"D","item":1,"letter":"M","width":1,"fields":2,"longest":1,"holds":1,"blank":0,"cut":0},{"layout":"D","item":2,"letter":"M","width":6,"fields":2,"longest":4,"holds":4,"blank":0,"cut":0},{"layout":"D","item":3,"letter":"9","width":5,"fields":2,"longest":2,"holds":2,"blank":0,"cut":0},{"layout":"T","item":1,"letter":"M","width":1,"fields":1,"longest":1,"holds":1,"blank":0,"cut":0},{"layout":"T","item":2,"letter":"9","width":3,"fields":1,"longest":0,"holds":1,"blank":0,"cut":0},{"layout":"T","item":3,"letter":"9","width":6,"fields":1,"longest":2,"holds":2,"blank":0,"cut":0},{"layout":"*","item":1,"letter":"M","width":2,"fields":1,"longest":1,"holds":1,"blank":0,"cut":0},{"layout":"*","item":2,"letter":"X","width":4,"fields":1,"longest":5,"holds":3,"blank":0,"cut":0}],"layouts":[{"layout":"H","record-length":11,"lines":1},{"layout":"D","record-length":14,"lines":2},{"layout":"T","record-length":12,"lines":1},{"layout":"*","record-length":8,"lines":1}],"no-layout-lines":0,"computed":{"as-given":1,"filled":1,"not-as-given":0},"counts":{"neighbour":1,"replaced":3,"bom-dropped":1},"input-checked":true,"records":5,"output-bytes":59,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))
