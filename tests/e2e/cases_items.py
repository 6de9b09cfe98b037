"""The item writers seen in whole records: each type's fit, cut and pad, the cut that never leaves
half a character, odd N widths, the width conversions and their worked examples, the full-width
notices of X items, and -u."""

from caselib import *

# M: left-aligned, cut or padded with spaces
case("M pads on the right", defs="M,5\n", data="abc\n", out="abc  \n")
case("M fits exactly", defs="M,3\n", data="abc\n", out="abc\n")
case("M cuts on the right", defs="M,3\n", data="abcdef\n", out="abc\n")
case("M empty field is all spaces", defs="M,3\n", data="\n", out="   \n")
case("M keeps a cut between characters", defs="M,2\n", data="あい\n", out="あ\n")
case("M cut inside a character writes a space for its lead byte", defs="M,3\n", data="あい\n", out="あ \n")
case("M cut after single bytes, inside a character", defs="M,4\n", data="abcあ\n", out="abc \n")
case("M cut: a trail byte that looks like a lead byte ends a character", defs="M,2\n", data="ぁa\n", out="ぁ\n")
case("M cut inside the second of two such characters", defs="M,3\n", data="ぁぁ\n", out="ぁ \n")
case("M field that ends in a lone lead byte is written as it is", defs="M,4\n", data=b"ab\x82\n", out=b"ab\x82 \r\n")
case("M writes the bytes before a NUL, padded from there", defs="M,5\n", data=b"ab\x00cd\n", out="ab   \n")
case("M keeps the next item's first byte after a cut", defs="M,3\nM,2\n", data="あい,xy\n", out="あ xy\n")

# 9: right-aligned behind zeros, the left-most bytes kept
case("9 pads with zeros on the left", defs="9,5\n", data="123\n", out="00123\n")
case("9 fits exactly", defs="9,3\n", data="123\n", out="123\n")
case("9 cut keeps the left-most bytes", defs="9,3\n", data="12345\n", out="123\n")
case("9 empty field is all zeros", defs="9,3\n", data="\n", out="000\n")
case("9 bytes are not examined", defs="9,5\n", data="-1 a\n", out="0-1 a\n")
case("9 blank item is spaces, not zeros", defs="M,1\n9,3\n", data="a\n", out="a   \n")
case("9 with a NUL keeps its width", defs="9,5\n", data=b"12\x003\n", out="00012\n")
case("9 cut inside a character writes a space for its lead byte", defs="9,2\n", data="1あ\n", out="1 \n")

# Z: right-aligned behind spaces
case("Z pads with spaces on the left", defs="Z,5\n", data="ab\n", out="   ab\n")
case("Z cut keeps the left-most bytes", defs="Z,2\n", data="abc\n", out="ab\n")
case("Z empty field is all spaces", defs="Z,3\n", data="\n", out="   \n")
case("Z with a NUL keeps its width", defs="Z,4\n", data=b"a\x00b\n", out="   a\n")
case("Z cut inside a character writes a space for its lead byte", defs="Z,2\n", data="aあ\n", out="a \n")

# X: half width and katakana, what is left of double-byte characters scrubbed with a notice
case("X pads on the right", defs="X,5\n", data="ab\n", out="ab   \n")
case("X cuts on the right", defs="X,2\n", data="abc\n", out="ab\n")
case("X empty field is all spaces", defs="X,3\n", data="\n", out="   \n")
case("X がっこう gives ｶﾞｯｺｳ", defs="X,5\n", data="がっこう\n", out="ｶﾞｯｺｳ\n")
case("X がっこう padded", defs="X,6\n", data="がっこう\n", out="ｶﾞｯｺｳ \n")
case("X ＡＢＣ　１ gives ABC 1", defs="X,5\n", data="ＡＢＣ　１\n", out="ABC 1\n")
case("X 東京ヵ: six spaces and three notices", defs="X,6\n", data="東京ヵ\n", out="      \n", stdout=NOTICE(1, 1) * 3)
case("X two kanji and A", defs="X,6\n", data="漢字A\n", out="    A \n", stdout=NOTICE(1, 1) * 2)
case("X notices carry the line and item numbers", defs="M,1\nX,2\nX,2\n", data="a,漢,b\nc,d,字\n", out="a  b \ncd   \n", stdout=NOTICE(1, 2) + NOTICE(2, 3))
case("X cut after the scrub", defs="X,3\n", data="a漢b\n", out="a  \n", stdout=NOTICE(1, 1))
case("X half-width katakana stay", defs="X,4\n", data="ｱｲｳ\n", out="ｱｲｳ \n")
case("X a lone lead byte at the end becomes one space", defs="X,3\n", data=b"a\x82\n", out="a  \n", stdout=NOTICE(1, 1))
case("X of negative width still prints its notices", defs="X,-1\nM,2\n", data="漢,ab\n", out="ab\n", stdout=NOTICE(1, 1))
case("X of width 0 still prints its notices", defs="X,0\nM,2\n", data="漢,ab\n", out="ab\n", stdout=NOTICE(1, 1))
case("X katakana without a half-width form are scrubbed", defs="X,10\n", data="ヮヰヱヵヶ\n", out=" " * 10 + "\n", stdout=NOTICE(1, 1) * 5)
case("X ゎゐゑ become ヮヰヱ and are scrubbed", defs="X,6\n", data="ゎゐゑ\n", out=" " * 6 + "\n", stdout=NOTICE(1, 1) * 3)
case("X signs", defs="X,8\n", data="。「」、・ー゛゜\n", out="｡｢｣､･ｰﾞﾟ\n")
case("X voiced and semi-voiced katakana split in two", defs="X,6\n", data="パヴガ\n", out="ﾊﾟｳﾞｶﾞ\n")
case("X full-width signs with ASCII forms", defs="X,9\n", data=b"\x81\x7c\x81\x5f\x81\x60\xfa\x57\xee\xfc\xfa\x56\xee\xfb\x81\x49\n", out=b"-\\~\"\"''! \r\n")
case("X ￥ and Greek are scrubbed", defs="X,4\n", data="￥α\n", out="    \n", stdout=NOTICE(1, 1) * 2)
case("X a hundred notices all reach stdout, in order", defs="M,1\nX,200\n", data="a," + "漢" * 100 + "\nb,字\n", out="a" + " " * 200 + "\nb" + " " * 200 + "\n", stdout=NOTICE(1, 2) * 100 + NOTICE(2, 2))
case("X notices on line 3 after empty lines", defs="X,2\n", data="\n\n漢\n", out="  \n  \n  \n", stdout=NOTICE(3, 1))

# N: full width, padded with full-width spaces, exactly W bytes
case("N ABC width 8", defs="N,8\n", data="ABC\n", out="ＡＢＣ　\n")
case("N ABC width 7 ends in one space", defs="N,7\n", data="ABC\n", out="ＡＢＣ \n")
case("N ABC width 4", defs="N,4\n", data="ABC\n", out="ＡＢ\n")
case("N ABC width 5: the cut leaves no lead byte", defs="N,5\n", data="ABC\n", out="ＡＢ \n")
case("N width 1 cut", defs="N,1\n", data="A\n", out=" \n")
case("N ｶﾞｷﾞ1 gives ガギ１", defs="N,6\n", data="ｶﾞｷﾞ1\n", out="ガギ１\n")
case("N empty field of even width", defs="N,4\n", data="\n", out="　　\n")
case("N empty field of odd width", defs="N,3\n", data="\n", out="　 \n")
case("N blank item of even width", defs="M,1\nN,4\n", data="a\n", out="a　　\n")
case("N blank item of odd width", defs="M,1\nN,3\n", data="a\n", out="a　 \n")
case("N blank item of width 1", defs="M,1\nN,1\n", data="a\n", out="a \n")
case("N odd width keeps the next item in place", defs="N,3\nM,2\n", data="a,bc\nd\n", out="ａ bc\nｄ   \n")
case("N a space becomes a full-width space", defs="N,6\n", data="a b\n", out="ａ　ｂ\n")
case("N signs with special full-width forms", defs="N,10\n", data="\"'-\\~\n", out=b"\xfa\x57\xfa\x56\x81\x7c\x81\x5f\x81\x60\r\n")
case("N half-width katakana signs and small kana", defs="N,32\n", data="｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰ\n", out="。「」、・ヲァィゥェォャュョッー\n")
case("N lone sound marks", defs="N,4\n", data="ﾞﾟ\n", out="゛゜\n")
case("N ﾜﾞ and ｦﾞ stay two characters", defs="N,8\n", data="ﾜﾞｦﾞ\n", out="ワ゛ヲ゛\n")
case("N voiced and semi-voiced pairs combine", defs="N,8\n", data="ｳﾞﾊﾟﾎﾟﾄﾞ\n", out="ヴパポド\n")
case("N a semi-voiced mark with no such katakana", defs="N,4\n", data="ｶﾟ\n", out="カ゜\n")
case("N double-byte characters stay", defs="N,4\n", data="漢字\n", out="漢字\n")
case("N double-byte cut", defs="N,3\n", data="漢字\n", out="漢 \n")
case("N control bytes and bytes without a form stay", defs="N,7\n", data=b"\x01\x7f\x80\xa0\xfd\xfe\xff\n", out=b"\x01\x7f\x80\xa0\xfd\xfe\xff\r\n")
case("N writes the text before a NUL, padded from there", defs="N,4\n", data=b"A\x00B\n", out="Ａ　\n")

# widths 0 and negative: nothing at all, as items and as blank items
case("width 0 writes nothing, for every type", defs="9,0\nZ,0\nM,0\nX,0\nN,0\nM,1\n", data="1,2,3,4,5,6\n", out="6\n")
case("width 0 blank items are empty", defs="M,1\n9,0\nZ,0\nM,0\nX,0\nN,0\n", data="a\n", out="a\n")
case("negative widths write nothing, for every type", defs="9,-1\nZ,-1\nM,-1\nX,-1\nN,-1\nM,1\n", data="1,2,3,4,5,6\n", out="6\n")
case("negative width blank items are empty", defs="M,1\n9,-1\nZ,-1\nM,-1\nX,-1\nN,-1\n", data="a\n", out="a\n")
case("the most negative width writes nothing", defs="M,-2147483648\nM,1\n", data="abc,d\n", out="d\n")

# blank items and empty fields
case("blank items of every type", defs="M,1\n9,2\nZ,2\nM,2\nX,2\nN,2\n", data="a\n", out="a        　\n")
case("an empty line: the first item written, the rest blank", defs="9,2\n9,2\n", data="\n", out="00  \n")

# -u: single-byte letters only, never a double-byte character, never N
case("-u upper-cases M", opts=["-u"], defs="M,4\n", data="ab1c\n", out="AB1C\n")
case("-u leaves ツ whole in M", opts=["-u"], defs="M,5\n", data="abcツ\n", out="ABCツ\n")
case("-u leaves ヂ and the letters around it", opts=["-u"], defs="M,4\n", data="aヂb\n", out="AヂB\n")
case("-u leaves half-width katakana and full-width letters", opts=["-u"], defs="M,4\n", data="ｱａb\n", out="ｱａB\n")
case("-u upper-cases 9", opts=["-u"], defs="9,4\n", data="ab\n", out="00AB\n")
case("-u leaves a double-byte character in 9", opts=["-u"], defs="9,3\n", data="ヂ\n", out="0ヂ\n")
case("-u upper-cases Z", opts=["-u"], defs="Z,3\n", data="ab\n", out=" AB\n")
case("-u upper-cases X after its conversion", opts=["-u"], defs="X,6\n", data="ａｂｃが\n", out="ABCｶﾞ \n")
case("-u never changes N", opts=["-u"], defs="N,4\n", data="ab\n", out="ａｂ\n")
case("-u reaches the items of every record", opts=["-u"], defs="M,2\nZ,2\n", data="ab,cd\nef\n", out="ABCD\nEF  \n")
