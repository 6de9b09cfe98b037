"""The total-transfer example (examples/furikomi.*): a header, data records, a trailer that counts
and totals them and an end record, 120 bytes each, converted whole and compared with the reviewed
records of tests/e2e/cases/furikomi.dat (each checked by eye against the banks' layout, item by
item); a trailer whose given total is not the sum; and every command that README.md and the man
pages show on the example, run as a user would type it in the example's folder."""

import os
import re
import shlex

from caselib import *
import message_list  # (on the path through caselib)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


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
# As cases_example.py checks the customer example's: a line of README.md's code blocks, or of the man
# pages' .EX blocks, that starts with "tavrenso " and names furikomi.* must be one of the cases above.

def command_words(line):
    words = []
    for word in shlex.split(line, comments=True):
        if word in {"|", "||", "&&", ";", "2>&1", "&"} or word.startswith((">", "2>", "<")):
            break
        words.append(re.split(r"[\\/]", word)[-1] if re.search(r"furikomi[\w-]*\.\w+$", word) else word)
    return words


def block_lines(path, opens, closes):
    in_block = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if in_block and closes(line):
                in_block = False
            elif not in_block and opens(line):
                in_block = True
            elif in_block:
                yield number, line.strip().replace("\\-", "-").replace("\\%", "")


def documented_commands():
    fence = lambda line: line.lstrip().startswith("```")
    sources = [("README.md", fence, fence)]
    for folder in ("doc", os.path.join("doc", "ja")):
        sources += [(os.path.join(folder, name), lambda l: l.startswith(".EX"), lambda l: l.startswith(".EE"))
                    for name in sorted(os.listdir(os.path.join(ROOT, folder))) if name.endswith(".1")]
    for doc, opens, closes in sources:
        for number, line in block_lines(os.path.join(ROOT, doc), opens, closes):
            if line.startswith("tavrenso ") and "furikomi." in line:
                yield f"{doc}:{number}", line, command_words(line)


def check_documented_commands():
    ran = {tuple(c.args) for c in CASES if c.table == "cases_furikomi"}
    missing = [f"{where}: {line}" for where, line, words in documented_commands()
               if tuple(word_bytes(w) for w in words[1:]) not in ran]
    if missing:
        raise SystemExit("commands shown on the total-transfer example with no case in cases_furikomi.py:\n  "
                         + "\n  ".join(missing))


check_documented_commands()
