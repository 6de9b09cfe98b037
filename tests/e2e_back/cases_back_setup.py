"""tavrenso-back's command line: tavrenso's word rules and file safety, its long options, and
the usage text, with the state each run leaves the output file in."""

from backlib import *
from caselib import *

DEFS = "M,3\nM,3\n"
DATA = "ab cd \r\n"
OUT = "ab,cd\n"
OLD = b"old output\r\n"
MIXED = "a\tbc,d\r\n"  # a TAB and a comma in the items

# the usage text, on standard error with status 1, or asked for
case("no words at all print the usage text", args=[], out=ABSENT, err=BACK_USAGE, status=1)
case("-x prints the usage text", args=["-x", "-f", "def", "in", "out"], defs=DEFS, data=DATA, out=ABSENT,
     err=BACK_USAGE, status=1)
case("an unknown --to encoding prints the usage text", args=["--to", "utf-16", "-f", "def", "in", "out"], defs=DEFS,
     data=DATA, files={"out": OLD}, out=KEPT, err=BACK_USAGE, status=1)
case("--to as the last word prints the usage text", args=["-f", "def", "in", "out", "--to"], defs=DEFS, data=DATA,
     files={"out": OLD}, out=KEPT, err=BACK_USAGE, status=1)
case("--bom without --to utf-8 prints the usage text", args=["--bom", "-f", "def", "in", "out"], defs=DEFS,
     data=DATA, files={"out": OLD}, out=KEPT, err=BACK_USAGE, status=1)
case("an unknown long option prints the usage text", args=["--quote", "-f", "def", "in", "out"], defs=DEFS,
     data=DATA, files={"out": OLD}, out=KEPT, err=BACK_USAGE, status=1)
case("-- prints the usage text", args=["--"], out=ABSENT, err=BACK_USAGE, status=1)
case("long options alone leave no words: the usage text", args=["--lf", "--keep-pads"], out=ABSENT,
     err=BACK_USAGE, status=1)
case("--help prints the usage text on standard output", args=["--help"], out=ABSENT, stdout=BACK_USAGE)
case("--help among a run's words touches no file", args=["-f", "def", "in", "out", "--help"], defs=DEFS,
     data=DATA, files={"out": OLD}, out=KEPT, stdout=BACK_USAGE)
case("--version", args=["--version"], out=ABSENT, stdout=BACK_VERSION)
case("the first of --version and --help counts", args=["--version", "--help"], out=ABSENT, stdout=BACK_VERSION)

# tavrenso's option letters and word rules
case("comma by default", defs=DEFS, data=DATA, out=OUT)
case("-t joins with TAB", opts=["-t"], defs=DEFS, data=DATA, out="ab\tcd\n")
case("-tc ends with the comma", opts=["-tc"], defs=DEFS, data=DATA, out=OUT)
case("-CT ends with TAB", opts=["-CT"], defs=DEFS, data=DATA, out="ab\tcd\n")
case("-Q quotes", opts=["-Q"], defs=DEFS, data=DATA, out='"ab","cd"\n')
case("-tq: a comma and a TAB inside quotes", opts=["-tq"], defs=DEFS, data=MIXED, out='"a\tb"\t"c,d"\n')
case("-t without -q: a comma is a plain byte, a TAB is not", opts=["-t"], defs=DEFS, data=MIXED, out=b"",
     err=DELIMITER_IN_ITEM(1, 1), status=1)
case("in -fq def out", args=["in", "-fq", "def", "out"], defs=DEFS, data=DATA, out='"ab","cd"\n')
case("in out -f def", args=["in", "out", "-f", "def"], defs=DEFS, data=DATA, out=OUT)
case("long options anywhere", args=["in", "--keep-pads", "-f", "def", "out"], defs=DEFS, data=DATA, out="ab ,cd \n")
case("-f a -f b uses b", args=["-f", "a", "-f", "b", "in", "out"], files={"a": "?,1\n", "b": DEFS}, data=DATA,
     out=OUT)
case("a surplus word is ignored", args=["-f", "def", "in", "out", "extra"], defs=DEFS, data=DATA, out=OUT)
case("a minus alone is ignored", args=["-", "-f", "def", "in", "-", "out"], defs=DEFS, data=DATA, out=OUT)

# -u and -p as tavrenso takes them: -u changes nothing on the way back, -p pauses after an error
case("-u changes nothing", opts=["-u"], defs="X,4\n", data="ab c\r\n", out="ab c\n")
case("-qup as tavrenso's cluster", opts=["-qup"], defs=DEFS, data=DATA, out='"ab","cd"\n')
case("-U -P", opts=["-U", "-P"], defs=DEFS, data=DATA, out=OUT)
case("-p: the prompt follows a conversion error", opts=["-p"], defs=DEFS, data=DATA + MIXED, out=OUT,
     err=DELIMITER_IN_ITEM(2, 2) + PROMPT, status=1)
case("-p: the prompt follows a short record", opts=["-p"], defs=DEFS, data="ab", out=b"",
     err=RECORD_CUT_SHORT(1, 0) + PROMPT, status=1)
case("-p: a set-up failure has no prompt", opts=["-p"], defs="?,1\n", data=DATA, out=b"", err=BAD_TYPE(1), status=1)
case("-p: a missing file has no prompt", args=["-p", "-f", "def", "missing", "out"], defs=DEFS, out=ABSENT,
     err=IN_NOT_FOUND("missing"), status=1)
case("-p: a record too long has no prompt", opts=["-p"], defs="M,1048575\n", data="", out=b"",
     err=RECORD_TOO_LONG, status=1)
case("-p: a complete run has no prompt", opts=["-p"], defs=DEFS, data=DATA, out=OUT)

# names missing or not found
case("options alone ask for the definition file", args=["-q"], out=ABSENT, err=NO_DEF, status=1)
case("no -f: the output is emptied", args=["in", "out"], data=DATA, files={"out": OLD}, out=b"", err=NO_DEF, status=1)
case("-f def alone asks for input and output", args=["-f", "def"], defs=DEFS, out=ABSENT, err=NO_IN + NO_OUT,
     status=1)
case("-f def in asks for the output", args=["-f", "def", "in"], defs=DEFS, data=DATA, out=ABSENT, err=NO_OUT,
     status=1)
case("a missing definition file before the output keeps it", args=["-f", "missing", "in", "out"], data=DATA,
     files={"out": OLD}, out=KEPT, err=DEF_NOT_FOUND("missing"), status=1)
case("a missing definition file after the output empties it", args=["in", "out", "-f", "missing"], data=DATA,
     files={"out": OLD}, out=b"", err=DEF_NOT_FOUND("missing"), status=1)
case("a missing input file", args=["-f", "def", "missing", "out"], defs=DEFS, out=ABSENT,
     err=IN_NOT_FOUND("missing"), status=1)
case("an output in a missing folder", args=["-f", "def", "in", "nodir/out"], defs=DEFS, data=DATA,
     output="nodir/out", out=ABSENT, err=OUT_NOT_FOUND("nodir/out"), status=1)
case("a folder as the input", args=["-f", "def", "sub", "out"], defs=DEFS, files={"sub": DIR}, out=ABSENT,
     err=IN_NOT_FOUND("sub"), status=1)

# the output is never one of the files read: refused, and left as it was
case("output named like the input", args=["-f", "def", "in", "in"], defs=DEFS, data=DATA, output="in", out=KEPT,
     err=OUT_IS_IN("in"), status=1)
case("output spelled ./in", args=["-f", "def", "in", "./in"], defs=DEFS, data=DATA, output="in", out=KEPT,
     err=OUT_IS_IN("./in"), status=1)
case("output a hard link to the input", args=["-f", "def", "in", "hard"], defs=DEFS, data=DATA,
     files={"hard": Hardlink("in")}, output="hard", out=KEPT, err=OUT_IS_IN("hard"), status=1)
case("output a symbolic link to the input", args=["-f", "def", "in", "link"], defs=DEFS, data=DATA,
     files={"link": Symlink("in")}, output="link", out=KEPT, err=OUT_IS_IN("link"), status=1)
case("output named like the definition file", args=["-f", "def", "in", "def"], defs=DEFS, data=DATA,
     output="def", out=KEPT, err=OUT_IS_DEF("def"), status=1)
case("the definition named after the output", args=["in", "out", "-f", "out"], data=DATA, files={"out": DEFS},
     out=KEPT, err=OUT_IS_DEF("out"), status=1)

# the definition file: tavrenso's loader and its messages; the output emptied
case("a bad type letter", defs="M,3\nQ,3\n", data=DATA, files={"out": OLD}, out=b"", err=BAD_TYPE(2), status=1)
case("too many items", defs="M,1\n" * 257, data=DATA, out=b"", err=TOO_MANY_ITEMS, status=1)
case("type letters in lower case", defs="m,3\nz,3\n", data="ab   1\r\n", out="ab,1\n")
case("comment lines and CR LF in the definition", defs="# code\r\n9,3\r\n# name\r\nM,3\r\n", data="007ab \r\n",
     out="7,ab\n")
case("records of 1 MiB and their CR LF are taken", defs="M,1048574\n", data="", out=b"")
case("a record longer than 1 MiB is refused", defs="M,1048575\n", data="", files={"out": OLD}, out=b"",
     err=RECORD_TOO_LONG, status=1)
case("with --lf a record of 1 MiB holds one more item byte", args=["--lf", "-f", "def", "in", "out"],
     defs="M,1048575\n", data="", out=b"")
case("widths that add up past 32 bits are refused", defs="M,2147483647\n" * 3, data="", out=b"",
     err=RECORD_TOO_LONG, status=1)

# an existing output that is none of the inputs
case("an existing longer output is cut to the new lines", defs=DEFS, data=DATA, files={"out": b"x" * 5000}, out=OUT)
