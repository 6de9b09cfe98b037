"""The bundled example, converted whole and compared with its reviewed result; and every command
that README.md and the man pages show on it, run as a user would type it in the example's folder."""

import os
import re
import shlex

from caselib import *

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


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
# A command line of README.md's code blocks, or of the man pages' .EX blocks, that starts with
# "tavrenso " and names the example (customers.*) must be one of the cases above. Its words are
# taken up to the first shell operator or comment, and a path to an example file counts by its
# file name (the case's folder holds the files).

SHELL_ENDS = {"|", "||", "&&", ";", "2>&1", "&"}


def command_words(line):
    words = []
    for word in shlex.split(line, comments=True):
        if word in SHELL_ENDS or word.startswith((">", "2>", "<")):
            break
        words.append(re.split(r"[\\/]", word)[-1] if re.search(r"customers\.\w+$", word) else word)
    return words


def readme_commands(path):
    in_block = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("```"):
                in_block = not in_block
            elif in_block:
                yield number, line.strip()


def man_commands(path):
    in_block = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith(".EX"):
                in_block = True
            elif line.startswith(".EE"):
                in_block = False
            elif in_block:
                yield number, line.strip().replace("\\-", "-").replace("\\%", "")


def documented_commands():
    docs = [("README.md", readme_commands)]
    for folder in ("doc", os.path.join("doc", "ja")):
        docs += [(os.path.join(folder, name), man_commands)
                 for name in sorted(os.listdir(os.path.join(ROOT, folder))) if name.endswith(".1")]
    for doc, lines in docs:
        for number, line in lines(os.path.join(ROOT, doc)):
            if line.startswith("tavrenso ") and "customers." in line:
                yield f"{doc}:{number}", line, command_words(line)


def check_documented_commands():
    ran = {tuple(c.args) for c in CASES if c.table == "cases_example"}
    missing = [f"{where}: {line}" for where, line, words in documented_commands()
               if tuple(word_bytes(w) for w in words[1:]) not in ran]
    if missing:
        raise SystemExit("commands shown on the example with no case in cases_example.py:\n  "
                         + "\n  ".join(missing))


check_documented_commands()
