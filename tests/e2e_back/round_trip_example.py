#!/usr/bin/env python3
"""The bundled examples both ways, with the two built programs: tavrenso makes records of an
example, tavrenso-back makes lines of those records, and tavrenso makes the same records of the
lines again, with the same options (for the total transfer, records of four layouts without line
ends, each told on the way back by its first byte, the trailer's count and total checked again).
The lines that tavrenso-back writes with --to utf-8 --bom are, after the byte order mark, the
same lines in UTF-8: iconv (an encoder that is none of ours) turns them back into the Shift-JIS
lines byte for byte, but for the characters that code page 932 has twice: one written in the
NEC-selected IBM rows (ED, EE; the customer example's 髙 is EE E0) comes back in the IBM rows
(FA-FC), where both iconv and Windows encode it.

A definition of header, data and trailer layouts (a count and a sum in the trailer) goes both
ways too, with each record end: tavrenso fills the trailer's totals, tavrenso-back writes them
back as numbers and each line's layout name first, and tavrenso checks the totals on the way in.

    python3 tests/e2e_back/round_trip_example.py TAVRENSO TAVRENSO_BACK
"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXAMPLES = os.path.join(ROOT, "examples")


def run(argv, data=None):
    done = subprocess.run(argv, input=data, stdin=None if data is not None else subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0 or (done.stdout and data is None) or done.stderr:
        sys.exit(f"{' '.join(argv)}: status {done.returncode}, stdout {done.stdout!r}, stderr {done.stderr!r}")
    return done.stdout


BOM = b"\xef\xbb\xbf"


def characters(text):
    """The Shift-JIS text's characters, each as its bytes."""
    i = 0
    while i < len(text):
        size = 2 if 0x81 <= text[i] <= 0x9F or 0xE0 <= text[i] <= 0xFC else 1
        yield text[i:i + size]
        i += size


def same_lines(encoded, lines):
    """True when iconv's Shift-JIS is the lines, a character of the ED and EE rows in its IBM code."""
    ours, theirs = list(characters(lines)), list(characters(encoded))
    return len(ours) == len(theirs) and all(
        a == b or (a[0] in (0xED, 0xEE) and 0xFA <= b[0] <= 0xFC and a.decode("cp932") == b.decode("cp932"))
        for a, b in zip(ours, theirs))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tavrenso, back = (os.path.abspath(p) for p in sys.argv[1:])
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tavrenso-round-trip-") as work:
        for options, name, data in ((["-q"], "customers", "customers.csv"), (["-tq"], "customers", "customers.tsv"),
                                    (["--record-end", "none"], "furikomi", "furikomi.csv")):
            definition = os.path.join(EXAMPLES, name + ".def")
            shown = " ".join(options)
            records, lines, again = (os.path.join(work, part) for part in ("records", "lines", "again"))
            run([tavrenso, *options, "-f", definition, os.path.join(EXAMPLES, data), records])
            run([back, *options, "-f", definition, records, lines])
            run([tavrenso, *options, "-f", definition, lines, again])
            same = read(records) == read(again)
            print(f"{'ok  ' if same else 'FAIL'} {data} {shown}: {len(read(records))} bytes of records, "
                  f"{len(read(lines))} bytes of lines")
            failed += not same
            utf8 = os.path.join(work, "utf8")
            run([back, *options, "--to", "utf-8", "--bom", "-f", definition, records, utf8])
            text = read(utf8)
            same = text.startswith(BOM) and same_lines(run(["iconv", "-f", "UTF-8", "-t", "CP932"], text[len(BOM):]),
                                                       read(lines))
            print(f"{'ok  ' if same else 'FAIL'} {data} {shown} --to utf-8 --bom: {len(text)} bytes of UTF-8, "
                  f"the Shift-JIS lines again through iconv")
            failed += not same
        failed += round_trip_layouts(tavrenso, back, work)
    return 1 if failed else 0


# Two groups of a header, data lines and a trailer whose totals tavrenso computes (one given, and
# right), and a line of [*]; names in half-width katakana from full-width text, as a bank file has.
LAYOUTS_DEF = ("[1]\r\n9,1\r\n9,10\r\nX,20\r\n9,4\r\n"
               "[2]\r\n9,1\r\n9,4\r\nX,15\r\n9,10\r\nN,8\r\n"
               "[8]\r\n9,1\r\n9,6 =count 2\r\n9,12 =sum 2.4\r\nM,5\r\n"
               "[*]\r\nM,3\r\nM,10\r\n").encode("cp932")
LAYOUTS_CSV = ("1,0123456789,トウキョウショウジ,1220\r\n"
               "2,0001,ヤマダ　タロウ,12000,山田\r\n"
               "2,0005,\"スズキ,ハナコ\",300,鈴木\r\n"
               "8,,12300,end\r\n"
               "xyz,other\r\n"
               "1,0123456789,オオサカ,1221\r\n"
               "2,0009,タナカ,7,田中\r\n"
               "8\r\n").encode("cp932")


def round_trip_layouts(tavrenso, back, work):
    failed = 0
    definition, data = os.path.join(work, "layouts.def"), os.path.join(work, "layouts.csv")
    with open(definition, "wb") as f:
        f.write(LAYOUTS_DEF)
    with open(data, "wb") as f:
        f.write(LAYOUTS_CSV)
    for end in ("crlf", "lf", "none"):
        records, lines, again = (os.path.join(work, f"layouts-{name}-{end}") for name in ("records", "lines", "again"))
        options = ["-q", "--record-end", end, "-f", definition]
        run([tavrenso, *options, data, records])
        run([back, *options, records, lines])
        run([tavrenso, *options, lines, again])
        same = read(records) == read(again)
        print(f"{'ok  ' if same else 'FAIL'} layouts --record-end {end}: {len(read(records))} bytes of records, "
              f"{len(read(lines))} bytes of lines")
        failed += not same
    return failed


if __name__ == "__main__":
    sys.exit(main())
