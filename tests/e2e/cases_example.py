"""The bundled example, converted whole and compared with its reviewed result; and every command
that README.md and the man pages show on it, run as a user would type it in the example's folder."""

import os
import shlex

from caselib import *


def read(*path):
    with open(os.path.join(ROOT, *path), "rb") as f:
        return f.read()


CUSTOMERS_DAT = read("tests", "e2e", "cases", "customers.dat")

case("the bundled customer example", opts=["-q"],
     defs=read("examples", "customers.def"), data=read("examples", "customers.csv"),
     out=CUSTOMERS_DAT)

# The documented commands, in a folder holding the example's files as they are shipped.
EXAMPLE_FILES = {name: read("examples", name) for name in ("customers.def", "customers.csv", "customers.tsv")}


def documented(name, command, out=CUSTOMERS_DAT):
    case(name, args=shlex.split(command)[1:], files=EXAMPLE_FILES, output="customers.dat", out=out)


documented("README, man: quoted CSV", "tavrenso -q -f customers.def customers.csv customers.dat")
documented("README, man: quoted TSV", "tavrenso -tq -f customers.def customers.tsv customers.dat")
documented("README: customers.bat, pause on error", "tavrenso -p -q -f customers.def customers.csv customers.dat")
# The example holds no single-byte lower-case letter: -u leaves its bytes as they are.
documented("man: upper case and pause", "tavrenso -qup -f customers.def customers.csv customers.dat")
# Shown with TAVRENSO_MESSAGES=utf-8 in front, which the check below does not see: the run is the same.
case("man: messages in UTF-8 into a pipe", args=["-q", "-f", "customers.def", "customers.csv", "customers.dat"],
     files=EXAMPLE_FILES, output="customers.dat", out=CUSTOMERS_DAT, env={"TAVRENSO_MESSAGES": "utf-8"})


# ---------------------------------------------------------------- the documents hold no other command
# A line that starts with "tavrenso " and names customers.* must be one of the cases above.
check_documented_commands("the example", "tavrenso ", "customers.", r"customers\.\w+")
