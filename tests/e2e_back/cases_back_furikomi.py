"""The total-transfer example back to text: its records without line ends (the reviewed
tests/e2e/cases/furikomi.dat, header, data, trailer and end records of 120 bytes) compared with
the reviewed lines, each record's layout told by its first byte and written as its first field;
and every command that README.md and the man pages show for tavrenso-back on the example."""

import os
import re
import shlex

from backlib import *
from caselib import *

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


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
# As cases_back_example.py checks the customer example's: a line of README.md's code blocks or of the
# man pages' .EX blocks that starts with "tavrenso-back " and names furikomi.* must be a case above.

def command_words(line):
    words = []
    for word in shlex.split(line, comments=True):
        if word in {"|", "||", "&&", ";", "&"} or word.startswith((">", "2>", "<")):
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
            if line.startswith("tavrenso-back ") and "furikomi" in line:
                yield f"{doc}:{number}", line, command_words(line)


def check_documented_commands():
    ran = {tuple(c.args) for c in CASES if c.table == "cases_back_furikomi"}
    missing = [f"{where}: {line}" for where, line, words in documented_commands()
               if tuple(word_bytes(w) for w in words[1:]) not in ran]
    if missing:
        raise SystemExit("commands shown on the total-transfer example with no case in cases_back_furikomi.py:\n  "
                         + "\n  ".join(missing))


check_documented_commands()
