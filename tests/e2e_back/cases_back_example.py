"""The bundled example back to text: its records (as tavrenso writes them from examples/, the
reviewed tests/e2e/cases/customers.dat) compared with the reviewed lines; and every command that
README.md and the man pages show for tavrenso-back on the example, run as a user would type it."""

import os
import re
import shlex

from backlib import *
from caselib import *

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read(*path):
    with open(os.path.join(ROOT, *path), "rb") as f:
        return f.read()


DEFS = read("examples", "customers.def")
RECORDS = read("tests", "e2e", "cases", "customers.dat")
QUOTED = read("tests", "e2e_back", "cases", "customers-back.csv")
# No item of the example holds a quote, a comma or a TAB: without -q the same fields, bare.
PLAIN = QUOTED.replace(b'"', b"")
TABBED = QUOTED.replace(b'","', b'"\t"')

case("the bundled example with -q", opts=["-q"], defs=DEFS, data=RECORDS, out=QUOTED)
case("the bundled example without -q", defs=DEFS, data=RECORDS, out=PLAIN)
case("the bundled example with -tq", opts=["-tq"], defs=DEFS, data=RECORDS, out=TABBED)

# The documented commands, in a folder holding the example's files and the records made from them.
EXAMPLE_FILES = {name: read("examples", name) for name in ("customers.def", "customers.csv", "customers.tsv")}
EXAMPLE_FILES["customers.dat"] = RECORDS
# In UTF-8 after a byte order mark: Python's cp932 decodes as Windows does (81 60 to U+FF5E).
DOCUMENTED = {"customers-back.csv": QUOTED, "customers-back.tsv": TABBED,
              "customers-utf8.csv": b"\xef\xbb\xbf" + QUOTED.decode("cp932").encode()}


def documented(name, command):
    words = shlex.split(command)
    case(name, args=words[1:], files=EXAMPLE_FILES, output=words[-1], out=DOCUMENTED[words[-1]])


documented("README, man: back to quoted CSV", "tavrenso-back -q -f customers.def customers.dat customers-back.csv")
documented("man: back to quoted TSV", "tavrenso-back -tq -f customers.def customers.dat customers-back.tsv")
documented("README, man: back to quoted CSV in UTF-8 for a spreadsheet",
           "tavrenso-back -q --to utf-8 --bom -f customers.def customers.dat customers-utf8.csv")


# ---------------------------------------------------------------- the documents hold no other command
# As tests/e2e/cases_example.py checks tavrenso's: a line of README.md's code blocks or of the man
# pages' .EX blocks that starts with "tavrenso-back " and names the example must be a case above.

def command_words(line):
    words = []
    for word in shlex.split(line, comments=True):
        if word in {"|", "||", "&&", ";", "&"} or word.startswith((">", "2>", "<")):
            break
        words.append(re.split(r"[\\/]", word)[-1] if re.search(r"customers[\w-]*\.\w+$", word) else word)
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
            if line.startswith("tavrenso-back ") and "customers" in line:
                yield f"{doc}:{number}", line, command_words(line)


def check_documented_commands():
    ran = {tuple(c.args) for c in CASES if c.table == "cases_back_example"}
    missing = [f"{where}: {line}" for where, line, words in documented_commands()
               if tuple(word_bytes(w) for w in words[1:]) not in ran]
    if missing:
        raise SystemExit("commands shown on the example with no case in cases_back_example.py:\n  "
                         + "\n  ".join(missing))


check_documented_commands()
