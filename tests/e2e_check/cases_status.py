"""The check's exit status when it cannot run (2: usage, a file missing or unreadable), its usage
and version, and the output name, which it never opens or creates but whose refusal by tavrenso it
foretells (status 1)."""

from caselib import OUT_IS_DEF, OUT_IS_IN, OUT_NOT_FOUND, Hardlink, Symlink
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
check("--header takes no value", args=["--header=yes", "-f", "def"], defs="M,2\n",
      err="tavrenso-check: unknown option --header=yes\n" + CHECK_USAGE, status=2)
check("--cell-breaks needs its text", args=["-q", "-f", "def", "--cell-breaks"], defs="M,2\n",
      err="tavrenso-check: unknown option --cell-breaks\n" + CHECK_USAGE, status=2)
check("--from names no encoding it knows", args=["--from=latin1", "-f", "def"], defs="M,2\n",
      err="tavrenso-check: unknown option --from=latin1\n" + CHECK_USAGE, status=2)
check("--from without a value", args=["-f", "def", "--from"], defs="M,2\n",
      err="tavrenso-check: unknown option --from\n" + CHECK_USAGE, status=2)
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

# an output that tavrenso refuses: foretold from its name, never opened or created, status 1


def said(message):
    """tavrenso's message as the report quotes it: its text, without the line end."""
    return message.decode("cp932").rstrip("\r\n")


def refused(message, *, json=False, definition="def", options=""):
    if json:
        text = f"tavrenso stops here with status 1, after 0 records (0 bytes): {said(message)}"
        return utf8(
            '{"type":"item","item":1,"letter":"M","width":2,"start":1,"end":2,"definition-line":1}\n'
            '{"type":"finding","kind":"error","section":"input","changes-data":true,'
            f'"message":"{text}","tavrenso":"{said(message)}","records-before":0,"bytes-before":0}}\n'
            '{"type":"summary","record-length":4,"items":[{"item":1,"letter":"M","width":2,"fields":0,"longest":0,'
            '"holds":0,"blank":0,"cut":0}],"counts":{"error":1},"input-checked":true,"records":0,"output-bytes":0,'
            '"tavrenso-status":1,"status":1,"verdict":"Verdict: tavrenso stops with status 1."}\n')
    return (
        f"Layout of {definition}: 1 item, record length 4 bytes (2 + CR LF)\n"
        "    item    type   width   start     end    line\n"
        "       1       M       2       1       2       1\n"
        "   CR LF                       3       4\n"
        "Definition findings:\n"
        "  none\n"
        f"Input findings (in{options}):\n"
        f"  tavrenso stops here with status 1, after 0 records (0 bytes): {said(message)}\n"
        "Summary:\n"
        "    item    type   width  fields longest   holds   blank     cut\n"
        "       1       M       2       0       0       0       0       0\n"
        "  findings: error ×1\n"
        "  tavrenso would write 0 records, 0 bytes, and then stop\n"
        "Verdict: tavrenso stops with status 1.\n")


check("refused: the output names the input", args=["-q", "-f", "def", "in", "in"], defs="M,2\n", data="a\n",
      output="in", out=KEPT, stdout=refused(OUT_IS_IN("in"), options=", -q"), status=1)
for name, words, files, output, message in [
    ("the output spelt ./in", ["-f", "def", "in", "./in"], {}, "in", OUT_IS_IN("./in")),
    ("the output a hard link to the input", ["-f", "def", "in", "hard"], {"hard": Hardlink("in")}, "hard",
     OUT_IS_IN("hard")),
    ("the output a symbolic link to the definition", ["-f", "def", "in", "link"], {"link": Symlink("def")}, "link",
     OUT_IS_DEF("link")),
    ("the output names the definition", ["-f", "def", "in", "def"], {}, "def", OUT_IS_DEF("def")),
    ("the definition named after the output", ["in", "out", "-f", "out"], {"out": "M,2\n"}, "out",
     OUT_IS_DEF("out")),
    ("the output in a folder that does not exist", ["-f", "def", "in", "nodir/out"], {}, "nodir/out",
     OUT_NOT_FOUND("nodir/out")),
    ("a directory for the output", ["-f", "def", "in", "sub"], {"sub": DIR}, "sub", OUT_NOT_FOUND("sub")),
]:
    kept = KEPT if output in files or output in ("in", "def") else ABSENT
    definition = words[words.index("-f") + 1]
    check(f"refused: {name}", args=words, defs=None if definition in files else "M,2\n", data="a\n", files=files,
          output=output, out=kept, stdout=refused(message, definition=definition), status=1)
check("refused, in JSON", args=["--json", "-f", "def", "in", "in"], defs="M,2\n", data="a\n", output="in", out=KEPT,
      stdout=refused(OUT_IS_IN("in"), json=True), status=1)
check("a definition missing before a refused output: the check cannot run", args=["in", "in", "-f", "nothing.def"],
      data="a\n", output="in", out=KEPT, err="tavrenso-check: the definition file nothing.def cannot be opened\n",
      status=2)

# with --json, a run that cannot start also says why on standard output, as one object (kind: KIND or
# KIND:FILE)
USAGE_LINE = CHECK_USAGE.splitlines()[1]
for name, words, files, err, kind, message in [
    ("a --word that is no option", ["--colour", "-f", "def"], {"def": "M,2\n"},
     "tavrenso-check: unknown option --colour\n" + CHECK_USAGE, "usage", "tavrenso-check: unknown option --colour"),
    ("--max without a number", ["-f", "def", "--max"], {"def": "M,2\n"},
     "tavrenso-check: --max needs a number, 0 or more\n" + CHECK_USAGE, "usage",
     "tavrenso-check: --max needs a number, 0 or more"),
    ("a letter that is no option", ["-x", "-f", "def"], {"def": "M,2\n"}, CHECK_USAGE, "usage", USAGE_LINE),
    ("no -f", ["in"], {"in": "a\n"}, "tavrenso-check: no definition file: name it after -f\n" + CHECK_USAGE, "usage",
     "tavrenso-check: no definition file: name it after -f"),
    ("a definition file that is missing", ["-f", "nothing.def", "in"], {"in": "a\n"},
     "tavrenso-check: the definition file nothing.def cannot be opened\n",
     "definition-not-opened:nothing.def", "tavrenso-check: the definition file nothing.def cannot be opened"),
    ("an input file that is missing", ["-f", "def", "nothing.csv"], {"def": "M,2\n"},
     "tavrenso-check: the input file nothing.csv cannot be opened\n",
     "input-not-opened:nothing.csv", "tavrenso-check: the input file nothing.csv cannot be opened"),
]:
    kind, _, file = kind.partition(":")
    named = f',"file":"{file}"' if file else ""
    check(f"--json: {name}", args=["--json", *words], files=files, err=err, status=2,
          stdout=utf8(f'{{"type":"error","kind":"{kind}"{named},"message":"{message}","status":2}}\n'))
