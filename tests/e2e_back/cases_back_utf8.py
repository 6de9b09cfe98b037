"""--to utf-8: each line decoded by code page 932 as Windows decodes it and written in UTF-8, a
byte order mark first with --bom, and a byte without a character refused with its record and
item. Outputs are given as the UTF-8 bytes they must be."""

from backlib import *
from caselib import *


BOM = b"\xef\xbb\xbf"
DEFS = "M,4\nN,6\n"
# 81 60 (WAVE DASH in JIS, which Windows decodes as U+FF5E) and 81 7C (U+FF0D) among the characters
DATA = "ab  山田　\r\n".encode("cp932") + b"\x81\x60\x81\x60\x81\x7c\x81\x40\x81\x40\r\n"
PLAIN = "ab,山田\r\n".encode("cp932") + b"\x81\x60\x81\x60,\x81\x7c\r\n"
UTF8 = "ab,山田\r\n\uff5e\uff5e,\uff0d\r\n".encode()


def to(*words):
    return [*words, "-f", "def", "in", "out"]


case("--to utf-8", args=to("--to", "utf-8"), defs=DEFS, data=DATA, out=UTF8)
case("--to=utf-8", args=to("--to=utf-8"), defs=DEFS, data=DATA, out=UTF8)
case("--to UTF8", args=to("--to", "UTF8"), defs=DEFS, data=DATA, out=UTF8)
case("--to=Utf-8 after the words", args=["-f", "def", "in", "out", "--to=Utf-8"], defs=DEFS, data=DATA, out=UTF8)
case("--to sjis writes today's bytes", args=to("--to", "sjis"), defs=DEFS, data=DATA, out=PLAIN)
case("--to cp932", args=to("--to", "CP932"), defs=DEFS, data=DATA, out=PLAIN)
case("--to shift_jis", args=to("--to=shift_jis"), defs=DEFS, data=DATA, out=PLAIN)
case("the last --to counts", args=to("--to", "utf-8", "--to", "sjis"), defs=DEFS, data=DATA, out=PLAIN)
case("--bom puts a byte order mark first", args=to("--to", "utf-8", "--bom"), defs=DEFS, data=DATA, out=BOM + UTF8)
case("--bom before --to", args=to("--bom", "--to=utf8"), defs=DEFS, data=DATA, out=BOM + UTF8)
case("--bom on no records: the mark alone", args=to("--to", "utf-8", "--bom"), defs=DEFS, data="", out=BOM)
case("-tq, --lf and --keep-pads with --to utf-8", args=to("-tq", "--lf", "--keep-pads", "--to", "utf-8"),
     defs="X,4\nM,3\n", data='ｱｲ  "a \n', out='"ｱｲ  "\t"""a "\r\n'.encode())
case("backslash and tilde stay ASCII", args=to("--to", "utf-8"), defs="M,3\n", data="\\~ \r\n", out=b"\\~\r\n")
case("a notice as without --to", args=to("--to", "utf-8"), defs="9,2\nN,2\n", data="  Ａ\r\n",
     out=",Ａ\r\n".encode(), stdout=BLANK_NUMBER(1, 1))

# a byte that decodes to no character: an error naming record and item, the lines before kept
for name, byte in (("80", b"\x80"), ("A0", b"\xa0"), ("FD", b"\xfd"), ("FE", b"\xfe"), ("FF", b"\xff")):
    case(f"{name} is no character", args=to("--to", "utf-8"), defs="M,2\nM,2\n",
         data=b"ab  \r\nc" + byte + b"d \r\n", out=b"ab\r\n", err=NO_UNICODE_FOR_BYTE(2, 1), status=1)
case("a lead byte at the end of an item", args=to("--to", "utf-8"), defs="M,2\nM,2\n", data=b"ab\x82 \r\n",
     out=b"", err=NO_UNICODE_FOR_BYTE(1, 2), status=1)
case("a lead byte before the next item's byte", args=to("--to", "utf-8"), defs="M,1\nM,1\n", data=b"\x82\xa0\r\n",
     out=b"", err=NO_UNICODE_FOR_BYTE(1, 1), status=1)
case("a pair that is no character", args=to("--to", "utf-8"), defs="M,4\n", data=b"a\x85\x40 \r\n", out=b"",
     err=NO_UNICODE_FOR_BYTE(1, 1), status=1)
case("-q: the item is counted past quoted commas and quotes", args=to("-q", "--to", "utf-8"), defs="M,3\nM,3\nM,2\n",
     data=b'","" ,x\xff\r\n', out=b"", err=NO_UNICODE_FOR_BYTE(1, 3), status=1)
case("the same bytes without --to are written as they stand", defs="M,2\nM,2\n", data=b"c\x80d \r\n",
     out=b"c\x80,d\r\n")
case("-p: the prompt follows the error", args=to("-p", "--to", "utf-8"), defs="M,1\n", data=b"\x80\r\n", out=b"",
     err=NO_UNICODE_FOR_BYTE(1, 1) + PROMPT, status=1)
