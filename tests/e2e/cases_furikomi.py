"""The total-transfer example (examples/furikomi.*): a header, data records, a trailer that counts
and totals them and an end record, 120 bytes each, converted whole and compared with the reviewed
records of tests/e2e/cases/furikomi.dat (each checked by eye against the banks' layout, item by
item); a trailer whose given total is not the sum; and every command that README.md and the man
pages show on the example, run as a user would type it in the example's folder."""

import os
import shlex

from caselib import *
import message_list  # (on the path through caselib)


def read(*path):
    with open(os.path.join(ROOT, *path), "rb") as f:
        return f.read()


DEFS = read("examples", "furikomi.def")
CSV = read("examples", "furikomi.csv")
# Seven records with no line end: header, four transfers, the trailer (its count written, its total
# checked), the end record.
RECORDS = read("tests", "e2e", "cases", "furikomi.dat")
assert len(RECORDS) == 7 * 120


def ended(end):
    return b"".join(RECORDS[i:i + 120] + end for i in range(0, len(RECORDS), 120))


case("the total-transfer example, no record end", args=["--record-end", "none", "-f", "def", "in", "out"],
     defs=DEFS, data=CSV, out=RECORDS)
case("the total-transfer example, CR LF by default", defs=DEFS, data=CSV, out=ended(b"\r\n"))
case("the total-transfer example, LF", args=["--record-end=lf", "-f", "def", "in", "out"],
     defs=DEFS, data=CSV, out=ended(b"\n"))
# The trailer's count given as well, as tavrenso-back writes it: the same records.
case("the total-transfer example, the trailer's count given", args=["--record-end", "none", "-f", "def", "in", "out"],
     defs=DEFS, data=CSV.replace(b"\r\n8,,", b"\r\n8,4,"), out=RECORDS)

# A total that is not the sum stops the run at the trailer's line, naming the item and both values:
# the records before it stay written, and so do the trailer's items before the total.
COMPUTED_MISMATCH = Message(message_list.texts()["kComputedMismatch"])  # line, item, computed, given
case("the total-transfer example, a trailer's total that is not the sum",
     args=["--record-end", "none", "-f", "def", "in", "out"], defs=DEFS, data=CSV.replace(b",2223765", b",2223766"),
     out=RECORDS[:5 * 120] + b"8000004", err=COMPUTED_MISMATCH(6, 3, "2223765", "2223766"), status=1)

# The documented commands, in a folder holding the example's files as they are shipped.
EXAMPLE_FILES = {"furikomi.def": DEFS, "furikomi.csv": CSV}


def documented(name, command):
    case(name, args=shlex.split(command)[1:], files=EXAMPLE_FILES, output="furikomi.dat", out=RECORDS)


documented("README, man: the total transfer without record ends",
           "tavrenso --record-end none -f furikomi.def furikomi.csv furikomi.dat")


# ---------------------------------------------------------------- the documents hold no other command
# A line that starts with "tavrenso " and names furikomi.* must be one of the cases above.
check_documented_commands("the total-transfer example", "tavrenso ", "furikomi.", r"furikomi[\w-]*\.\w+")
