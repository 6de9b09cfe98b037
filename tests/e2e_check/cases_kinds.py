"""The check's findings, one kind a case, each with its whole report and exit status: 1 when the
conversion would lose or change data or stop, 0 for what only informs (an odd N width, no final
line feed, the hints)."""

from checklib import *


# definition
check('width 0 from a blank before the comma', defs='M ,10\n', data='abc\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 2 bytes (0 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       0       -       -       1\n'
          '   CR LF                       1       2\n'
          'Definition findings:\n'
          '  line 1 "M ,10": item 1 has width 0 (a blank stands between the type and the comma, so no width is read): it writes nothing\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,0): cut: 3 bytes in a width of 0; lost: "abc"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       0       1       3       3       0       1\n'
          '  findings: width 0 ×1, cut ×1\n'
          '  tavrenso would write 1 record, 2 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (width 0 ×1, cut ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":0,"start":null,"end":null,"definition-line":1}\n'
          '{"type":"finding","kind":"width-zero","section":"definition","changes-data":true,"definition-line":1,"item":1,"letter":"M","width":0,"definition-text":"M ,10","definition-text-hex":"4d 20 2c 31 30","message":"item 1 has width 0 (a blank stands between the type and the comma, so no width is read): it writes nothing"}\n'
          '{"type":"finding","kind":"cut","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":0,"message":"cut: 3 bytes in a width of 0; lost: \\"abc\\"","lost":"abc","lost-hex":"61 62 63","field":"abc","field-hex":"61 62 63","bytes":3,"field-bytes":3,"kept-bytes":0}\n'
          '{"type":"summary","record-length":2,"items":[{"item":1,"letter":"M","width":0,"fields":1,"longest":3,"holds":3,"blank":0,"cut":1}],"counts":{"width-zero":1,"cut":1},"input-checked":true,"records":1,"output-bytes":2,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (width 0 ×1, cut ×1)."}\n'))
check('a negative width', defs='Z,-3\n', data='12\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 2 bytes (0 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       Z      -3       -       -       1\n'
          '   CR LF                       1       2\n'
          'Definition findings:\n'
          '  line 1 "Z,-3": item 1 has a negative width, -3: it writes nothing\n'
          'Input findings (in):\n'
          '  line 1, item 1 (Z,-3): number cut: "12" keeps its first 0 bytes, "": the value changes\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       Z      -3       1       2       2       0       1\n'
          '  findings: negative width ×1, number cut ×1\n'
          '  tavrenso would write 1 record, 2 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (negative width ×1, number cut ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"Z","width":-3,"start":null,"end":null,"definition-line":1}\n'
          '{"type":"finding","kind":"width-negative","section":"definition","changes-data":true,"definition-line":1,"item":1,"letter":"Z","width":-3,"definition-text":"Z,-3","definition-text-hex":"5a 2c 2d 33","message":"item 1 has a negative width, -3: it writes nothing"}\n'
          '{"type":"finding","kind":"number-cut","section":"input","changes-data":true,"line":1,"item":1,"letter":"Z","width":-3,"message":"number cut: \\"12\\" keeps its first 0 bytes, \\"\\": the value changes","written":"","written-hex":"","field":"12","field-hex":"31 32","bytes":2,"field-bytes":2,"kept-bytes":0}\n'
          '{"type":"summary","record-length":2,"items":[{"item":1,"letter":"Z","width":-3,"fields":1,"longest":2,"holds":2,"blank":0,"cut":1}],"counts":{"width-negative":1,"number-cut":1},"input-checked":true,"records":1,"output-bytes":2,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (negative width ×1, number cut ×1)."}\n'))
check('an odd N width alone changes nothing', defs='N,5\n', data='ab\n', status=0,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       N       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  line 1 "N,5": item 1 (N) has an odd width, 5: each item ends in a single-byte space\n'
          'Input findings (in):\n'
          '  none\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       N       5       1       2       4       0       0\n'
          '  findings: odd N width ×1\n'
          '  tavrenso would write 1 record, 7 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"N","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"width-odd","section":"definition","changes-data":false,"definition-line":1,"item":1,"letter":"N","width":5,"definition-text":"N,5","definition-text-hex":"4e 2c 35","message":"item 1 (N) has an odd width, 5: each item ends in a single-byte space"}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"N","width":5,"fields":1,"longest":2,"holds":4,"blank":0,"cut":0}],"counts":{"width-odd":1},"input-checked":true,"records":1,"output-bytes":7,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))
check('text right after the width', defs='9,10x\nM,10 # phone\n', data='12,a\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 22 bytes (20 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       9      10       1      10       1\n'
          '       2       M      10      11      20       2\n'
          '   CR LF                      21      22\n'
          'Definition findings:\n'
          '  line 1 "9,10x": item 1 reads as width 10: "x" right after the number is ignored\n'
          'Input findings (in):\n'
          '  none\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       9      10       1       2       2       0       0\n'
          '       2       M      10       1       1       1       0       0\n'
          '  findings: width not as written ×1\n'
          '  tavrenso would write 1 record, 22 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (width not as written ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"9","width":10,"start":1,"end":10,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":10,"start":11,"end":20,"definition-line":2}\n'
          '{"type":"finding","kind":"width-not-as-written","section":"definition","changes-data":true,"definition-line":1,"item":1,"letter":"9","width":10,"definition-text":"9,10x","definition-text-hex":"39 2c 31 30 78","message":"item 1 reads as width 10: \\"x\\" right after the number is ignored","ignored":"x","ignored-hex":"78"}\n'
          '{"type":"summary","record-length":22,"items":[{"item":1,"letter":"9","width":10,"fields":1,"longest":2,"holds":2,"blank":0,"cut":0},{"item":2,"letter":"M","width":10,"fields":1,"longest":1,"holds":1,"blank":0,"cut":0}],"counts":{"width-not-as-written":1},"input-checked":true,"records":1,"output-bytes":22,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (width not as written ×1)."}\n'))
check('a width past 32 bits', defs='Z,4294967306\n', data='-3200\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 12 bytes (10 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       Z      10       1      10       1\n'
          '   CR LF                      11      12\n'
          'Definition findings:\n'
          '  line 1 "Z,4294967306": item 1 reads as width 10, not 4294967306: the number does not fit in 32 bits\n'
          'Input findings (in):\n'
          '  none\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       Z      10       1       5       5       0       0\n'
          '  findings: width not as written ×1\n'
          '  tavrenso would write 1 record, 12 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (width not as written ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"Z","width":10,"start":1,"end":10,"definition-line":1}\n'
          '{"type":"finding","kind":"width-not-as-written","section":"definition","changes-data":true,"definition-line":1,"item":1,"letter":"Z","width":10,"definition-text":"Z,4294967306","definition-text-hex":"5a 2c 34 32 39 34 39 36 37 33 30 36","message":"item 1 reads as width 10, not 4294967306: the number does not fit in 32 bits","written-width":"4294967306"}\n'
          '{"type":"summary","record-length":12,"items":[{"item":1,"letter":"Z","width":10,"fields":1,"longest":5,"holds":5,"blank":0,"cut":0}],"counts":{"width-not-as-written":1},"input-checked":true,"records":1,"output-bytes":12,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (width not as written ×1)."}\n'))
check('an empty last line stops tavrenso', defs='M,3\n\n', data='abc\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 5 bytes (3 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       3       1       3       1\n'
          '       2      \\n       0       -       -       2\n'
          '   CR LF                       4       5\n'
          'Definition findings:\n'
          '  line 2 "": item 2 is an empty line, which is an item line too: tavrenso stops: 項目(2)のパラメータが間違いです\n'
          'Input: not checked, since tavrenso stops at the definition\n'
          'Summary:\n'
          '  findings: bad type ×1\n'
          'Verdict: tavrenso stops at the definition with status 1 and writes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":3,"start":1,"end":3,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"\\u000a","width":0,"start":null,"end":null,"definition-line":2}\n'
          '{"type":"finding","kind":"bad-type","section":"definition","changes-data":true,"definition-line":2,"item":2,"letter":"\\u000a","width":0,"definition-text":"","definition-text-hex":"","message":"item 2 is an empty line, which is an item line too: tavrenso stops: 項目(2)のパラメータが間違いです","tavrenso":"項目(2)のパラメータが間違いです"}\n'
          '{"type":"summary","record-length":5,"items":[],"counts":{"bad-type":1},"input-checked":false,"records":0,"output-bytes":0,"tavrenso-status":1,"status":1,"verdict":"Verdict: tavrenso stops at the definition with status 1 and writes nothing."}\n'))
check('no item line', defs='# nothing\n', data='a\n', status=1,
      stdout=(
          'Layout of def: 0 items, record length 2 bytes (0 + CR LF)\n'
          'Definition findings:\n'
          '  the definition holds no item line: any line of input stops tavrenso\n'
          'Input findings (in):\n'
          '  line 1: tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目数が(0)を超えました。\n'
          'Summary:\n'
          '  findings: no items ×1, error ×1\n'
          '  tavrenso would write 0 records, 0 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'),
      json=(
          '{"type":"finding","kind":"no-items","section":"definition","changes-data":true,"message":"the definition holds no item line: any line of input stops tavrenso"}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":1,"message":"tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目数が(0)を超えました。","tavrenso":"(1)行目 項目数が(0)を超えました。","records-before":0,"bytes-before":0}\n'
          '{"type":"summary","record-length":2,"items":[],"counts":{"no-items":1,"error":1},"input-checked":true,"records":0,"output-bytes":0,"tavrenso-status":1,"stop-line":1,"status":1,"verdict":"Verdict: tavrenso stops with status 1 at line 1."}\n'))
check('the definition alone', defs='M ,10\n9,4\n', data=None, status=1,
      stdout=(
          'Layout of def: 2 items, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       0       -       -       1\n'
          '       2       9       4       1       4       2\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  line 1 "M ,10": item 1 has width 0 (a blank stands between the type and the comma, so no width is read): it writes nothing\n'
          'Input: none named; the definition alone is checked\n'
          'Summary:\n'
          '  findings: width 0 ×1\n'
          'Verdict: the definition loads, but not as it looks (width 0 ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":0,"start":null,"end":null,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"9","width":4,"start":1,"end":4,"definition-line":2}\n'
          '{"type":"finding","kind":"width-zero","section":"definition","changes-data":true,"definition-line":1,"item":1,"letter":"M","width":0,"definition-text":"M ,10","definition-text-hex":"4d 20 2c 31 30","message":"item 1 has width 0 (a blank stands between the type and the comma, so no width is read): it writes nothing"}\n'
          '{"type":"summary","record-length":6,"items":[],"counts":{"width-zero":1},"input-checked":false,"status":1,"verdict":"Verdict: the definition loads, but not as it looks (width 0 ×1)."}\n'))

# input
check('a cut', defs='M,3\n', data='abcdef\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 5 bytes (3 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       3       1       3       1\n'
          '   CR LF                       4       5\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,3): cut: 6 bytes in a width of 3; lost: "def"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       3       1       6       6       0       1\n'
          '  findings: cut ×1\n'
          '  tavrenso would write 1 record, 5 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (cut ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":3,"start":1,"end":3,"definition-line":1}\n'
          '{"type":"finding","kind":"cut","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":3,"message":"cut: 6 bytes in a width of 3; lost: \\"def\\"","lost":"def","lost-hex":"64 65 66","field":"abcdef","field-hex":"61 62 63 64 65 66","bytes":6,"field-bytes":6,"kept-bytes":3}\n'
          '{"type":"summary","record-length":5,"items":[{"item":1,"letter":"M","width":3,"fields":1,"longest":6,"holds":6,"blank":0,"cut":1}],"counts":{"cut":1},"input-checked":true,"records":1,"output-bytes":5,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (cut ×1)."}\n'))
check('a cut inside a double-byte character', defs='M,2\n', data=b'a\x93\x8c\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '   CR LF                       3       4\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,2): cut inside a double-byte character: 3 bytes in a width of 2; "東" becomes a space; lost: "東"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       1       3       3       0       1\n'
          '  findings: cut inside a character ×1\n'
          '  tavrenso would write 1 record, 4 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (cut inside a character ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"finding","kind":"cut-split","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":2,"message":"cut inside a double-byte character: 3 bytes in a width of 2; \\"東\\" becomes a space; lost: \\"東\\"","lost":"東","lost-hex":"93 8c","field":"a東","field-hex":"61 93 8c","split":"東","split-hex":"93 8c","bytes":3,"field-bytes":3,"kept-bytes":2}\n'
          '{"type":"summary","record-length":4,"items":[{"item":1,"letter":"M","width":2,"fields":1,"longest":3,"holds":3,"blank":0,"cut":1}],"counts":{"cut-split":1},"input-checked":true,"records":1,"output-bytes":4,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (cut inside a character ×1)."}\n'))
check('a number cut', defs='9,3\n', data='12345\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 5 bytes (3 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       9       3       1       3       1\n'
          '   CR LF                       4       5\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (9,3): number cut: "12345" keeps its first 3 bytes, "123": the value changes\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       9       3       1       5       5       0       1\n'
          '  findings: number cut ×1\n'
          '  tavrenso would write 1 record, 5 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"9","width":3,"start":1,"end":3,"definition-line":1}\n'
          '{"type":"finding","kind":"number-cut","section":"input","changes-data":true,"line":1,"item":1,"letter":"9","width":3,"message":"number cut: \\"12345\\" keeps its first 3 bytes, \\"123\\": the value changes","written":"123","written-hex":"31 32 33","field":"12345","field-hex":"31 32 33 34 35","bytes":5,"field-bytes":5,"kept-bytes":3}\n'
          '{"type":"summary","record-length":5,"items":[{"item":1,"letter":"9","width":3,"fields":1,"longest":5,"holds":5,"blank":0,"cut":1}],"counts":{"number-cut":1},"input-checked":true,"records":1,"output-bytes":5,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×1)."}\n'))
check('an X scrub', defs='X,6\n', data=b'\x8a\xbf\x8e\x9aA\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       X       6       1       6       1\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (X,6): double-byte characters without a half-width form become spaces (2): 漢, 字\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       X       6       1       5       5       0       0\n'
          '  findings: X scrub ×1\n'
          '  tavrenso would write 1 record, 8 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (X scrub ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"X","width":6,"start":1,"end":6,"definition-line":1}\n'
          '{"type":"finding","kind":"scrub","section":"input","changes-data":true,"line":1,"item":1,"letter":"X","width":6,"message":"double-byte characters without a half-width form become spaces (2): 漢, 字","characters":["漢","字"],"characters-hex":["8a bf","8e 9a"],"field":"漢字A","field-hex":"8a bf 8e 9a 41","count":2}\n'
          '{"type":"summary","record-length":8,"items":[{"item":1,"letter":"X","width":6,"fields":1,"longest":5,"holds":5,"blank":0,"cut":0}],"counts":{"scrub":1},"input-checked":true,"records":1,"output-bytes":8,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (X scrub ×1)."}\n'))
check("an X scrub of a lead byte at the field's end", defs='X,2\n', data=b'a\x81\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       X       2       1       2       1\n'
          '   CR LF                       3       4\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (X,2): byte 2 (81) begins a double-byte character that has no second byte\n'
          '  line 1, item 1 (X,2): double-byte characters without a half-width form become spaces (1): 〓\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       X       2       1       2       2       0       0\n'
          '  findings: X scrub ×1, not Shift-JIS ×1\n'
          '  tavrenso would write 1 record, 4 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (X scrub ×1, not Shift-JIS ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"X","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"finding","kind":"not-shift-jis","section":"trap","changes-data":true,"line":1,"item":1,"letter":"X","width":2,"message":"byte 2 (81) begins a double-byte character that has no second byte","sequence":"�","sequence-hex":"81","field":"a�","field-hex":"61 81","at-byte":2,"more-in-field":0}\n'
          '{"type":"finding","kind":"scrub","section":"input","changes-data":true,"line":1,"item":1,"letter":"X","width":2,"message":"double-byte characters without a half-width form become spaces (1): �","characters":["�"],"characters-hex":["81"],"field":"a�","field-hex":"61 81","count":1}\n'
          '{"type":"summary","record-length":4,"items":[{"item":1,"letter":"X","width":2,"fields":1,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{"scrub":1,"not-shift-jis":1},"input-checked":true,"records":1,"output-bytes":4,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (X scrub ×1, not Shift-JIS ×1)."}\n'))
check('a NUL byte', defs='M,5\n', data=b'ab\x00cd\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,5): a NUL byte at byte 3: it and the 2 bytes after it are dropped\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       1       5       2       0       0\n'
          '  findings: NUL byte ×1\n'
          '  tavrenso would write 1 record, 7 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (NUL byte ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"nul","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":5,"message":"a NUL byte at byte 3: it and the 2 bytes after it are dropped","field":"ab\\u0000cd","field-hex":"61 62 00 63 64","at-byte":3,"dropped-bytes":2}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":5,"fields":1,"longest":5,"holds":2,"blank":0,"cut":0}],"counts":{"nul":1},"input-checked":true,"records":1,"output-bytes":7,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (NUL byte ×1)."}\n'))
check('too many fields stops tavrenso, and the check goes on', defs='M,2\n', data='a,b\nc\nd,e\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '   CR LF                       3       4\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1: tavrenso stops here with status 1, after 0 records (2 bytes): (1)行目 項目数が(1)を超えました。\n'
          '  line 3: tavrenso would stop here too: (3)行目 項目数が(1)を超えました。\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       3       1       1       0       0\n'
          '  findings: error ×2\n'
          '  tavrenso would write 0 records, 2 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":1,"message":"tavrenso stops here with status 1, after 0 records (2 bytes): (1)行目 項目数が(1)を超えました。","tavrenso":"(1)行目 項目数が(1)を超えました。","records-before":0,"bytes-before":2}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":3,"message":"tavrenso would stop here too: (3)行目 項目数が(1)を超えました。","tavrenso":"(3)行目 項目数が(1)を超えました。","records-before":0,"bytes-before":0}\n'
          '{"type":"summary","record-length":4,"items":[{"item":1,"letter":"M","width":2,"fields":3,"longest":1,"holds":1,"blank":0,"cut":0}],"counts":{"error":2},"input-checked":true,"records":0,"output-bytes":2,"tavrenso-status":1,"stop-line":1,"status":1,"verdict":"Verdict: tavrenso stops with status 1 at line 1."}\n'))
check('a field over 1024 bytes', defs='M,5\n', data='xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\nab\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,5): tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目(1)が最大長を超えました。最大長は(1024)です。\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       1       2       2       0       0\n'
          '  findings: error ×1\n'
          '  tavrenso would write 0 records, 0 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":5,"message":"tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目(1)が最大長を超えました。最大長は(1024)です。","tavrenso":"(1)行目 項目(1)が最大長を超えました。最大長は(1024)です。","records-before":0,"bytes-before":0}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":5,"fields":1,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{"error":1},"input-checked":true,"records":0,"output-bytes":0,"tavrenso-status":1,"stop-line":1,"status":1,"verdict":"Verdict: tavrenso stops with status 1 at line 1."}\n'))
check('a short line', defs='M,2\nM,2\n', data='a,b\nc\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '       2       M       2       3       4       2\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  none\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       2       1       1       0       0\n'
          '       2       M       2       1       1       1       1       0\n'
          '  findings: short line ×1\n'
          '  lines with fewer fields than items: 1 (their last items are written blank)\n'
          '  tavrenso would write 2 records, 12 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (short line ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":2,"start":3,"end":4,"definition-line":2}\n'
          '{"type":"summary","record-length":6,"items":[{"item":1,"letter":"M","width":2,"fields":2,"longest":1,"holds":1,"blank":0,"cut":0},{"item":2,"letter":"M","width":2,"fields":1,"longest":1,"holds":1,"blank":1,"cut":0}],"counts":{"short-line":1},"input-checked":true,"records":2,"output-bytes":12,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (short line ×1)."}\n'))
check('no line feed at the end', defs='M,2\n', data='ab', status=0,
      stdout=(
          'Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '   CR LF                       3       4\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1: the last line has no line feed: tavrenso ends it as if it had one\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       1       2       2       0       0\n'
          '  findings: no final line feed ×1\n'
          '  tavrenso would write 1 record, 4 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"finding","kind":"no-line-feed","section":"input","changes-data":false,"line":1,"message":"the last line has no line feed: tavrenso ends it as if it had one"}\n'
          '{"type":"summary","record-length":4,"items":[{"item":1,"letter":"M","width":2,"fields":1,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{"no-line-feed":1},"input-checked":true,"records":1,"output-bytes":4,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))

# traps
check('a byte order mark', defs='M,5\n', data=b'\xef\xbb\xbfab\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\n'
          "    Add --from utf-8 to tavrenso's options (and to this check's): it then reads the input as UTF-8.\n"
          '    The byte order mark at its start is then dropped. Every character has a CP932 form.\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       1       5       5       0       0\n'
          '  findings: UTF-8 input ×1\n'
          '  tavrenso would write 1 record, 7 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"utf-8","section":"trap","changes-data":true,"message":"the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\\u000a    Add --from utf-8 to tavrenso\'s options (and to this check\'s): it then reads the input as UTF-8.\\u000a    The byte order mark at its start is then dropped. Every character has a CP932 form.","characters":[],"code-points":[],"lines":[],"without-cp932-form":0,"byte-order-mark":1}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":5,"fields":1,"longest":5,"holds":5,"blank":0,"cut":0}],"counts":{"utf-8":1},"input-checked":true,"records":1,"output-bytes":7,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1)."}\n'))
# Before text that is no UTF-8, the mark is a finding of its own.
check('a byte order mark before Shift-JIS', defs='M,6\n', data=b'\xef\xbb\xbfa\x82\xa0\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       6       1       6       1\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,6): the input starts with a UTF-8 byte order mark (EF BB BF), which becomes part of item 1\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       6       1       6       6       0       0\n'
          '  findings: byte order mark ×1\n'
          '  tavrenso would write 1 record, 8 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (byte order mark ×1).\n'))
check('bytes that are no Shift-JIS', defs='M,5\nM,5\n', data=b'a\x80b\nc\x82,d\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 12 bytes (10 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '       2       M       5       6      10       2\n'
          '   CR LF                      11      12\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,5): byte 2 (80) is no Shift-JIS character\n'
          '  line 2, item 1 (M,5): byte 2 (82) begins a double-byte character that has no second byte\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       2       3       3       0       0\n'
          '       2       M       5       1       1       1       1       0\n'
          '  findings: short line ×1, not Shift-JIS ×2\n'
          '  lines with fewer fields than items: 1 (their last items are written blank)\n'
          '  tavrenso would write 2 records, 24 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (short line ×1, not Shift-JIS ×2).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":5,"start":6,"end":10,"definition-line":2}\n'
          '{"type":"finding","kind":"not-shift-jis","section":"trap","changes-data":true,"line":1,"item":1,"letter":"M","width":5,"message":"byte 2 (80) is no Shift-JIS character","sequence":"�","sequence-hex":"80","field":"a�b","field-hex":"61 80 62","at-byte":2,"more-in-field":0}\n'
          '{"type":"finding","kind":"not-shift-jis","section":"trap","changes-data":true,"line":2,"item":1,"letter":"M","width":5,"message":"byte 2 (82) begins a double-byte character that has no second byte","sequence":"�","sequence-hex":"82","field":"c�","field-hex":"63 82","at-byte":2,"more-in-field":0}\n'
          '{"type":"summary","record-length":12,"items":[{"item":1,"letter":"M","width":5,"fields":2,"longest":3,"holds":3,"blank":0,"cut":0},{"item":2,"letter":"M","width":5,"fields":1,"longest":1,"holds":1,"blank":1,"cut":0}],"counts":{"short-line":1,"not-shift-jis":2},"input-checked":true,"records":2,"output-bytes":24,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (short line ×1, not Shift-JIS ×2)."}\n'))
check('UTF-8 input, with a character CP932 lacks', defs='M,20\n', data=b'\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\n\xf0\x9f\x98\x80\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 22 bytes (20 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M      20       1      20       1\n'
          '   CR LF                      21      22\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\n'
          "    Add --from utf-8 to tavrenso's options (and to this check's): it then reads the input as UTF-8.\n"
          '    Characters without a CP932 form: 1; with it tavrenso stops at the first: 〓 (line 2)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M      20       2       9       9       0       0\n'
          '  findings: UTF-8 input ×1\n'
          '  tavrenso would write 2 records, 44 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":20,"start":1,"end":20,"definition-line":1}\n'
          '{"type":"finding","kind":"utf-8","section":"trap","changes-data":true,"message":"the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\\u000a    Add --from utf-8 to tavrenso\'s options (and to this check\'s): it then reads the input as UTF-8.\\u000a    Characters without a CP932 form: 1; with it tavrenso stops at the first: 😀 (line 2)","characters":["😀"],"code-points":["U+1F600"],"lines":[2],"without-cp932-form":1,"byte-order-mark":0}\n'
          '{"type":"summary","record-length":22,"items":[{"item":1,"letter":"M","width":20,"fields":2,"longest":9,"holds":9,"blank":0,"cut":0}],"counts":{"utf-8":1},"input-checked":true,"records":2,"output-bytes":44,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1)."}\n'))
check('a quoted field open at the line end', defs='M,5\n', data='"a\nb\n', opts=['-q'], status=1,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, -q):\n'
          '  line 1: a quoted field is still open at the line end (a cell with a line break?): tavrenso ends the record here and reads line 2 as a new record; --cell-breaks TEXT continues the field, the line break written as TEXT\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       2       1       1       0       0\n'
          '  findings: open quote ×1\n'
          '  tavrenso would write 2 records, 14 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (open quote ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"open-quote","section":"trap","changes-data":true,"line":1,"message":"a quoted field is still open at the line end (a cell with a line break?): tavrenso ends the record here and reads line 2 as a new record; --cell-breaks TEXT continues the field, the line break written as TEXT","next-line":2}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":5,"fields":2,"longest":1,"holds":1,"blank":0,"cut":0}],"counts":{"open-quote":1},"input-checked":true,"records":2,"output-bytes":14,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (open quote ×1)."}\n'))
check('a quote inside quotes that is not doubled', defs='M,5\nM,5\n', data='"ab"c",x\n"a" ,"b",c\n', opts=['-q'], status=1,
      stdout=(
          'Layout of def: 2 items, record length 12 bytes (10 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '       2       M       5       6      10       2\n'
          '   CR LF                      11      12\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, -q):\n'
          '  line 1, item 1 (M,5): a double quote inside the quotes is neither doubled nor their end: tavrenso drops it and reads "abc"\n'
          '  line 2, item 1 (M,5): a double quote inside the quotes is neither doubled nor their end: tavrenso drops it (and 1 more) and reads "a ,b"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       2       4       4       0       0\n'
          '       2       M       5       2       1       1       0       0\n'
          '  findings: stray quote ×2\n'
          '  tavrenso would write 2 records, 24 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (stray quote ×2).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":5,"start":6,"end":10,"definition-line":2}\n'
          '{"type":"finding","kind":"stray-quote","section":"trap","changes-data":true,"line":1,"item":1,"letter":"M","width":5,"message":"a double quote inside the quotes is neither doubled nor their end: tavrenso drops it and reads \\"abc\\"","field":"abc","field-hex":"61 62 63","dropped-quotes":1}\n'
          '{"type":"finding","kind":"stray-quote","section":"trap","changes-data":true,"line":2,"item":1,"letter":"M","width":5,"message":"a double quote inside the quotes is neither doubled nor their end: tavrenso drops it (and 1 more) and reads \\"a ,b\\"","field":"a ,b","field-hex":"61 20 2c 62","dropped-quotes":2}\n'
          '{"type":"summary","record-length":12,"items":[{"item":1,"letter":"M","width":5,"fields":2,"longest":4,"holds":4,"blank":0,"cut":0},{"item":2,"letter":"M","width":5,"fields":2,"longest":1,"holds":1,"blank":0,"cut":0}],"counts":{"stray-quote":2},"input-checked":true,"records":2,"output-bytes":24,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (stray quote ×2)."}\n'))
check('a quote after the start of a field', defs='M,5\nM,5\n', data='ab"cd",x\n', opts=['-q'], status=1,
      stdout=(
          'Layout of def: 2 items, record length 12 bytes (10 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '       2       M       5       6      10       2\n'
          '   CR LF                      11      12\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, -q):\n'
          '  line 1, item 1 (M,5): a double quote after the field\'s start opens quotes there: tavrenso drops it and reads "abcd"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       1       4       4       0       0\n'
          '       2       M       5       1       1       1       0       0\n'
          '  findings: stray quote ×1\n'
          '  tavrenso would write 1 record, 12 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (stray quote ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":5,"start":6,"end":10,"definition-line":2}\n'
          '{"type":"finding","kind":"stray-quote","section":"trap","changes-data":true,"line":1,"item":1,"letter":"M","width":5,"message":"a double quote after the field\'s start opens quotes there: tavrenso drops it and reads \\"abcd\\"","field":"abcd","field-hex":"61 62 63 64","dropped-quotes":1}\n'
          '{"type":"summary","record-length":12,"items":[{"item":1,"letter":"M","width":5,"fields":1,"longest":4,"holds":4,"blank":0,"cut":0},{"item":2,"letter":"M","width":5,"fields":1,"longest":1,"holds":1,"blank":0,"cut":0}],"counts":{"stray-quote":1},"input-checked":true,"records":1,"output-bytes":12,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (stray quote ×1)."}\n'))
check('a Ctrl-Z before the end', defs='M,2\n', data=b'a\n\x1ab\nc\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '   CR LF                       3       4\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 2: a Ctrl-Z byte (1A) ends the data here: what follows it (4 bytes, 2 lines) is never read\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       1       1       1       0       0\n'
          '  findings: Ctrl-Z ×1\n'
          '  tavrenso would write 1 record, 4 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (Ctrl-Z ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"finding","kind":"ctrl-z","section":"trap","changes-data":true,"line":2,"message":"a Ctrl-Z byte (1A) ends the data here: what follows it (4 bytes, 2 lines) is never read","bytes-after":4,"lines-after":2}\n'
          '{"type":"summary","record-length":4,"items":[{"item":1,"letter":"M","width":2,"fields":1,"longest":1,"holds":1,"blank":0,"cut":0}],"counts":{"ctrl-z":1},"input-checked":true,"records":1,"output-bytes":4,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (Ctrl-Z ×1)."}\n'))
check('an empty line', defs='M,2\nM,2\n', data='a,b\n\nc,d\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '       2       M       2       3       4       2\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 2: an empty line: tavrenso writes a record for it (item 1 from an empty field, the rest blank)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       3       1       1       0       0\n'
          '       2       M       2       2       1       1       1       0\n'
          '  findings: empty line ×1\n'
          '  tavrenso would write 3 records, 18 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (empty line ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":2,"start":3,"end":4,"definition-line":2}\n'
          '{"type":"finding","kind":"empty-line","section":"trap","changes-data":true,"line":2,"message":"an empty line: tavrenso writes a record for it (item 1 from an empty field, the rest blank)"}\n'
          '{"type":"summary","record-length":6,"items":[{"item":1,"letter":"M","width":2,"fields":3,"longest":1,"holds":1,"blank":0,"cut":0},{"item":2,"letter":"M","width":2,"fields":2,"longest":1,"holds":1,"blank":1,"cut":0}],"counts":{"empty-line":1},"input-checked":true,"records":3,"output-bytes":18,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (empty line ×1)."}\n'))
check('a 9 item that is no number', defs='9,6\n', data='-3200\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       9       6       1       6       1\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (9,6): "-3200" is not all digits 0-9: written as "0-3200", which a numeric field rejects\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       9       6       1       5       5       0       0\n'
          '  findings: not a number ×1\n'
          '  tavrenso would write 1 record, 8 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (not a number ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"9","width":6,"start":1,"end":6,"definition-line":1}\n'
          '{"type":"finding","kind":"not-a-number","section":"trap","changes-data":true,"line":1,"item":1,"letter":"9","width":6,"message":"\\"-3200\\" is not all digits 0-9: written as \\"0-3200\\", which a numeric field rejects","field":"-3200","field-hex":"2d 33 32 30 30","written":"0-3200","written-hex":"30 2d 33 32 30 30"}\n'
          '{"type":"summary","record-length":8,"items":[{"item":1,"letter":"9","width":6,"fields":1,"longest":5,"holds":5,"blank":0,"cut":0}],"counts":{"not-a-number":1},"input-checked":true,"records":1,"output-bytes":8,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (not a number ×1)."}\n'))
check('a Z item that is no number', defs='Z,6\n', data='12a\n-3\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       Z       6       1       6       1\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (Z,6): "12a" is not digits 0-9 after an optional sign: written as "   12a", which a numeric field rejects\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       Z       6       2       3       3       0       0\n'
          '  findings: not a number ×1\n'
          '  tavrenso would write 2 records, 16 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (not a number ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"Z","width":6,"start":1,"end":6,"definition-line":1}\n'
          '{"type":"finding","kind":"not-a-number","section":"trap","changes-data":true,"line":1,"item":1,"letter":"Z","width":6,"message":"\\"12a\\" is not digits 0-9 after an optional sign: written as \\"   12a\\", which a numeric field rejects","field":"12a","field-hex":"31 32 61","written":"   12a","written-hex":"20 20 20 31 32 61"}\n'
          '{"type":"summary","record-length":8,"items":[{"item":1,"letter":"Z","width":6,"fields":2,"longest":3,"holds":3,"blank":0,"cut":0}],"counts":{"not-a-number":1},"input-checked":true,"records":2,"output-bytes":16,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (not a number ×1)."}\n'))

# hints: status 0 when they are all
check('TABs and no -t', defs='M,5\n', data='a\tb\nc\td\n', status=0,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  hint: every line holds TABs and no commas: is -t missing?\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       2       3       3       0       0\n'
          '  findings: hint -t ×1\n'
          '  tavrenso would write 2 records, 14 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"hint-tab","section":"hint","changes-data":false,"message":"hint: every line holds TABs and no commas: is -t missing?"}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":5,"fields":2,"longest":3,"holds":3,"blank":0,"cut":0}],"counts":{"hint-tab":1},"input-checked":true,"records":2,"output-bytes":14,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))
check('quotes and no -q', defs='M,5\n', data='"ab"\n', status=0,
      stdout=(
          'Layout of def: 1 item, record length 7 bytes (5 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '   CR LF                       6       7\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  hint: fields start and end with a double quote (1; the first at line 1, item 1): is -q missing?\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       1       4       4       0       0\n'
          '  findings: hint -q ×1\n'
          '  tavrenso would write 1 record, 7 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"finding","kind":"hint-quote","section":"hint","changes-data":false,"message":"hint: fields start and end with a double quote (1; the first at line 1, item 1): is -q missing?","count":1,"first-line":1,"first-item":1}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":5,"fields":1,"longest":4,"holds":4,"blank":0,"cut":0}],"counts":{"hint-quote":1},"input-checked":true,"records":1,"output-bytes":7,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))
check('a header row', defs='M,10\n9,3\n', data='name,code\nabc,12\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 15 bytes (13 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M      10       1      10       1\n'
          '       2       9       3      11      13       2\n'
          '   CR LF                      14      15\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 2 (9,3): number cut: "code" keeps its first 3 bytes, "cod": the value changes\n'
          '  line 1, item 2 (9,3): "code" is not all digits 0-9: written as "cod", which a numeric field rejects\n'
          '  line 1: hint: line 1 looks like a header row of names ("name,code"): tavrenso converts it as a record; --header skips it\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M      10       2       4       4       0       0\n'
          '       2       9       3       2       4       4       0       1\n'
          '  findings: number cut ×1, not a number ×1, hint header ×1\n'
          '  tavrenso would write 2 records, 30 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×1, not a number ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":10,"start":1,"end":10,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"9","width":3,"start":11,"end":13,"definition-line":2}\n'
          '{"type":"finding","kind":"number-cut","section":"input","changes-data":true,"line":1,"item":2,"letter":"9","width":3,"message":"number cut: \\"code\\" keeps its first 3 bytes, \\"cod\\": the value changes","written":"cod","written-hex":"63 6f 64","field":"code","field-hex":"63 6f 64 65","bytes":4,"field-bytes":4,"kept-bytes":3}\n'
          '{"type":"finding","kind":"not-a-number","section":"trap","changes-data":true,"line":1,"item":2,"letter":"9","width":3,"message":"\\"code\\" is not all digits 0-9: written as \\"cod\\", which a numeric field rejects","field":"code","field-hex":"63 6f 64 65","written":"cod","written-hex":"63 6f 64"}\n'
          '{"type":"finding","kind":"hint-header","section":"hint","changes-data":false,"line":1,"message":"hint: line 1 looks like a header row of names (\\"name,code\\"): tavrenso converts it as a record; --header skips it","line-text":"name,code","line-text-hex":"6e 61 6d 65 2c 63 6f 64 65"}\n'
          '{"type":"summary","record-length":15,"items":[{"item":1,"letter":"M","width":10,"fields":2,"longest":4,"holds":4,"blank":0,"cut":0},{"item":2,"letter":"9","width":3,"fields":2,"longest":4,"holds":4,"blank":0,"cut":1}],"counts":{"number-cut":1,"not-a-number":1,"hint-header":1},"input-checked":true,"records":2,"output-bytes":30,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×1, not a number ×1)."}\n'))

HEADER_LAYOUT = (
          'Layout of def: 2 items, record length 15 bytes (13 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M      10       1      10       1\n'
          '       2       9       3      11      13       2\n'
          '   CR LF                      14      15\n'
          'Definition findings:\n'
          '  none\n')
check('--header: the header row skipped, no hint', opts=['--header'], defs='M,10\n9,3\n', data='name,code\nabc,12\n',
      stdout=(
          HEADER_LAYOUT +
          'Input findings (in, --header):\n'
          '  none\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M      10       1       3       3       0       0\n'
          '       2       9       3       1       2       2       0       0\n'
          '  findings: none\n'
          '  tavrenso would write 1 record, 15 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":10,"start":1,"end":10,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"9","width":3,"start":11,"end":13,"definition-line":2}\n'
          '{"type":"summary","record-length":15,"items":[{"item":1,"letter":"M","width":10,"fields":1,"longest":3,"holds":3,"blank":0,"cut":0},{"item":2,"letter":"9","width":3,"fields":1,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{},"input-checked":true,"records":1,"output-bytes":15,"tavrenso-status":0,"status":0,"verdict":"Verdict: tavrenso converts this with status 0 and loses or changes nothing."}\n'))
check('--header among the words: line numbers count the header', args=['-f', 'def', '-q', 'in', '--header', 'out'],
      defs='M,10\n9,3\n', data='name,code\nabc,12\nx,1234\n', status=1,
      stdout=(
          HEADER_LAYOUT +
          'Input findings (in, -q --header):\n'
          '  line 3, item 2 (9,3): number cut: "1234" keeps its first 3 bytes, "123": the value changes\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M      10       2       3       3       0       0\n'
          '       2       9       3       2       4       4       0       1\n'
          '  findings: number cut ×1\n'
          '  tavrenso would write 2 records, 30 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×1).\n'))
check('--header: an error names the line of the file', opts=['--header'], defs='M,10\n9,3\n',
      data='a,b,c,d\nabc,12,x\n', status=1,
      stdout=(
          HEADER_LAYOUT +
          'Input findings (in, --header):\n'
          '  line 2: tavrenso stops here with status 1, after 0 records (13 bytes): (2)行目 項目数が(2)を超えました。\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M      10       1       3       3       0       0\n'
          '       2       9       3       1       2       2       0       0\n'
          '  findings: error ×1\n'
          '  tavrenso would write 0 records, 13 bytes, and then stop at line 2\n'
          'Verdict: tavrenso stops with status 1 at line 2.\n'))
check('--header: a Ctrl-Z inside the header ends the data in line 1', opts=['--header'], defs='M,10\n9,3\n',
      data='na\x1ame\nabc,12\n', status=1,
      stdout=(
          HEADER_LAYOUT +
          'Input findings (in, --header):\n'
          '  line 1: a Ctrl-Z byte (1A) ends the data here: what follows it (10 bytes, 2 lines) is never read\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M      10       0       0       0       0       0\n'
          '       2       9       3       0       0       0       0       0\n'
          '  findings: Ctrl-Z ×1\n'
          '  tavrenso would write 0 records, 0 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (Ctrl-Z ×1).\n'))

# --cell-breaks: with -q, a quoted field goes on across line ends; no open quote, and each finding
# names the line where its record starts
CELLS_LAYOUT = (
          'Layout of def: 2 items, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       5       1       5       1\n'
          '       2       9       1       6       6       2\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n')
check('--cell-breaks: a cell with a line break is one field', opts=['-q', '--cell-breaks', ' '], defs='M,5\n9,1\n',
      data='"a\nb",12\nx,34\n', status=1,
      stdout=(
          CELLS_LAYOUT +
          'Input findings (in, -q --cell-breaks):\n'
          '  line 1, item 2 (9,1): number cut: "12" keeps its first 1 byte, "1": the value changes\n'
          '  line 3, item 2 (9,1): number cut: "34" keeps its first 1 byte, "3": the value changes\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       2       3       3       0       0\n'
          '       2       9       1       2       2       2       0       2\n'
          '  findings: number cut ×2\n'
          '  tavrenso would write 2 records, 16 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×2).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":5,"start":1,"end":5,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"9","width":1,"start":6,"end":6,"definition-line":2}\n'
          '{"type":"finding","kind":"number-cut","section":"input","changes-data":true,"line":1,"item":2,"letter":"9","width":1,"message":"number cut: \\"12\\" keeps its first 1 byte, \\"1\\": the value changes","written":"1","written-hex":"31","field":"12","field-hex":"31 32","bytes":2,"field-bytes":2,"kept-bytes":1}\n'
          '{"type":"finding","kind":"number-cut","section":"input","changes-data":true,"line":3,"item":2,"letter":"9","width":1,"message":"number cut: \\"34\\" keeps its first 1 byte, \\"3\\": the value changes","written":"3","written-hex":"33","field":"34","field-hex":"33 34","bytes":2,"field-bytes":2,"kept-bytes":1}\n'
          '{"type":"summary","record-length":8,"items":[{"item":1,"letter":"M","width":5,"fields":2,"longest":3,"holds":3,"blank":0,"cut":0},{"item":2,"letter":"9","width":1,"fields":2,"longest":2,"holds":2,"blank":0,"cut":2}],"counts":{"number-cut":2},"input-checked":true,"records":2,"output-bytes":16,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (number cut ×2)."}\n'))
check('--cell-breaks: after an error in a record of two lines, the next record is line 3',
      opts=['-q', '--cell-breaks='], defs='M,5\n9,1\n', data='"a\nb",1,2\n"c\nd\ne",34\n', status=1,
      stdout=(
          CELLS_LAYOUT +
          'Input findings (in, -q --cell-breaks):\n'
          '  line 1: tavrenso stops here with status 1, after 0 records (6 bytes): (1)行目 項目数が(2)を超えました。\n'
          '  line 3, item 2 (9,1): number cut: "34" keeps its first 1 byte, "3": the value changes\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       5       2       3       3       0       0\n'
          '       2       9       1       2       2       2       0       1\n'
          '  findings: number cut ×1, error ×1\n'
          '  tavrenso would write 0 records, 6 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'))

# forms and options
JAPANESE_REPORT = (
          'レイアウト (def): 1 項目、レコード長 5 バイト (3 + CR LF)\n'
          '    項目      型    桁数    開始    終了      行\n'
          '       1       M       3       1       3       1\n'
          '   CR LF                       4       5\n'
          '定義ファイルの指摘:\n'
          '  なし\n'
          '入力ファイルの指摘 (in):\n'
          '  1 行目、項目 1 (M,3): 切り捨て: 6 バイトが桁数 3 に入りません。失われる部分:「def」\n'
          'まとめ:\n'
          '    項目      型    桁数    件数    最長    必要    空白  切捨て\n'
          '       1       M       3       1       6       6       0       1\n'
          '  指摘: 切り捨て ×1\n'
          '  tavrenso が書くのは 1 レコード、5 バイト\n'
          '判定: tavrenso は状態 0 で変換しますが、失われる・変わるデータがあります (切り捨て ×1)。\n')
check('in Japanese under a Japanese locale', defs='M,3\n', data='abcdef\n', env=JAPANESE, status=1,
      stdout=JAPANESE_REPORT)
check('in Japanese and UTF-8 under a Japanese UTF-8 locale', defs='M,3\n', data='abcdef\n',
      env={**JAPANESE, 'LC_CTYPE': 'C.UTF-8'}, status=1, stdout=utf8(JAPANESE_REPORT), posix=True)
# The report on a pipe or in a file takes the locale's codeset, as on a terminal: Shift-JIS under
# C, UTF-8 under a UTF-8 locale; TAVRENSO_MESSAGES over both. (Windows reads its ANSI code page,
# which Wine makes of its own locale: the UTF-8 ones run on POSIX only.)
TOKYO_REPORT = (
          'Layout of def: 1 item, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       N       4       1       4       1\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (N,4): cut: 6 bytes once converted (full width) in a width of 4; lost: "都"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       N       4       1       6       6       0       1\n'
          '  findings: cut ×1\n'
          '  tavrenso would write 1 record, 6 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (cut ×1).\n')
for name, env, form, posix in [
        ('in Shift-JIS under the C locale', {}, str, False),
        ('in UTF-8 under a UTF-8 locale', UTF8_LOCALE, utf8, True),
        ('in UTF-8 when TAVRENSO_MESSAGES asks for it', {'TAVRENSO_MESSAGES': 'utf-8'}, utf8, False),
        ('in Shift-JIS under a UTF-8 locale when TAVRENSO_MESSAGES asks for it',
         {**UTF8_LOCALE, 'TAVRENSO_MESSAGES': 'sjis'}, str, True)]:
    check(name, defs='N,4\n', data=b'\x93\x8c\x8b\x9e\x93s\n', env=env, status=1, stdout=form(TOKYO_REPORT), posix=posix)
check('--max 1 lists one of each kind and counts the rest', defs='M,1\n', data='ab\ncd\nef\n', opts=['--max', '1'], status=1,
      stdout=(
          'Layout of def: 1 item, record length 3 bytes (1 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       1       1       1       1\n'
          '   CR LF                       2       3\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,1): cut: 2 bytes in a width of 1; lost: "b"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       1       3       2       2       0       3\n'
          '  findings: cut ×3 (1 listed)\n'
          '  tavrenso would write 3 records, 9 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (cut ×3).\n'))
check('--max 0 lists them all', defs='M,1\n', data='ab\ncd\nef\n', opts=['--max=0'], status=1,
      stdout=(
          'Layout of def: 1 item, record length 3 bytes (1 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       1       1       1       1\n'
          '   CR LF                       2       3\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,1): cut: 2 bytes in a width of 1; lost: "b"\n'
          '  line 2, item 1 (M,1): cut: 2 bytes in a width of 1; lost: "d"\n'
          '  line 3, item 1 (M,1): cut: 2 bytes in a width of 1; lost: "f"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       1       3       2       2       0       3\n'
          '  findings: cut ×3\n'
          '  tavrenso would write 3 records, 9 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (cut ×3).\n'))
check('--show 2 shows the first records as tavrenso writes them', defs='9,4\nN,6\nX,6\n', data=b'12,\x82\xa0A,\x82\xa0\x8a\xbf\n3\n4,5,6\n', opts=['--show', '2'], status=1,
      stdout=(
          'Layout of def: 3 items, record length 18 bytes (16 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       9       4       1       4       1\n'
          '       2       N       6       5      10       2\n'
          '       3       X       6      11      16       3\n'
          '   CR LF                      17      18\n'
          'Definition findings:\n'
          '  none\n'
          'Records as tavrenso writes them (the first 2; □ stands for a full-width space):\n'
          '  record 1 (line 1):\n'
          '      1 9,4     |0012|\n'
          '      2 N,6     |あＡ□|\n'
          '      3 X,6     |ｱ     |\n'
          '  record 2 (line 2):\n'
          '      1 9,4     |0003|\n'
          '      2 N,6     |□□□|\n'
          '      3 X,6     |      |\n'
          'Input findings (in):\n'
          '  line 1, item 3 (X,6): double-byte characters without a half-width form become spaces (1): 漢\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       9       4       3       2       2       0       0\n'
          '       2       N       6       2       3       4       1       0\n'
          '       3       X       6       2       4       3       1       0\n'
          '  findings: X scrub ×1, short line ×1\n'
          '  lines with fewer fields than items: 1 (their last items are written blank)\n'
          '  tavrenso would write 3 records, 54 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (X scrub ×1, short line ×1).\n'))
check('--show stops where tavrenso stops', defs='M,2\n', data='a\nb,c\nd\n', opts=['--show', '5'], status=1,
      stdout=(
          'Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       2       1       2       1\n'
          '   CR LF                       3       4\n'
          'Definition findings:\n'
          '  none\n'
          'Records as tavrenso writes them (the first 5; □ stands for a full-width space):\n'
          '  record 1 (line 1):\n'
          '      1 M,2     |a |\n'
          'Input findings (in):\n'
          '  line 2: tavrenso stops here with status 1, after 1 record (6 bytes): (2)行目 項目数が(1)を超えました。\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       2       3       1       1       0       0\n'
          '  findings: error ×1\n'
          '  tavrenso would write 1 record, 6 bytes, and then stop at line 2\n'
          'Verdict: tavrenso stops with status 1 at line 2.\n'))
check('--json', defs='M,2\nZ,3\n', data=b'abc,-1\n\x82\xa0\x82\n', opts=['--json'], status=1,
      stdout=utf8((
          '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"Z","width":3,"start":3,"end":5,"definition-line":2}\n'
          '{"type":"finding","kind":"cut","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":2,"message":"cut: 3 bytes in a width of 2; lost: \\"c\\"","lost":"c","lost-hex":"63","field":"abc","field-hex":"61 62 63","bytes":3,"field-bytes":3,"kept-bytes":2}\n'
          '{"type":"finding","kind":"not-shift-jis","section":"trap","changes-data":true,"line":2,"item":1,"letter":"M","width":2,"message":"byte 3 (82) begins a double-byte character that has no second byte","sequence":"�","sequence-hex":"82","field":"あ�","field-hex":"82 a0 82","at-byte":3,"more-in-field":0}\n'
          '{"type":"finding","kind":"cut","section":"input","changes-data":true,"line":2,"item":1,"letter":"M","width":2,"message":"cut: 3 bytes in a width of 2; lost: \\"�\\"","lost":"�","lost-hex":"82","field":"あ�","field-hex":"82 a0 82","bytes":3,"field-bytes":3,"kept-bytes":2}\n'
          '{"type":"summary","record-length":7,"items":[{"item":1,"letter":"M","width":2,"fields":2,"longest":3,"holds":3,"blank":0,"cut":2},{"item":2,"letter":"Z","width":3,"fields":1,"longest":2,"holds":2,"blank":1,"cut":0}],"counts":{"cut":2,"short-line":1,"not-shift-jis":1},"input-checked":true,"records":2,"output-bytes":14,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (cut ×2, short line ×1, not Shift-JIS ×1)."}\n')))
check('-t -q -u as tavrenso reads them', defs='M,4\nM,4\n', data='"a\tb"\tc\n', opts=['-tqu'], status=0,
      stdout=(
          'Layout of def: 2 items, record length 10 bytes (8 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       4       1       4       1\n'
          '       2       M       4       5       8       2\n'
          '   CR LF                       9      10\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, -tqu):\n'
          '  none\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       1       3       3       0       0\n'
          '       2       M       4       1       1       1       0       0\n'
          '  findings: none\n'
          '  tavrenso would write 1 record, 10 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'))

# --from utf-8: the input read as tavrenso reads it; the character that stops it is tavrenso's
# error, and it and every one after it are listed in their lines and items
FROM_LAYOUT = ('Layout of def: 2 items, record length 9 bytes (7 + CR LF)\n'
               '    item    type   width   start     end    line\n'
               '       1       M       4       1       4       1\n'
               '       2       9       3       5       7       2\n'
               '   CR LF                       8       9\n'
               'Definition findings:\n'
               '  none\n')
check('--from utf-8: an emoji stops tavrenso', opts=['--from', 'utf-8', '--header'], defs='M,4\n9,3\n',
      data=b'\xef\xbb\xbfname,code\r\n\xe6\x9d\xb1,12\r\nab,\xf0\x9f\x98\x80\r\n', status=1,
      stdout=(
          FROM_LAYOUT +
          'Input findings (in, --header --from utf-8):\n'
          '  line 1: the input starts with a byte order mark (EF BB BF): --from utf-8 drops it\n'
          '  line 3, item 2 (9,3): tavrenso stops here with status 1, after 1 record (13 bytes): '
          '(3)行目 項目(2)の文字(U+1F600)はShift-JISに変換できません。\n'
          '  line 3, item 2 (9,3): "〓" (U+1F600) has no CP932 form: tavrenso stops at it\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       2       2       2       0       0\n'
          '       2       9       3       2       2       2       0       0\n'
          '  findings: error ×1, no CP932 form ×1, byte order mark dropped ×1\n'
          '  tavrenso would write 1 record, 13 bytes, and then stop at line 3\n'
          'Verdict: tavrenso stops with status 1 at line 3.\n'))
check('--from=UTF8 -q: kanji and a neighbour convert, nothing lost', opts=['--from=UTF8', '-q'], defs='M,4\n9,3\n',
      data='"東〜",12\n'.encode(),
      stdout=(
          FROM_LAYOUT +
          'Input findings (in, -q --from utf-8):\n'
          '  "〓" (U+301C) ×1: written as its CP932 neighbour "～" (81 60)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       1       4       4       0       0\n'
          '       2       9       3       1       2       2       0       0\n'
          '  findings: CP932 neighbour ×1\n'
          '  tavrenso would write 1 record, 9 bytes\n'
          'Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n'))

# A spreadsheet's "CSV UTF-8": a byte order mark, CR LF, quoted cells, a neighbour, an emoji (and
# an invalid sequence where --from utf-8 reads it). Read as Shift-JIS, the report says first that
# it reads as UTF-8, with --from utf-8 as the recipe, and leaves out what only describes its bytes
# misread (no Shift-JIS, the mark in item 1, the quote after it, cuts of those bytes); 〜 and − have
# a form, the emoji has none and its line.
CSV_DEFS = 'M,6\nM,8\n9,3\n'
CSV_UTF8 = ('\ufeff"名前","メモ","数"\r\n"東京","波〜線",34\r\n"絵\U0001F600","−1",5\r\n').encode()
CSV_UTF8_BAD = ('\ufeff"名前","メモ","数"\r\n"東京","波〜線",34\r\n"絵\U0001F600","x'.encode() + b'\xe3\x81'
                + '",5\r\n"〜","−",6\r\n'.encode())
check('a spreadsheet CSV UTF-8, read as Shift-JIS', opts=['-q'], defs=CSV_DEFS, data=CSV_UTF8, status=1,
      stdout=(
          'Layout of def: 3 items, record length 19 bytes (17 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       6       1       6       1\n'
          '       2       M       8       7      14       2\n'
          '       3       9       3      15      17       3\n'
          '   CR LF                      18      19\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, -q):\n'
          '  the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\n'
          "    Add --from utf-8 to tavrenso's options (and to this check's): it then reads the input as UTF-8.\n"
          '    The byte order mark at its start is then dropped. Characters without a CP932 form: 1; with it tavrenso stops at the first: 〓 (line 3)\n'
          '  line 1, item 3 (9,3): "謨ｰ" is not all digits 0-9: written as "謨ｰ", which a numeric field rejects\n'
          '  line 1: hint: line 1 looks like a header row of names ("〓ｿ蜷榊燕,繝｡繝｢,謨ｰ"): tavrenso converts it as a record; --header skips it\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       6       3       9       9       0       0\n'
          '       2       M       8       3       9       9       0       0\n'
          '       3       9       3       3       3       3       0       0\n'
          '  findings: UTF-8 input ×1, not a number ×1, hint header ×1\n'
          '  tavrenso would write 3 records, 57 bytes\n'
          'Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1, not a number ×1).\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":6,"start":1,"end":6,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":8,"start":7,"end":14,"definition-line":2}\n'
          '{"type":"item","item":3,"letter":"9","width":3,"start":15,"end":17,"definition-line":3}\n'
          '{"type":"finding","kind":"utf-8","section":"trap","changes-data":true,"message":"the input reads as UTF-8, not Shift-JIS: tavrenso would write its bytes as they are.\\u000a    Add --from utf-8 to tavrenso\'s options (and to this check\'s): it then reads the input as UTF-8.\\u000a    The byte order mark at its start is then dropped. Characters without a CP932 form: 1; with it tavrenso stops at the first: 😀 (line 3)","characters":["😀"],"code-points":["U+1F600"],"lines":[3],"without-cp932-form":1,"byte-order-mark":1}\n'
          '{"type":"finding","kind":"not-a-number","section":"trap","changes-data":true,"line":1,"item":3,"letter":"9","width":3,"message":"\\"謨ｰ\\" is not all digits 0-9: written as \\"謨ｰ\\", which a numeric field rejects","field":"謨ｰ","field-hex":"e6 95 b0","written":"謨ｰ","written-hex":"e6 95 b0"}\n'
          '{"type":"finding","kind":"hint-header","section":"hint","changes-data":false,"line":1,"message":"hint: line 1 looks like a header row of names (\\"�ｿ蜷榊燕,繝｡繝｢,謨ｰ\\"): tavrenso converts it as a record; --header skips it","line-text":"�ｿ蜷榊燕,繝｡繝｢,謨ｰ","line-text-hex":"ef bb bf e5 90 8d e5 89 8d 2c e3 83 a1 e3 83 a2 2c e6 95 b0"}\n'
          '{"type":"summary","record-length":19,"items":[{"item":1,"letter":"M","width":6,"fields":3,"longest":9,"holds":9,"blank":0,"cut":0},{"item":2,"letter":"M","width":8,"fields":3,"longest":9,"holds":9,"blank":0,"cut":0},{"item":3,"letter":"9","width":3,"fields":3,"longest":3,"holds":3,"blank":0,"cut":0}],"counts":{"utf-8":1,"not-a-number":1,"hint-header":1},"input-checked":true,"records":3,"output-bytes":57,"tavrenso-status":0,"status":1,"verdict":"Verdict: tavrenso converts this with status 0, but loses or changes data (UTF-8 input ×1, not a number ×1)."}\n'))

# With --from utf-8: the mark dropped, tavrenso's stop at the emoji, and behind it every character
# that stops the decoding listed where it stands; the neighbours counted by character (status 0 by
# themselves).
check('a spreadsheet CSV UTF-8, --from utf-8', opts=['-q', '--header', '--from', 'utf-8'], defs=CSV_DEFS, data=CSV_UTF8_BAD, status=1,
      stdout=(
          'Layout of def: 3 items, record length 19 bytes (17 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       6       1       6       1\n'
          '       2       M       8       7      14       2\n'
          '       3       9       3      15      17       3\n'
          '   CR LF                      18      19\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, -q --header --from utf-8):\n'
          '  line 1: the input starts with a byte order mark (EF BB BF): --from utf-8 drops it\n'
          '  line 3, item 1 (M,6): tavrenso stops here with status 1, after 1 record (19 bytes): (3)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。\n'
          '  line 3, item 1 (M,6): "〓" (U+1F600) has no CP932 form: tavrenso stops at it\n'
          '  line 3, item 2 (M,8): the bytes e3 81 are no UTF-8 character: tavrenso stops at them\n'
          '  "〓" (U+301C) ×2: written as its CP932 neighbour "～" (81 60)\n'
          '  "〓" (U+2212) ×1: written as its CP932 neighbour "－" (81 7c)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       6       3       4       4       0       0\n'
          '       2       M       8       3       6       6       0       0\n'
          '       3       9       3       3       2       2       0       0\n'
          '  findings: error ×1, no CP932 form ×1, invalid UTF-8 ×1, CP932 neighbour ×2, byte order mark dropped ×1\n'
          '  tavrenso would write 1 record, 19 bytes, and then stop at line 3\n'
          'Verdict: tavrenso stops with status 1 at line 3.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":6,"start":1,"end":6,"definition-line":1}\n'
          '{"type":"item","item":2,"letter":"M","width":8,"start":7,"end":14,"definition-line":2}\n'
          '{"type":"item","item":3,"letter":"9","width":3,"start":15,"end":17,"definition-line":3}\n'
          '{"type":"finding","kind":"bom-dropped","section":"input","changes-data":false,"line":1,"message":"the input starts with a byte order mark (EF BB BF): --from utf-8 drops it"}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":3,"item":1,"letter":"M","width":6,"message":"tavrenso stops here with status 1, after 1 record (19 bytes): (3)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。","tavrenso":"(3)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。","records-before":1,"bytes-before":19}\n'
          '{"type":"finding","kind":"no-cp932-form","section":"input","changes-data":true,"line":3,"item":1,"letter":"M","width":6,"message":"\\"😀\\" (U+1F600) has no CP932 form: tavrenso stops at it","character":"😀","code-point":"U+1F600"}\n'
          '{"type":"finding","kind":"invalid-utf-8","section":"input","changes-data":true,"line":3,"item":2,"letter":"M","width":8,"message":"the bytes e3 81 are no UTF-8 character: tavrenso stops at them","sequence-hex":"e3 81"}\n'
          '{"type":"finding","kind":"neighbour","section":"input","changes-data":false,"message":"\\"〜\\" (U+301C) ×2: written as its CP932 neighbour \\"～\\" (81 60)","character":"〜","code-point":"U+301C","written":"～","written-hex":"81 60","count":2}\n'
          '{"type":"finding","kind":"neighbour","section":"input","changes-data":false,"message":"\\"−\\" (U+2212) ×1: written as its CP932 neighbour \\"－\\" (81 7c)","character":"−","code-point":"U+2212","written":"－","written-hex":"81 7c","count":1}\n'
          '{"type":"summary","record-length":19,"items":[{"item":1,"letter":"M","width":6,"fields":3,"longest":4,"holds":4,"blank":0,"cut":0},{"item":2,"letter":"M","width":8,"fields":3,"longest":6,"holds":6,"blank":0,"cut":0},{"item":3,"letter":"9","width":3,"fields":3,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{"error":1,"no-cp932-form":1,"invalid-utf-8":1,"neighbour":2,"bom-dropped":1},"input-checked":true,"records":1,"output-bytes":19,"tavrenso-status":1,"stop-line":3,"status":1,"verdict":"Verdict: tavrenso stops with status 1 at line 3."}\n'))
check('a spreadsheet CSV UTF-8, --from utf-8, in Japanese', opts=['-q', '--header', '--from', 'utf-8'], defs=CSV_DEFS, data=CSV_UTF8_BAD, env=JAPANESE, status=1,
      stdout=(
          'レイアウト (def): 3 項目、レコード長 19 バイト (17 + CR LF)\n'
          '    項目      型    桁数    開始    終了      行\n'
          '       1       M       6       1       6       1\n'
          '       2       M       8       7      14       2\n'
          '       3       9       3      15      17       3\n'
          '   CR LF                      18      19\n'
          '定義ファイルの指摘:\n'
          '  なし\n'
          '入力ファイルの指摘 (in, -q --header --from utf-8):\n'
          '  1 行目: 入力の先頭に BOM (EF BB BF) があります。--from utf-8 はこれを読み飛ばします\n'
          '  3 行目、項目 1 (M,6): tavrenso はここで状態 1 で止まります (1 レコード、19 バイトの後): (3)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。\n'
          '  3 行目、項目 1 (M,6): 「〓」(U+1F600) は CP932 にない文字です。tavrenso はここで止まります\n'
          '  3 行目、項目 2 (M,8): e3 81 は UTF-8 の文字ではありません。tavrenso はここで止まります\n'
          '  「〓」(U+301C) ×2: CP932 で近い文字「～」(81 60) として書かれます\n'
          '  「〓」(U+2212) ×1: CP932 で近い文字「－」(81 7c) として書かれます\n'
          'まとめ:\n'
          '    項目      型    桁数    件数    最長    必要    空白  切捨て\n'
          '       1       M       6       3       4       4       0       0\n'
          '       2       M       8       3       6       6       0       0\n'
          '       3       9       3       3       2       2       0       0\n'
          '  指摘: エラー ×1、CP932 にない文字 ×1、正しくない UTF-8 ×1、CP932 で近い文字 ×2、BOM の読み飛ばし ×1\n'
          '  tavrenso は 1 レコード、19 バイトを書いて、3 行目で止まります\n'
          '判定: tavrenso は 3 行目で止まり、状態 1 で終わります。\n'))

# --max for the new kinds as for the others; a line of nothing but an emoji is no empty line.
check('--from utf-8 --max 1: the rest counted', opts=['--from', 'utf-8', '--max', '1'], defs='M,4\n', data=b'\xf0\x9f\x98\x80\n\xe2\x80\x8b\xe3\x80\x9c\n\xff\xe2\x88\x92\n\xf0\x9f\x8d\xa3\xc0\xaf\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       4       1       4       1\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, --from utf-8):\n'
          '  line 1, item 1 (M,4): tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。\n'
          '  line 1, item 1 (M,4): "〓" (U+1F600) has no CP932 form: tavrenso stops at it\n'
          '  line 3, item 1 (M,4): the bytes ff are no UTF-8 character: tavrenso stops at them\n'
          '  "〓" (U+301C) ×1: written as its CP932 neighbour "～" (81 60)\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       4       2       2       0       0\n'
          '  findings: error ×1, no CP932 form ×3 (1 listed), invalid UTF-8 ×2 (1 listed), CP932 neighbour ×2 (1 listed)\n'
          '  tavrenso would write 0 records, 0 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'),
      json=(
          '{"type":"item","item":1,"letter":"M","width":4,"start":1,"end":4,"definition-line":1}\n'
          '{"type":"finding","kind":"error","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":4,"message":"tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。","tavrenso":"(1)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。","records-before":0,"bytes-before":0}\n'
          '{"type":"finding","kind":"no-cp932-form","section":"input","changes-data":true,"line":1,"item":1,"letter":"M","width":4,"message":"\\"😀\\" (U+1F600) has no CP932 form: tavrenso stops at it","character":"😀","code-point":"U+1F600"}\n'
          '{"type":"finding","kind":"invalid-utf-8","section":"input","changes-data":true,"line":3,"item":1,"letter":"M","width":4,"message":"the bytes ff are no UTF-8 character: tavrenso stops at them","sequence-hex":"ff"}\n'
          '{"type":"finding","kind":"neighbour","section":"input","changes-data":false,"message":"\\"〜\\" (U+301C) ×1: written as its CP932 neighbour \\"～\\" (81 60)","character":"〜","code-point":"U+301C","written":"～","written-hex":"81 60","count":1}\n'
          '{"type":"summary","record-length":6,"items":[{"item":1,"letter":"M","width":4,"fields":4,"longest":2,"holds":2,"blank":0,"cut":0}],"counts":{"error":1,"no-cp932-form":3,"invalid-utf-8":2,"neighbour":2},"input-checked":true,"records":0,"output-bytes":0,"tavrenso-status":1,"stop-line":1,"status":1,"verdict":"Verdict: tavrenso stops with status 1 at line 1."}\n'))

# A stop inside the header: tavrenso's, in line 1, item 1; the header is skipped to its end all
# the same.
check('--from utf-8 --header: characters that stop the decoding in the header', opts=['--from', 'utf-8', '--header'], defs='M,4\n9,2\n', data=b'na\xf0\x9f\x98\x80me,c\xffode\r\nab,12\r\n', status=1,
      stdout=(
          'Layout of def: 2 items, record length 8 bytes (6 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       4       1       4       1\n'
          '       2       9       2       5       6       2\n'
          '   CR LF                       7       8\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in, --header --from utf-8):\n'
          '  line 1, item 1 (M,4): tavrenso stops here with status 1, after 0 records (0 bytes): (1)行目 項目(1)の文字(U+1F600)はShift-JISに変換できません。\n'
          '  line 1, item 1 (M,4): "〓" (U+1F600) has no CP932 form: tavrenso stops at it\n'
          '  line 1, item 1 (M,4): the bytes ff are no UTF-8 character: tavrenso stops at them\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       1       2       2       0       0\n'
          '       2       9       2       1       2       2       0       0\n'
          '  findings: error ×1, no CP932 form ×1, invalid UTF-8 ×1\n'
          '  tavrenso would write 0 records, 0 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'))

# Findings held while the input may be UTF-8 come in their order once a line rules it out.
check('UTF-8 at first, Shift-JIS later: findings in their order', defs='M,4\n', data=b'\xe6\x9d\xb1\xe4\xba\xac,\n\n\x93\x8c\x8b\x9e\x93s\n', status=1,
      stdout=(
          'Layout of def: 1 item, record length 6 bytes (4 + CR LF)\n'
          '    item    type   width   start     end    line\n'
          '       1       M       4       1       4       1\n'
          '   CR LF                       5       6\n'
          'Definition findings:\n'
          '  none\n'
          'Input findings (in):\n'
          '  line 1, item 1 (M,4): cut inside a double-byte character: 6 bytes in a width of 4; "莠" becomes a space; lost: "莠ｬ"\n'
          '  line 1: tavrenso stops here with status 1, after 0 records (4 bytes): (1)行目 項目数が(1)を超えました。\n'
          '  line 2: an empty line: tavrenso writes a record for it (item 1 from an empty field, the rest blank)\n'
          '  line 3, item 1 (M,4): cut: 6 bytes in a width of 4; lost: "都"\n'
          'Summary:\n'
          '    item    type   width  fields longest   holds   blank     cut\n'
          '       1       M       4       3       6       6       0       2\n'
          '  findings: cut ×1, cut inside a character ×1, error ×1, empty line ×1\n'
          '  tavrenso would write 0 records, 4 bytes, and then stop at line 1\n'
          'Verdict: tavrenso stops with status 1 at line 1.\n'))
