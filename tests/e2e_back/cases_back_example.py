"""The bundled example back to text: its records (as tavrenso writes them from examples/, the
reviewed tests/e2e/cases/customers.dat) compared with the reviewed lines; and every command that
README.md and the man pages show for tavrenso-back on the example, run as a user would type it."""

import os
import shlex

from backlib import *
from caselib import *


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
# A line that starts with "tavrenso-back " and names the example (customers*, its records and the
# texts made from them) must be one of the cases above.
check_documented_commands("the example", "tavrenso-back ", "customers", r"customers[\w-]*\.\w+")
