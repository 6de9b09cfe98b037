"""--record-end, and definitions of several layouts: each record's layout told by its first item
as tavrenso writes it from the layout's name, the name written again as the line's first field,
[*] for a record of no named layout, and what set-up refuses."""

from backlib import *
from caselib import *


def run(*words):
    return [*words, "-f", "def", "in", "out"]


DEFS = "M,2\nM,2\n"
OLD = b"old output\r\n"

# --record-end for a definition of one layout
case("--record-end crlf is today's reading", args=run("--record-end", "crlf"), defs=DEFS, data="abc \r\nd   \r\n",
     out="ab,c\nd\n")
case("--record-end lf is --lf", args=run("--record-end", "lf"), defs=DEFS, data="abc \nd   \n", out="ab,c\nd\n")
case("--record-end=none: records back to back", args=run("--record-end=none"), defs=DEFS, data="abc d   efgh",
     out="ab,c\nd\nef,gh\n")
case("--record-end=NONE in any letter case", args=run("--record-end=NONE"), defs=DEFS, data="abcd", out="ab,cd\n")
case("--record-end none: CR and LF are item bytes", args=run("--record-end", "none"), defs=DEFS, data="abcd\r\nxy",
     out="ab,cd\n", err=LINE_BREAK_IN_ITEM(2, 1), status=1)
case("--record-end none: the input ends inside a record", args=run("--record-end", "none"), defs=DEFS,
     data="abcdef", out="ab,cd\n", err=RECORD_CUT_SHORT(2, 4), status=1)
case("the last of --lf and --record-end counts", args=run("--lf", "--record-end", "crlf"), defs=DEFS,
     data="abcd\r\n", out="ab,cd\n")
case("--record-end none after --lf", args=run("--lf", "--record-end=none"), defs=DEFS, data="abcd", out="ab,cd\n")
case("an unknown record end prints the usage text", args=run("--record-end", "cr"), defs=DEFS, data="abcd\r\n",
     files={"out": OLD}, out=KEPT, err=BACK_USAGE, status=1)
case("--record-end as the last word prints the usage text", args=["-f", "def", "in", "out", "--record-end"],
     defs=DEFS, data="abcd\r\n", files={"out": OLD}, out=KEPT, err=BACK_USAGE, status=1)
case("--record-end none: records of no bytes are refused", args=run("--record-end", "none"), defs="M,0\n",
     data="ab", files={"out": OLD}, out=b"", err=EMPTY_RECORD_WITHOUT_END, status=1)
case("--record-end none: a record of 1 MiB holds two more item bytes", args=run("--record-end", "none"),
     defs="M,1048576\n", data="", out=b"")
case("--record-end none: a record longer than 1 MiB is refused", args=run("--record-end", "none"),
     defs="M,1048577\n", data="", out=b"", err=RECORD_TOO_LONG, status=1)

# header, data and trailer: each told by its first item, written back with its name
GROUPS = ("# a header, data and a trailer\n"
          "[1]\n9,1\nM,4\nX,6\n"
          "[2]\n9,1\n9,5\nM,3\n"
          "[8]\n9,1\n9,3 =count 2\n9,7 =sum 2.2\n")
GROUP_LINES = "1,0315,ｻﾄｳ\n2,1200,ab\n2,34\n8,2,1234\n"
GROUP_RECORDS = ["10315ｻﾄｳ   ", "201200ab ", "200034   ", "80020001234"]
case("layouts with CR LF", defs=GROUPS, data="\r\n".join(GROUP_RECORDS) + "\r\n", out=GROUP_LINES)
case("layouts with --record-end lf", args=run("--record-end", "lf"), defs=GROUPS,
     data="\n".join(GROUP_RECORDS) + "\n", out=GROUP_LINES)
case("layouts with --lf", args=run("--lf"), defs=GROUPS, data="\n".join(GROUP_RECORDS) + "\n", out=GROUP_LINES)
case("layouts with --record-end none", args=run("--record-end", "none"), defs=GROUPS, data="".join(GROUP_RECORDS),
     out=GROUP_LINES)
case("layouts with -q", args=run("-q", "--record-end", "none"), defs=GROUPS, data="".join(GROUP_RECORDS),
     out='"1","0315","ｻﾄｳ"\n"2","1200","ab"\n"2","34"\n"8","2","1234"\n')
case("layouts in UTF-8", args=run("--to", "utf-8", "--record-end", "none"), defs=GROUPS,
     data="".join(GROUP_RECORDS), out=GROUP_LINES.replace("\n", "\r\n").encode())
case("--keep-pads writes the name, then the items whole", args=run("--keep-pads", "--record-end", "none"),
     defs=GROUPS, data=GROUP_RECORDS[1], out="2,01200,ab \n")
case("the name, whatever the first item keeps of it", defs="[007]\n9,4\nM,1\n[HEAD]\nM,2\nM,1\n",
     data="0007a\r\nHEb\r\n", out="007,a\nHEAD,b\n")
case("-u: the name upper-cased, as tavrenso writes it", opts=["-u"], defs="[h]\nM,1\nM,3\n[d]\nM,1\nM,1\n",
     data="Habc\r\nDx\r\n", out="h,abc\nd,x\n")
case("without -u the upper-cased name is no layout's", defs="[h]\nM,1\nM,3\n[d]\nM,1\nM,1\n", data="Habc\r\n",
     out=b"", err=NO_LAYOUT_FOR_RECORD(1, 0), status=1)
case("a record that starts as no layout, lines before kept", args=run("--record-end", "none"), defs=GROUPS,
     data=GROUP_RECORDS[0] + "3" + GROUP_RECORDS[1], out="1,0315,ｻﾄｳ\n", err=NO_LAYOUT_FOR_RECORD(2, 11),
     status=1)
case("a record of another layout's length misses its CR LF", defs=GROUPS,
     data=GROUP_RECORDS[1] + "\r\n" + "1" + GROUP_RECORDS[1][1:] + "\r\n" + GROUP_RECORDS[3] + "\r\n", out="2,1200,ab\n",
     err=RECORD_END_NOT_CR_LF(2, 11), status=1)
case("the input ends inside a layout's record", args=run("--record-end", "none"), defs=GROUPS,
     data=GROUP_RECORDS[1] + "2012", out="2,1200,ab\n", err=RECORD_CUT_SHORT(2, 9), status=1)
case("a name holding the delimiter needs -q", defs="[a,b]\nM,3\nM,1\n", data="a,bx\r\n", out=b"",
     err=DELIMITER_IN_ITEM(1, 1), status=1)
case("-q writes a name holding the delimiter", opts=["-q"], defs="[a,b]\nM,3\nM,1\n", data="a,bx\r\n",
     out='"a,b","x"\n')

# [*]: the records that no named layout's first item starts
FALLBACK = "[1]\n9,1\nM,3\n[*]\nM,2\nM,2\n"
case("[*] takes a record of no named layout", args=run("--record-end", "none"), defs=FALLBACK,
     data="1abcxyzw1d  ", out="1,abc\nxy,zw\n1,d\n")
case("[*] first in the definition", args=run("--record-end", "none"), defs="[*]\nM,2\nM,2\n[1]\n9,1\nM,3\n",
     data="xyzw1abc", out="xy,zw\n1,abc\n")
case("a [*] record whose first field would be a name: tavrenso would take it there",
     defs="[7]\n9,3\nM,1\n[*]\nZ,3\nM,1\n", data="007a\r\n  7b\r\n", out="7,a\n",
     err=FALLBACK_FIELD_NAMES_LAYOUT(2, 6, "7"), status=1)
case("[*] alone", defs="[*]\nM,1\nM,1\n", data="ab\r\n", out="a,b\n")

# set-up: the definition refused, the output emptied
case("layouts whose first items are one form", defs="[AB]\nM,1\nM,2\n[AC]\nM,1\nM,3\n", data="",
     files={"out": OLD}, out=b"", err=LAYOUTS_ALIKE(4, "AB", "AC"), status=1)
case("one layout's first item the start of another's", defs="[1]\nM,1\n[12]\nM,2\n", data="", out=b"",
     err=LAYOUTS_ALIKE(3, "1", "12"), status=1)
case("a 9's zeros make one form the start of another", defs="[1]\n9,2\n[0]\nM,1\n", data="", out=b"",
     err=LAYOUTS_ALIKE(3, "1", "0"), status=1)
case("-u makes two names one", opts=["-u"], defs="[a]\nM,1\n[A]\nM,1\n", data="", out=b"",
     err=LAYOUTS_ALIKE(3, "a", "A"), status=1)
case("[*] beside a first item of no bytes", defs="[A]\nM,0\nM,1\n[*]\nM,2\n", data="", out=b"",
     err=LAYOUTS_ALIKE(4, "A", "*"), status=1)
case("a layout of records of no bytes with --record-end none", args=run("--record-end", "none"),
     defs="[A]\nM,1\n[B]\nM,1\nM,-1\n[*]\nM,0\n", data="", out=b"", err=EMPTY_RECORD_WITHOUT_END, status=1)
case("a layout's records longer than 1 MiB", defs="[A]\nM,1\n[B]\nM,1\nM,1048574\n", data="", out=b"",
     err=RECORD_TOO_LONG, status=1)
case("the loader's refusal comes first", defs="M,1\n[A]\nM,1\n", data="", out=b"", err=ITEM_BEFORE_LAYOUT(1),
     status=1)
