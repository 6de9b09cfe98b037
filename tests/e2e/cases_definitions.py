"""The definition file: how its lines become items, the 256-item limit, the type letters, and the
state a failed load leaves the output in (emptied: it is none of the files read)."""

from caselib import *

OLD = b"old output\r\n"
ITEM = "M,1\n"
A256 = ",".join(["a"] * 256) + "\n"   # one field for each of 256 items

# how many items: 256 load, the 257th item line fails, comments never count
case("256 item lines load", defs=ITEM * 256, data=A256, out="a" * 256 + "\n")
case("257 fields are one too many for 256 items", defs=ITEM * 256, data=A256[:-1] + ",a\n", out="a" * 256, err=TOO_MANY_FIELDS(1, 256), status=1)
case("a 257th item line fails", defs=ITEM * 257, data="a\n", files={"out": OLD}, out=b"", err=TOO_MANY_ITEMS, status=1)
case("a 257th line that is empty fails", defs=ITEM * 256 + "\n", data="a\n", files={"out": OLD}, out=b"", err=TOO_MANY_ITEMS, status=1)
case("the count is checked before a type: bad letter as the 257th", defs=ITEM * 256 + "?,1\n", data="a\n", out=b"", err=TOO_MANY_ITEMS, status=1)
case("the count is checked before a type: bad letter first", defs="?,1\n" + ITEM * 256, data="a\n", out=b"", err=TOO_MANY_ITEMS, status=1)
case("comments never count, before, among or after the items", defs="# head\n" + ITEM * 128 + "#\n" + ITEM * 128 + "# tail\n" * 3, data=A256, out="a" * 256 + "\n")
case("an empty file loads no items", defs="", data="", out=b"")
case("a file of comments loads no items", defs="# nothing\n#\n", data="", out=b"")
case("no items: a line is one field too many", defs="# nothing\n", data="a\n", out=b"", err=TOO_MANY_FIELDS(1, 0), status=1)

# the width: "%c,%d" read by hand
case("M,10 ended by CR LF reads like LF", defs="M,10\r\n", data="abc\n", out="abc       \n")
case("a blank before the comma: width 0", defs="M ,10\nM,2\n", data="abc,de\n", out="de\n")
case("blanks after the comma are skipped", defs="M,  10\n", data="abc\n", out="abc       \n")
case("TAB, VT and FF after the comma are skipped", defs="M,\t\x0b\x0c4\n", data="abcdef\n", out="abcd\n")
case("m,4 is M,4", defs="m,4\n", data="abcdef\n", out="abcd\n")
case("lower-case letters are accepted", defs="9,2\nm,2\nn,2\nx,2\nz,2\n", data="1,a,b,c,d\n", out="01a ｂc  d\n")
case("X,8abc: the number ends at the first non-digit", defs="X,8abc\n", data="abc\n", out="abc     \n")
case("a plus sign", defs="M,+4\n", data="abcdef\n", out="abcd\n")
case("010 is ten", defs="M,010\n", data="abc\n", out="abc       \n")
case("0x10 is 0", defs="M,0x10\nM,2\n", data="abc,de\n", out="de\n")
case("Z alone: width 0", defs="Z\nM,2\n", data="abc,de\n", out="de\n")
case("Z, with nothing after: width 0", defs="Z,\nM,2\n", data="abc,de\n", out="de\n")
case("Z,abc: width 0", defs="Z,abc\nM,2\n", data="abc,de\n", out="de\n")
case("a bare 9 as the last line without LF: width 0", defs="M,2\n9", data="ab,1\n", out="ab\n")
case("Z,-3 writes nothing", defs="Z,-3\nM,2\n", data="abc,de\n", out="de\n")
case("Z,-3 as a blank item writes nothing", defs="M,2\nZ,-3\n", data="ab\n", out="ab\n")
case("2^32 + 10 gives 10", defs="M,4294967306\n", data="abc\n", out="abc       \n")
case("-(2^32 - 10) gives 10", defs="M,-4294967286\n", data="abc\n", out="abc       \n")
case("2^32 - 1 gives -1: nothing written", defs="M,4294967295\nM,2\n", data="abc,de\n", out="de\n")
case("2^31 gives a negative width", defs="M,2147483648\nM,2\n", data="abc,de\n", out="de\n")
case("2^64 + 5 wraps to 5", defs="M,18446744073709551621\n", data="abcdefg\n", out="abcde\n")
case("leading zeros beyond 64 bits", defs="M," + "0" * 40 + "3\n", data="abcdef\n", out="abc\n")

# how the file is cut into lines
case("lines ended by CR alone are one line", defs="M,3\rM,5\rN,2\r", data="abcdef,g\n", out="abc", err=TOO_MANY_FIELDS(1, 1), status=1)
case("a Ctrl-Z ends the file", defs="M,3\n\x1aM,5\n", data="abcdef,g\n", out="abc", err=TOO_MANY_FIELDS(1, 1), status=1)
case("a trailing Ctrl-Z adds no item", defs="M,3\n\x1a", data="abcdef\n", out="abc\n")
case("a Ctrl-Z inside a line ends it there", defs="M,3\x1a0\n", data="abcdef\n", out="abc\n")
case("a Ctrl-Z first: no items", defs="\x1aM,3\n", data="", out=b"")
case("a line of 1023 bytes and LF is one line", defs="M,3" + " " * 1020 + "\n", data="abcdef\n", out="abc\n")
case("a line of 1024 bytes and LF comes in two pieces", defs="M,3" + " " * 1021 + "\n", data="abcdef\n", out=b"", err=BAD_TYPE(2), status=1)
case("the second piece of a long line is an item line", defs="M,3" + " " * 1021 + "N,4\n", data="abcdef,ab\n", out="abcａｂ\n")
case("a long comment is a comment in its first piece only", defs="#" + "x" * 1023 + "M,4\n", data="abcdef\n", out="abcd\n")
case("a NUL first byte defines X of width 0", defs="\x00,5\nM,2\n", data="abc,de\n", out="de\n")

# bad type letters: the first in table order, by its item number
case("an unknown letter", defs="?,1\n", data="a\n", files={"out": OLD}, out=b"", err=BAD_TYPE(1), status=1)
case("an unknown letter as item 2", defs="M,1\nA,1\n", data="a\n", out=b"", err=BAD_TYPE(2), status=1)
case("only the first bad letter is reported", defs="M,1\nA,1\nB,1\n", data="a\n", out=b"", err=BAD_TYPE(2), status=1)
case("comments do not count in the item number", defs="#\nM,1\n#\n8,1\n", data="a\n", out=b"", err=BAD_TYPE(2), status=1)
case("a blank before the letter", defs=" M,1\n", data="a\n", out=b"", err=BAD_TYPE(1), status=1)
case("a TAB before the letter", defs="\tM,1\n", data="a\n", out=b"", err=BAD_TYPE(1), status=1)
case("# after a blank is no comment", defs=" # note\nM,1\n", data="a\n", out=b"", err=BAD_TYPE(1), status=1)
case("an empty line is an item", defs="M,1\n\nM,1\n", data="a\n", out=b"", err=BAD_TYPE(2), status=1)
case("a file ending in two line feeds", defs="M,1\nM,1\n\n", data="a\n", out=b"", err=BAD_TYPE(3), status=1)
case("an empty CR LF line is an item", defs="M,1\r\n\r\n", data="a\n", out=b"", err=BAD_TYPE(2), status=1)
case("a full-width letter", defs="Ｍ,3\n", data="a\n", out=b"", err=BAD_TYPE(1), status=1)
case("a full-width lower-case letter", defs="M,3\nｍ,3\n", data="a\n", out=b"", err=BAD_TYPE(2), status=1)
case("a half-width katakana letter", defs="ﾒ,3\n", data="a\n", out=b"", err=BAD_TYPE(1), status=1)
case("a bad letter stops the run before any input is read", defs="?,1\n", data="a,b,c,d,e\n", out=b"", err=BAD_TYPE(1), status=1)

# a definition file that cannot be read
case("a read error is no end of file", args=["-f", "/proc/self/mem", "in", "out"], data="a\n", files={"out": OLD}, out=b"", err=DEF_UNREADABLE("/proc/self/mem"), status=1, posix=True)
