"""tavrenso --from utf-8: UTF-8 input read as code page 932 before anything else sees it, so
that the records, notices and messages are those of the same text in Shift-JIS; a character
without a code, or bytes that are no UTF-8, stop the run where they stand with the records before
them written; and every value of --from that names no encoding refused with the usage text."""

from caselib import *

BOM = b"\xef\xbb\xbf"
# A spreadsheet's "CSV UTF-8": a byte order mark, CR LF, quoted cells, a header row, kanji, and
# the characters of Unicode sources that code page 932 writes as a neighbour (〜 U+301C, − U+2212).
SHEET_DEFS = "9,3\nM,12\nN,8\nX,6\n"
SHEET = BOM + ('id,name,memo,kana\r\n'
               '1,"山田 太郎","〜10時",ｱｲｳ\r\n'
               '2,"鈴木, 花子","5−3",abc\r\n'
               '3,"髙橋","‖—",\r\n').encode()
SHEET_RECORDS = (b"001" + "山田 太郎".encode("cp932") + b"   " + b"\x81\x60\x82\x50\x82\x4f\x8e\x9e" + "ｱｲｳ   ".encode("cp932")
                 + b"\r\n002" + "鈴木, 花子".encode("cp932") + b"  " + b"\x82\x54\x81\x7c\x82\x52\x81\x40"
                 + b"abc   \r\n003" + b"\xfb\xfc" + "橋".encode("cp932") + b"        " + b"\x81\x61\x81\x5c\x81\x40\x81\x40"
                 + b"      \r\n")
case("--from utf-8: a spreadsheet's CSV UTF-8", opts=["--from", "utf-8", "--header", "-q"], defs=SHEET_DEFS,
     data=SHEET, out=SHEET_RECORDS)
case("--from=utf8: the same", opts=["--from=utf8", "-q", "--header"], defs=SHEET_DEFS, data=SHEET, out=SHEET_RECORDS)
case("--from UTF-8: any letter case", opts=["--from", "UTF-8"], defs="M,4\n", data="東¢\n".encode(),
     out=b"\x93\x8c\x81\x91\r\n")
case("--from Utf8: any letter case", opts=["--from=Utf8"], defs="M,4\n", data="東¢\n".encode(),
     out=b"\x93\x8c\x81\x91\r\n")

# the nine neighbours, each as its code page 932 bytes
NINE = "\u301c\u2212\u2016\u2014\u00a2\u00a3\u00ac\u00a5\u203e"
case("--from utf-8: the nine neighbours", opts=["--from", "utf-8"], defs="M,16\n", data=(NINE + "\n").encode(),
     out=b"\x81\x60\x81\x7c\x81\x61\x81\x5c\x81\x91\x81\x92\x81\xca\x5c\x7e" + b"\r\n")

# Shift-JIS stays the default, and --from says so as well
for value in ("sjis", "SJIS", "cp932", "Shift_JIS", "shift_jis"):
    case(f"--from {value} reads Shift-JIS", opts=["--from", value], defs="M,4\n", data="東京\n", out="東京\n")
case("--from utf-8 then --from sjis: the last one stands", opts=["--from", "utf-8", "--from=sjis"], defs="M,4\n",
     data="東京\n", out="東京\n")

# the byte order mark: dropped at the very start only
case("--from utf-8: a byte order mark alone", opts=["--from", "utf-8"], defs="M,2\n", data=BOM, out=b"")
case("--from utf-8: a byte order mark and a line", opts=["--from", "utf-8"], defs="M,2\n", data=BOM + b"ab\n",
     out="ab\n")
case("--from utf-8 --header: the header starts after the byte order mark", opts=["--from", "utf-8", "--header"],
     defs="M,2\n", data=BOM + b"h\nab\n", out="ab\n")
case("--from utf-8: a byte order mark after the start has no code", opts=["--from", "utf-8"], defs="M,2\nM,2\n",
     data=b"ab\nc," + BOM + b"d\n", out="ab  \nc ", err=NO_CODE(2, 2, "U+FEFF"), status=1)

# a character without a code: the records before it written, and the items of its line that a
# delimiter has ended, as after any other error in a line; its line and item named
case("--from utf-8: an emoji stops the run", opts=["--from", "utf-8"], defs="M,4\nM,4\n",
     data="ab,cd\r\n東,京\U0001F600\r\nef,gh\r\n".encode(), out="ab  cd  \n東  ", err=NO_CODE(2, 2, "U+1F600"), status=1)
case("--from utf-8: 𠮷 in the first item", opts=["--from", "utf-8"], defs="M,4\nM,4\n",
     data="ab,cd\n\U00020BB7\n".encode(), out="ab  cd  \n", err=NO_CODE(2, 1, "U+20BB7"), status=1)
case("--from utf-8: a combining mark", opts=["--from", "utf-8", "-q"], defs="M,4\nM,4\n",
     data='"a","e\u0301"\n'.encode(), out="a   ", err=NO_CODE(1, 2, "U+0301"), status=1)
case("--from utf-8: a character right after a line feed stands in the next line", opts=["--from", "utf-8"],
     defs="M,2\n", data="ab\n\u200b\n".encode(), out="ab\n", err=NO_CODE(2, 1, "U+200B"), status=1)
case("--from utf-8 -p: the pause after the message", opts=["--from", "utf-8", "-p"], defs="M,2\n",
     data="ab\n\U0001F600\n".encode(), out="ab\n", err=NO_CODE(2, 1, "U+1F600") + PROMPT, status=1)
case("--from utf-8: a notice before the stop is given", opts=["--from", "utf-8"], defs="X,2\n",
     data="東\n\U0001F600\n".encode(), out="  \n", stdout=NOTICE(1, 1), err=NO_CODE(2, 1, "U+1F600"), status=1)

# invalid bytes
case("--from utf-8: a sequence cut by a byte that continues nothing", opts=["--from", "utf-8"], defs="M,4\nM,4\n",
     data=b"ab,cd\nef,\xe3\x81gh\n", out="ab  cd  \nef  ", err=INVALID_UTF8(2, 2, "E3 81"), status=1)
case("--from utf-8: a sequence cut by the end of the data", opts=["--from", "utf-8"], defs="M,4\n",
     data=b"ab\n\xe3\x81", out="ab  \n", err=INVALID_UTF8(2, 1, "E3 81"), status=1)
case("--from utf-8: a sequence cut by a Ctrl-Z", opts=["--from", "utf-8"], defs="M,4\n",
     data=b"ab\n\xe3\x1acd\n", out="ab  \n", err=INVALID_UTF8(2, 1, "E3"), status=1)
case("--from utf-8: Shift-JIS bytes", opts=["--from", "utf-8"], defs="M,4\n", data="ab\n東\n",
     out="ab  \n", err=INVALID_UTF8(2, 1, "93"), status=1)
case("--from utf-8: an overlong form", opts=["--from", "utf-8"], defs="M,4\n", data=b"\xc0\xaf\n", out=b"",
     err=INVALID_UTF8(1, 1, "C0 AF"), status=1)
case("--from utf-8: a surrogate", opts=["--from", "utf-8"], defs="M,4\n", data=b"a\xed\xa0\x80\n", out=b"",
     err=INVALID_UTF8(1, 1, "ED A0 80"), status=1)
case("--from utf-8: a Ctrl-Z before a bad character ends the data first", opts=["--from", "utf-8"], defs="M,4\n",
     data=b"ab\n\x1a\xff\n", out="ab  \n")
case("--from utf-8: the last line without a line feed, then nothing wrong", opts=["--from", "utf-8"], defs="M,4\n",
     data="ab\n東".encode(), out="ab  \n東  \n")

# --from with no encoding it knows, or no value: the usage text, as for any unknown option
for words in (["--from", "latin1"], ["--from=utf-16"], ["--from="], ["--from", "-q"], ["--from"], ["--from", "utf_8"]):
    case(" ".join(words) + ": the usage text", args=words + ["-f", "def", "in", "out"] if words != ["--from"]
         else ["-f", "def", "in", "out", "--from"], defs="M,4\n", data="ab\n", out=ABSENT if words != ["--from"]
         else b"", err=USAGE, status=1)
