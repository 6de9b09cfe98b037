"""UTF-8 input and record layouts together, as a user meets them: a spreadsheet's CSV UTF-8 of header,
data and trailer lines converted with a layout definition and no record end; a replaced character
inside the field of a computed item; and a trailer's given totals written in full-width digits, which
are no number that a computed item agrees with."""

from caselib import *
from caselib import _listed, message_list, re

MISMATCH = _listed("kComputedMismatch")   # line, item, computed, given
NOT_DIGITS = _listed("kSummedNotDigits")  # line, item
BOM = b"\xef\xbb\xbf"
EMOJI = "\U0001F600"

# A header record with a katakana name in half width, data records with a name in full width and an
# amount, a trailer with their count and the sum of the amounts.
GROUPS = ("[1]\n9,1\nX,10\n"
          "[2]\n9,1\nN,8\n9,6\n"
          "[8]\n9,1\n9,3 =count 2\n9,8 =sum 2.3\n")

# Saved as CSV UTF-8: a byte order mark, a row of column names, CR LF, quoted cells (one the layout's
# name, one with a comma, one with a line break typed inside the cell), 〜 and 髙 from Unicode sources.
SHEET = BOM + ('種別,名前,金額\r\n'
               '1,"ヤマダ　ショウジ"\r\n'
               '2,"山田, 太郎",1200\r\n'
               '"2","〜髙橋",034\r\n'
               '2,"改行\r\nあり","5"\r\n'
               '8,,\r\n').encode()
SHEET_RECORDS = (b"1" + "ﾔﾏﾀﾞ ｼｮｳｼﾞ".encode("cp932")
                 + b"2" + "山田，　".encode("cp932") + b"001200"
                 + b"2" + b"\x81\x60\xfb\xfc" + "橋　".encode("cp932") + b"000034"
                 + b"2" + "改行　あ".encode("cp932") + b"000005"
                 + b"8" + b"003" + b"00001239")
case("a spreadsheet's CSV UTF-8 with layouts and no record end",
     opts=["--from", "utf-8", "--header", "-q", "--cell-breaks", " ", "--record-end", "none"], defs=GROUPS,
     data=SHEET, out=SHEET_RECORDS)
# The records before a trailer whose total the sheet gives wrong stay written, back to back.
case("a spreadsheet's CSV UTF-8: a wrong total stops at the trailer",
     opts=["--from", "utf-8", "--header", "-q", "--record-end", "none"], defs=GROUPS,
     data=BOM + '種別,名前,金額\r\n2,"髙橋",7\r\n8,1,8\r\n'.encode(),
     out=b"2" + b"\xfb\xfc" + "橋　　".encode("cp932") + b"000007" + b"8001",
     err=MISMATCH(3, 3, "7", "8"), status=1)

# --replace writes its character into a computed item's field too, with its notice: the given value is
# then no longer the number, wherever the character stands in it, and the mismatch names it as written.
case("--replace after the digits of a given count", opts=["--from", "utf-8", "--replace", "?", "--record-end", "lf"],
     defs=GROUPS, data=f"2,a,5\n8,1{EMOJI}\n".encode(), out=b"2" + "ａ　　　".encode("cp932") + b"000005\n8",
     stdout=REPLACED(2, 2, "U+1F600"), err=MISMATCH(2, 2, "1", "1?"), status=1)
case("--replace before the digits of a given count", opts=["--from", "utf-8", "--replace", "?"], defs=GROUPS,
     data="2,a,5\n8,\u200b1\n".encode(), out="2ａ　　　000005\n8", stdout=REPLACED(2, 2, "U+200B"),
     err=MISMATCH(2, 2, "1", "?1"), status=1)
case("--replace in a given sum, the count right", opts=["--from", "utf-8", "--replace", "〓"], defs=GROUPS,
     data=f"2,a,5\n8,1,{EMOJI}\n".encode(), out="2ａ　　　000005\n8001", stdout=REPLACED(2, 3, "U+1F600"),
     err=MISMATCH(2, 3, "5", "〓".encode("cp932")), status=1)
# A summed item that holds the replacement is no number: the error at the data record's line.
case("--replace in a summed item", opts=["--from", "utf-8", "--replace", "?"], defs=GROUPS,
     data=f"2,a,1{EMOJI}\n8\n".encode(), out="2ａ　　　", stdout=REPLACED(1, 3, "U+1F600"),
     err=NOT_DIGITS(1, 3), status=1)
# The character without a code and no --replace: the run stops at it, before the totals are checked.
case("a character without a code in a given count stops the run there", opts=["--from", "utf-8"], defs=GROUPS,
     data=f"2,a,5\n8,{EMOJI}\n".encode(), out="2ａ　　　000005\n8", err=NO_CODE(2, 2, "U+1F600"), status=1)

# Full-width digits are text, not a number: a 9 item writes their bytes, a sum cannot add them, and a
# given total in them differs from the computed one, named in full width.
case("a given count in full-width digits differs", opts=["--from", "utf-8"], defs=GROUPS,
     data="2,a,5\n8,１,５\n".encode(), out="2ａ　　　000005\n8", err=MISMATCH(2, 2, "1", "１".encode("cp932")), status=1)
case("a given sum in full-width digits differs", opts=["--from", "utf-8"], defs=GROUPS,
     data="2,a,5\n8,,５\n".encode(), out="2ａ　　　000005\n8001", err=MISMATCH(2, 3, "5", "５".encode("cp932")), status=1)
case("a summed amount in full-width digits is no number", opts=["--from", "utf-8"], defs=GROUPS,
     data="2,a,１２\n8\n".encode(), out="2ａ　　　", err=NOT_DIGITS(1, 3), status=1)
case("the same totals in half-width digits, with blanks and zeros, agree", opts=["--from", "utf-8"], defs=GROUPS,
     data="2,a,5\n2,b,7\n8, 2 ,012\n".encode(), out="2ａ　　　000005\n2ｂ　　　000007\n800200000012\n")


def in_utf8(name, *values):
    """A message in its UTF-8 form (TAVRENSO_MESSAGES=utf-8, a UTF-8 terminal), filled with values."""
    pieces = re.split(r"%[ds]", message_list.texts()[name])
    text = pieces[0] + "".join(str(value) + piece for value, piece in zip(values, pieces[1:]))
    return text.replace("\n", "\r\n").encode()


# Messages in UTF-8 show the field text that they quote in UTF-8 as well, whatever the input's encoding.
MESSAGES_UTF8 = {"TAVRENSO_MESSAGES": "utf-8"}
case("a mismatch in UTF-8 messages names the given full-width digits in UTF-8", opts=["--from", "utf-8"],
     defs=GROUPS, data="2,a,5\n8,１\n".encode(), out="2ａ　　　000005\n8", err=in_utf8("kComputedMismatch", 2, 2, 1, "１"),
     status=1, env=MESSAGES_UTF8)
case("a line no layout takes, named in UTF-8 in UTF-8 messages", defs=GROUPS, data="8\n見出,x\n", out="800000000000\n",
     err=in_utf8("kNoLayoutForLine", 2, "見出"), status=1, env=MESSAGES_UTF8)
