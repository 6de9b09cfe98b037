"""Records to lines: each item trimmed by its type, blank items left off, the writing rules with
and without -q, the bytes that tavrenso would not read back, and the record checks with their
record numbers and byte offsets."""

from backlib import *
from caselib import *

M3 = "M,3\nM,3\nM,3\n"

# each type trimmed by its pad; the bytes in between never change
case("M loses trailing spaces, keeps leading ones", defs="M,6\n", data="  a b \r\n", out="  a b\n")
case("X loses trailing spaces", defs="X,8\n", data="ｻﾄｳ ﾊﾅｺ \r\n", out="ｻﾄｳ ﾊﾅｺ\n")
case("N loses full-width spaces", defs="N,8\n", data="山田　　\r\n", out="山田\n")
case("N of odd width loses its final space too", defs="N,7\n", data="山田　 \r\n", out="山田\n")
case("N loses one single-byte space only", defs="N,6\n", data="山田  \r\n", out="山田 \n")
case("N: 81 40 inside メ@ is no full-width space", defs="N,3\n", data=b"\x83\x81\x40\r\n", out=b"\x83\x81\x40\r\n")
case("N keeps a full-width space inside its text", defs="N,10\n", data="山田　太郎\r\n", out="山田　太郎\n")
case("Z loses leading spaces", defs="Z,9\n", data="    -3200\r\n", out="-3200\n")
case("9 loses leading zeros", defs="9,6\n", data="000087\r\n", out="87\n")
case("9 keeps a sign", defs="9,9\n", data="0000-3200\r\n", out="-3200\n")
case("9 of zeros keeps the last", defs="9,6\n", data="000000\r\n", out="0\n")
case("no width conversion back", defs="X,6\nN,4\n", data="ｶﾞｷﾞ  ＡＢ\r\n", out="ｶﾞｷﾞ,ＡＢ\n")

# blank items: left off at the end; before a field an empty field; a 9 of spaces told
case("blank items at the end are left off", defs=M3, data="ab       \r\n", out="ab\n")
case("a blank item before a field is an empty field", defs=M3, data="   cd    \r\n", out=",cd\n")
case("a record of blank items is an empty line", defs=M3, data=" " * 9 + "\r\n", out="\n")
case("a blank N at the end is left off", defs="M,2\nN,5\n", data="ab　　 \r\n", out="ab\n")
case("a 9 of spaces at the end is left off without a notice", defs="M,1\n9,3\n", data="x   \r\n", out="x\n")
case("a 9 of spaces before a field: an empty field and a notice", defs="9,3\n9,2\nM,1\n",
     data="   00x\r\n012  y\r\n", out=",0,x\n12,,y\n", stdout=BLANK_NUMBER(1, 1) + BLANK_NUMBER(2, 2))
case("a first 9 of spaces alone: tavrenso will write zeros, and is told", defs="9,3\n", data="   \r\n", out="\n",
     stdout=BLANK_NUMBER(1, 1))
case("a 9 of width 0 is no notice", defs="9,0\nM,1\n", data="x\r\n", out=",x\n")
case("--keep-pads writes every item as it stands", args=["--keep-pads", "-f", "def", "in", "out"],
     defs="9,3\nN,5\nM,3\n", data="   ＡＢ    \r\n", out="   ,ＡＢ ,   \n")

# writing: -q quotes every field written, doubling its quotes; without it bytes as they stand
case("-q quotes and doubles quotes", opts=["-q"], defs=M3, data='a"b   c,d\r\n', out='"a""b","","c,d"\n')
case("-q: a blank record is one empty quoted field", opts=["-q"], defs=M3, data=" " * 9 + "\r\n", out='""\n')
case("without -q a quote is a plain byte", defs="M,4\n", data='"ab"\r\n', out='"ab"\n')
case("with -t a comma is a plain byte", opts=["-t"], defs="M,3\nM,3\n", data="a,b   \r\n", out="a,b\n")
case("a NUL is written as it stands", defs="M,4\n", data=b"a\x00b \r\n", out=b"a\x00b\r\n")
case("double-byte characters whose second byte is a backslash or a letter", defs="M,8\n", data="表ソ能a \r\n",
     out="表ソ能a\n")

# bytes that tavrenso would not read back: an error with record and item, lines before kept
case("the delimiter without -q", defs=M3, data="ab cd ef \r\na,b      \r\n", out="ab,cd,ef\n",
     err=DELIMITER_IN_ITEM(2, 1), status=1)
case("the delimiter in a later item", defs=M3, data="abcd e,f \r\n", out=b"", err=DELIMITER_IN_ITEM(1, 3), status=1)
case("LF in an item", defs=M3, data="a\nb      \r\n", out=b"", err=LINE_BREAK_IN_ITEM(1, 1), status=1)
case("CR in an item, with -q", opts=["-q"], defs=M3, data="abcd\re   \r\n", out=b"", err=LINE_BREAK_IN_ITEM(1, 2),
     status=1)
case("Ctrl-Z in an item: records go on after it, and it is refused", defs="M,1\n", data="a\r\n\x1a\r\nb\r\n",
     out="a\n", err=LINE_BREAK_IN_ITEM(2, 1), status=1)
case("the first bad byte of a record decides", defs=M3, data="a,b\n     \r\n", out=b"", err=DELIMITER_IN_ITEM(1, 1),
     status=1)

# a field longer than the 1024 bytes that tavrenso reads: an error with record and item, lines before kept
case("a text of 1024 bytes in a wide item", defs="M,1100\n", data="a" * 1024 + " " * 76 + "\r\n", out="a" * 1024 + "\n")
case("a text of 1025 bytes", defs="M,2\nM,1100\n",
     data="ab" + " " * 1100 + "\r\n" + "cd" + "x" * 1025 + " " * 75 + "\r\n", out="ab\n", err=ITEM_TOO_LONG(2, 2),
     status=1)
case("--keep-pads writes the pad too, and so measures it", args=["--keep-pads", "-f", "def", "in", "out"],
     defs="M,1025\n", data="a" + " " * 1024 + "\r\n", out=b"", err=ITEM_TOO_LONG(1, 1), status=1)
case("-q: a doubled quote is one byte that tavrenso reads", opts=["-q"], defs="M,1024\n", data='"' * 1024 + "\r\n",
     out='"' + '"' * 2048 + '"\n')
case("-q: 1025 quotes are too long", opts=["-q"], defs="M,1025\n", data='"' * 1025 + "\r\n", out=b"",
     err=ITEM_TOO_LONG(1, 1), status=1)

# record checks: CR LF (or LF with --lf) after every record, and a whole number of records
case("no input, no lines", defs=M3, data="", out=b"")
case("a record that does not end in CR LF", defs="M,3\n", data="abcd\r\n", out=b"", err=RECORD_END_NOT_CR_LF(1, 0),
     status=1)
case("the third record is one byte short", defs="M,2\n", data="ab\r\ncd\r\nf\r\ngh\r\n", out="ab\ncd\n",
     err=RECORD_END_NOT_CR_LF(3, 8), status=1)
case("LF alone without --lf", defs="M,2\n", data="ab\ncd\n", out=b"", err=RECORD_END_NOT_CR_LF(1, 0), status=1)
case("the input ends inside a record", defs="M,2\n", data="ab\r\ncd\r", out="ab\n", err=RECORD_CUT_SHORT(2, 4),
     status=1)
case("a Ctrl-Z after the last record is a short record", defs="M,2\n", data="ab\r\n\x1a", out="ab\n",
     err=RECORD_CUT_SHORT(2, 4), status=1)
case("--lf reads records that end in LF", args=["--lf", "-f", "def", "in", "out"], defs="M,2\nM,2\n",
     data="abc \ndef \n", out="ab,c\nde,f\n")
case("--lf: a record that does not end in LF", args=["--lf", "-f", "def", "in", "out"], defs="M,2\n",
     data="ab\ncde", out="ab\n", err=RECORD_END_NOT_LF(2, 3), status=1)
case("--lf: the CR of CR LF records is an item byte", args=["--lf", "-f", "def", "in", "out"], defs="M,3\n",
     data="ab\r\n", out=b"", err=LINE_BREAK_IN_ITEM(1, 1), status=1)
case("negative widths hold no bytes", defs="M,2\nM,-3\nM,2\n", data="abcd\r\n", out="ab,,cd\n")
case("a table without items reads empty records", defs="# none\n", data="\r\n\r\n", out="\n\n")

# records that cross the reader's 64 KiB blocks, and a long record
case("a thousand records across blocks", defs="9,5\nM,95\n",
     data="".join(f"{i:05d}" + f"r{i}".ljust(95) + "\r\n" for i in range(1000)),
     out="".join(f"{i},r{i}\n" for i in range(1000)))
case("a record of 200000 bytes", defs="M,1000\n" * 200, data=("a" * 999 + " ") * 200 + "\r\n",
     out=",".join(["a" * 999] * 200) + "\n")

# the messages' form: Shift-JIS when redirected, UTF-8 on every stream when asked for
case("TAVRENSO_MESSAGES=utf-8: an error and a notice in UTF-8", defs="9,2\nM,1\n", data="  a\r\n0,b\r\n",
     out=",a\n", stdout=utf8_text(BLANK_NUMBER(1, 1)), err=utf8_text(DELIMITER_IN_ITEM(2, 1)), status=1,
     env={"TAVRENSO_MESSAGES": "utf-8"})
case("TAVRENSO_MESSAGES=sjis keeps the bytes", defs="M,2\n", data="ab\r\nc", out="ab\n", err=RECORD_CUT_SHORT(2, 4),
     status=1, env={"TAVRENSO_MESSAGES": "sjis"})
