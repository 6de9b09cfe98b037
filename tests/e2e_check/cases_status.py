"""The check's exit status when it cannot run (2: usage, a file missing or unreadable), its usage
and version, and the output name, which it never opens or creates."""

from checklib import *

VERSION = version()
CHECK_USAGE = check_text("kUsage", VERSION)  # from the list the check's own is generated from
CLEAN = (
    "Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n"
    "    item    type   width   start     end    line\n"
    "       1       M       2       1       2       1\n"
    "   CR LF                       3       4\n"
    "Definition findings:\n"
    "  none\n"
    "Input findings (in):\n"
    "  none\n"
    "Summary:\n"
    "    item    type   width  fields longest   holds   blank     cut\n"
    "       1       M       2       1       1       1       0       0\n"
    "  findings: none\n"
    "  tavrenso would write 1 record, 4 bytes\n"
    "Verdict: tavrenso converts this with status 0 and loses or changes nothing.\n")

# usage
check("no words at all", args=[], err=CHECK_USAGE, status=2)
check("a letter that is no option", args=["-x", "-f", "def", "in"], defs="M,2\n", data="a\n", err=CHECK_USAGE,
      status=2)
check("a --word that is no option", args=["--colour", "-f", "def"], defs="M,2\n",
      err="tavrenso-check: unknown option --colour\n" + CHECK_USAGE, status=2)
check("--show without a number", args=["-f", "def", "--show"], defs="M,2\n",
      err="tavrenso-check: --show needs a number, 0 or more\n" + CHECK_USAGE, status=2)
check("--max with a word for a number", args=["-f", "def", "--max", "all"], defs="M,2\n",
      err="tavrenso-check: --max needs a number, 0 or more\n" + CHECK_USAGE, status=2)
check("no -f", args=["in"], data="a\n", err="tavrenso-check: no definition file: name it after -f\n" + CHECK_USAGE,
      status=2)
check("--help", args=["--help"], stdout=CHECK_USAGE)
check("--version", args=["--version"], stdout=f"tavrenso-check {VERSION}\n")

# files
check("a definition file that is missing", args=["-f", "nothing.def", "in"], data="a\n",
      err="tavrenso-check: the definition file nothing.def cannot be opened\n", status=2)
check("an input file that is missing", args=["-f", "def", "nothing.csv"], defs="M,2\n",
      err="tavrenso-check: the input file nothing.csv cannot be opened\n", status=2)
check("a directory for the input", args=["-f", "def", "folder"], defs="M,2\n", files={"folder": DIR},
      err="tavrenso-check: the input file folder cannot be opened\n", status=2)

# the words of a tavrenso command line, as they stand
check("nothing lost: status 0, and the output is never created", defs="M,2\n", data="a\n", stdout=CLEAN)
check("the names in another order, -f last", args=["in", "out", "-f", "def"], defs="M,2\n", data="a\n",
      stdout=CLEAN)
check("an output that exists is left as it is", defs="M,2\n", data="a\n", files={"out": "kept"}, stdout=CLEAN,
      out=KEPT)
