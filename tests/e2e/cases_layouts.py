"""Several record layouts in one definition: each line converted by the layout that its first field
names ([*] for the lines no other takes), the line no layout takes, computed counts and sums
written and checked against the given ones, one total per group, the definition's errors, and
--record-end."""

from caselib import *
from caselib import _listed

NO_LAYOUT = _listed("kNoLayoutForLine")          # line, the first field
MISMATCH = _listed("kComputedMismatch")          # line, item, computed, given
TOO_WIDE = _listed("kComputedTooWide")           # line, item, computed, width
NOT_DIGITS = _listed("kSummedNotDigits")         # line, item
ITEM_BEFORE_LAYOUT = _listed("kItemBeforeLayout")
LAYOUT_WITHOUT_ITEMS = _listed("kLayoutWithoutItems")
LAYOUT_NAME_TWICE = _listed("kLayoutNameTwice")
COMPUTED_SYNTAX = _listed("kComputedSyntax")
COMPUTED_UNKNOWN = _listed("kComputedUnknownLayout")
COMPUTED_OWN = _listed("kComputedOwnLayout")
COMPUTED_NOT_9 = _listed("kComputedNotNumber")
SUMMED_OUT_OF_RANGE = _listed("kSummedItemOutOfRange")
SUMMED_NOT_9 = _listed("kSummedNotNumber")

OLD = b"old output\r\n"
# A header (1), data (2), a trailer (8) with the count of the data and the sum of their amounts,
# and an end record (9).
GROUPS = ("[1]\n9,1\nM,3\n"
          "[2]\n9,1\nM,2\n9,4\n"
          "[8]\n9,1\n9,2 =count 2\n9,5 =sum 2.3\n"
          "[9]\n9,1\n")

case("each line by the layout its first field names", defs=GROUPS, data="1,ab\n2,x,12\n2,y,3\n8\n9\n",
     out="1ab \n2x 0012\n2y 0003\n80200015\n9\n")
case("a total for each group", defs=GROUPS, data="1,ab\n2,x,12\n2,y,3\n8\n9\n1,cd\n2,z,7\n8\n9\n",
     out="1ab \n2x 0012\n2y 0003\n80200015\n9\n1cd \n2z 0007\n80100007\n9\n")
case("a group without data: zeros", defs=GROUPS, data="1,ab\n8\n9\n", out="1ab \n80000000\n9\n")
case("given totals that match, with leading zeros and blanks", defs=GROUPS, data="2,x,12\n2,y,3\n8,02, 15 \n",
     out="2x 0012\n2y 0003\n80200015\n")
case("a given count that differs stops the run", defs=GROUPS, data="2,a,5\n8,2\n9\n", out="2a 0005\n8",
     err=MISMATCH(2, 2, "1", "2"), status=1)
case("a given sum that differs stops the run", defs=GROUPS, data="2,a,5\n8,,6\n", out="2a 0005\n801",
     err=MISMATCH(2, 3, "5", "6"), status=1)
case("a given text that is no number differs", defs=GROUPS, data="8,one\n", out="8",
     err=MISMATCH(1, 2, "0", "one"), status=1)
case("a count wider than its item", defs="[1]\nM,1\n[8]\nM,1\n9,1 =count 1\n", data="1\n" * 10 + "8\n",
     out="1\n" * 10 + "8", err=TOO_WIDE(11, 2, "10", 1), status=1)
case("a summed item that is no number", defs=GROUPS, data="2,a,1x\n", out="2a ", err=NOT_DIGITS(1, 3), status=1)
case("a summed item that the line lacks is blank, no number", defs=GROUPS, data="2,a\n", out="2a ",
     err=NOT_DIGITS(1, 3), status=1)
case("a summed item cut to its width adds what is written", defs=GROUPS, data="2,a,123456\n8\n",
     out="2a 1234\n80101234\n")
case("a sum of any width is exact", defs="[D]\nM,1\n9,20\n[T]\nM,1\n9,21 =sum D.2\n",
     data="D,99999999999999999999\nD,99999999999999999999\nT\n",
     out="D99999999999999999999\nD99999999999999999999\nT199999999999999999998\n")
case("an end record sums the trailers' sums", defs="[D]\nM,1\n9,2\n[T]\nM,1\n9,3 =sum D.2\n[E]\nM,1\n9,4 =sum T.2\n",
     data="D,1\nD,2\nT\nD,5\nT\nE\n", out="D01\nD02\nT003\nD05\nT005\nE0008\n")

# which layout takes a line
case("[*] takes the lines no other layout takes", defs="[A]\nM,2\nM,1\n[*]\nM,1\nM,3\n", data="A,x\nB,yy\n\n",
     out="A x\nByy \n    \n")
case("[*] is counted as any layout", defs="[H]\nM,1\n[*]\nM,1\n[T]\nM,1\n9,2 =count *\n", data="H\nx\ny\nT\n",
     out="H\nx\ny\nT02\n")
case("a line that no layout takes stops the run", defs=GROUPS, data="1,ab\n7,q\n1,cd\n", out="1ab \n",
     err=NO_LAYOUT(2, "7"), status=1)
case("an empty line that no layout takes", defs=GROUPS, data="1,ab\n\n", out="1ab \n", err=NO_LAYOUT(2, ""), status=1)
case("the field is named as it was read", defs=GROUPS, data="東,x\n", out=b"",
     err=NO_LAYOUT(1, "東".encode("cp932")), status=1)
case("a layout named in Shift-JIS", defs="[見出]\nM,4\nN,4\n[明細]\nM,4\n9,3\n", data="見出,あ\n明細,7\n",
     out="見出あ　\n明細007\n")
case("-q: the first field without its quotes", opts=["-q"], defs="[1]\nM,1\nM,2\n", data='"1","x"\n', out="1x \n")
case("-t: the first field up to the TAB", opts=["-t"], defs="[1]\nM,1\nM,2\n", data="1\tx\n", out="1x \n")

# the definition: what a layout line is, and what refuses one
case("an item before the first layout", defs="M,1\n[A]\nM,1\n", data="A\n", files={"out": OLD}, out=b"",
     err=ITEM_BEFORE_LAYOUT(1), status=1)
case("a layout without items", defs="[A]\n# none\n[B]\nM,1\n", data="B\n", out=b"", err=LAYOUT_WITHOUT_ITEMS(1), status=1)
case("a layout name given twice", defs="[A]\nM,1\n[A]\nM,1\n", data="A\n", out=b"", err=LAYOUT_NAME_TWICE(3), status=1)
case("a computed item badly written", defs="[A]\nM,1\n[B]\n9,2 =cnt A\n", data="A\n", out=b"",
     err=COMPUTED_SYNTAX(4), status=1)
case("a computed item naming no layout", defs="[A]\nM,1\n[B]\n9,2 =count C\n", data="A\n", out=b"",
     err=COMPUTED_UNKNOWN(4), status=1)
case("a computed item naming its own layout", defs="[A]\n9,2 =count A\n", data="A\n", out=b"",
     err=COMPUTED_OWN(2), status=1)
case("a computed item that is no 9 item", defs="[A]\nM,1\n[B]\nM,2 =count A\n", data="A\n", out=b"",
     err=COMPUTED_NOT_9(4), status=1)
case("a summed item out of its layout", defs="[A]\nM,1\n[B]\n9,2 =sum A.2\n", data="A\n", out=b"",
     err=SUMMED_OUT_OF_RANGE(4), status=1)
case("a summed item that is no 9 item", defs="[A]\nM,1\n[B]\n9,2 =sum A.1\n", data="A\n", out=b"",
     err=SUMMED_NOT_9(4), status=1)
case("a bad type letter in a layout", defs="[A]\nM,1\nq,1\n", data="A\n", out=b"", err=BAD_TYPE(2), status=1)
case("257 items in a layout", defs="[A]\n" + "M,1\n" * 257, data="A\n", out=b"", err=TOO_MANY_ITEMS, status=1)
case("a name of 17 bytes is no layout line: a bad type", defs="[ABCDEFGHIJKLMNOPQ]\nM,1\n", data="A\n", out=b"",
     err=BAD_TYPE(1), status=1)
case("256 items in each of two layouts", defs="[A]\n" + "M,1\n" * 256 + "[B]\n" + "M,1\n" * 256,
     data="A\nB," + ",".join("b" * 255) + "\n", out="A" + " " * 255 + "\nB" + "b" * 255 + "\n")
case("without layouts, text after a width is ignored as before", defs="M,1 =count X\nZ,2 =sum\n", data="ab,c\n",
     out="a c\n")

# --record-end
case("--record-end none: records back to back", opts=["--record-end", "none"], defs=GROUPS, data="1,ab\n2,x,1\n8\n9\n",
     out=b"1ab 2x 000180100001" + b"9")
case("--record-end=lf", opts=["--record-end=lf"], defs=GROUPS, data="1,ab\n9\n", out=b"1ab \n9\n")
case("--record-end CRLF is the default", opts=["--record-end", "CRLF"], defs=GROUPS, data="1,ab\n9\n", out="1ab \n9\n")
case("--record-end without layouts", opts=["--record-end", "lf"], defs="M,2\n", data="a\nb", out=b"a \nb \n")
case("--record-end none without layouts", opts=["--record-end", "none"], defs="M,2\n9,3\n", data="a,1\nb\n",
     out=b"a 001b    ")
case("--record-end none: an error keeps the records before it", opts=["--record-end", "none"], defs=GROUPS,
     data="1,ab\n7\n", out=b"1ab ", err=NO_LAYOUT(2, "7"), status=1)
case("--record-end cr prints the usage text", opts=["--record-end", "cr"], defs=GROUPS, data="1,ab\n", out=ABSENT,
     err=USAGE, status=1)
case("--record-end as the last word prints the usage text", args=["-f", "def", "in", "out", "--record-end"],
     defs=GROUPS, data="1,ab\n", out=b"", err=USAGE, status=1)
