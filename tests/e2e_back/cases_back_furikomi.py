"""The total-transfer example back to text: its records without line ends (the reviewed
tests/e2e/cases/furikomi.dat, header, data, trailer and end records of 120 bytes) compared with
the reviewed lines, each record's layout told by its first byte and written as its first field;
and every command that README.md and the man pages show for tavrenso-back on the example."""

import os
import shlex

from backlib import *
from caselib import *


def read(*path):
    with open(os.path.join(ROOT, *path), "rb") as f:
        return f.read()


DEFS = read("examples", "furikomi.def")
RECORDS = read("tests", "e2e", "cases", "furikomi.dat")
# The trailer comes back as 8,4,2223765: its count, which the CSV left empty, is now given.
LINES = read("tests", "e2e_back", "cases", "furikomi-back.csv")

case("the total-transfer example, no record ends", args=["--record-end", "none", "-f", "def", "in", "out"],
     defs=DEFS, data=RECORDS, out=LINES)
case("the total-transfer example, CR LF records",
     defs=DEFS, data=b"".join(RECORDS[i:i + 120] + b"\r\n" for i in range(0, len(RECORDS), 120)), out=LINES)
# No item of the example holds a quote, a comma or a TAB: with -q the same fields, quoted.
case("the total-transfer example with -q", args=["-q", "--record-end=none", "-f", "def", "in", "out"],
     defs=DEFS, data=RECORDS,
     out=b"".join(b'"' + line.replace(b",", b'","') + b'"\r\n' for line in LINES.split(b"\r\n")[:-1]))

# The documented commands, in a folder holding the example's files and the records made from them.
EXAMPLE_FILES = {"furikomi.def": DEFS, "furikomi.csv": read("examples", "furikomi.csv"), "furikomi.dat": RECORDS}


def documented(name, command):
    words = shlex.split(command)
    case(name, args=words[1:], files=EXAMPLE_FILES, output=words[-1], out=LINES)


documented("README, man: the total transfer back to text",
           "tavrenso-back --record-end none -f furikomi.def furikomi.dat furikomi-back.csv")


# ---------------------------------------------------------------- the documents hold no other command
# A line that starts with "tavrenso-back " and names furikomi* must be one of the cases above.
check_documented_commands("the total-transfer example", "tavrenso-back ", "furikomi", r"furikomi[\w-]*\.\w+")
