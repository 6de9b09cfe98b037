"""Record layouts back to a spreadsheet's CSV UTF-8: records of header, data and trailer layouts
without a record end, each told by its first bytes, written as quoted cells in UTF-8 after a byte
order mark, the layout's name first and the trailer's totals as cells, which tavrenso --from utf-8
reads back to the same records."""

from backlib import *
from caselib import *

BOM = b"\xef\xbb\xbf"
GROUPS = ("[1]\n9,1\nX,10\n"
          "[2]\n9,1\nN,8\n9,6\n"
          "[8]\n9,1\n9,3 =count 2\n9,8 =sum 2.3\n")
# What tavrenso writes for the spreadsheet of its own table (cases_mixed.py)
RECORDS = (b"1" + "ﾔﾏﾀﾞ ｼｮｳｼﾞ".encode("cp932")
           + b"2" + "山田，　".encode("cp932") + b"001200"
           + b"2" + b"\x81\x60\xfb\xfc" + "橋　".encode("cp932") + b"000034"
           + b"2" + "改行　あ".encode("cp932") + b"000005"
           + b"8" + b"003" + b"00001239")
# 81 60 reads as U+FF5E, as Windows decodes it
SHEET = BOM + ('"1","ﾔﾏﾀﾞ ｼｮｳｼﾞ"\r\n'
               '"2","山田，","1200"\r\n'
               '"2","\uff5e髙橋","34"\r\n'
               '"2","改行　あ","5"\r\n'
               '"8","3","1239"\r\n').encode()

case("layouts without record ends back to a CSV UTF-8",
     args=["-q", "--to", "utf-8", "--bom", "--record-end", "none", "-f", "def", "in", "out"], defs=GROUPS,
     data=RECORDS, out=SHEET)
