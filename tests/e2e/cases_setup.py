"""The command line: option letters, the three file names and every message of the scan, with the
state each run leaves the output file in."""

from caselib import *

DEFS = "M,3\nM,3\n"          # two left-aligned items of 3 bytes
DATA = "ab,cd\n"
OUT = "ab cd \n"
OLD = b"old output\r\n"       # an output file that exists before the run
MIXED = "a\tb,c\n"            # a TAB and a comma: shows which one is the delimiter
BY_COMMA = "a\tbc  \n"
BY_TAB = "a  b,c\n"
QUOTED = '"a,b",c\n'
BY_QUOTES = "a,bc  \n"

# the usage text
case("no words at all print the usage text", args=[], out=ABSENT, err=USAGE, status=1)
case("-x prints the usage text", args=["-x"], out=ABSENT, err=USAGE, status=1)
case("-- prints the usage text", args=["--"], out=ABSENT, err=USAGE, status=1)
case("a digit is no option letter", args=["-t1", "-f", "def", "in", "out"], defs=DEFS, data=DATA, out=ABSENT, err=USAGE, status=1)
case("-f is a letter, -x in the same word still fails", args=["-fx", "def", "in", "out"], defs=DEFS, data=DATA, out=ABSENT, err=USAGE, status=1)
case("a byte from 0x80 up is no option letter", args=[b"-\x82\x60", "-f", "def", "in", "out"], defs=DEFS, data=DATA, out=ABSENT, err=USAGE, status=1, posix=True)
case("a bad letter ends the scan before a missing file is seen", args=["-x", "-f", "missing", "in", "out"], data=DATA, out=ABSENT, err=USAGE, status=1)
case("in out -x: the output is created empty", args=["in", "out", "-x"], data=DATA, out=b"", err=USAGE, status=1)
case("in out -x: an existing output is emptied", args=["in", "out", "-x"], data=DATA, files={"out": OLD}, out=b"", err=USAGE, status=1)
case("a bad option word after the surplus words is still read", args=["-f", "def", "in", "out", "extra", "-x"], defs=DEFS, data=DATA, files={"out": OLD}, out=b"", err=USAGE, status=1)

# option letters: either case, several in one word, the last of c and t wins
case("comma is the default delimiter", defs=DEFS, data=MIXED, out=BY_COMMA)
case("-c keeps the comma", opts=["-c"], defs=DEFS, data=MIXED, out=BY_COMMA)
case("-C keeps the comma", opts=["-C"], defs=DEFS, data=MIXED, out=BY_COMMA)
case("-t makes TAB the delimiter", opts=["-t"], defs=DEFS, data=MIXED, out=BY_TAB)
case("-T makes TAB the delimiter", opts=["-T"], defs=DEFS, data=MIXED, out=BY_TAB)
case("-tc ends with the comma", opts=["-tc"], defs=DEFS, data=MIXED, out=BY_COMMA)
case("-ct ends with TAB", opts=["-ct"], defs=DEFS, data=MIXED, out=BY_TAB)
case("-t -c as two words ends with the comma", opts=["-t", "-c"], defs=DEFS, data=MIXED, out=BY_COMMA)
case("-C -T as two words ends with TAB", opts=["-C", "-T"], defs=DEFS, data=MIXED, out=BY_TAB)
case("without -q a quote is a field byte", defs=DEFS, data=QUOTED, out='"a b" ', err=TOO_MANY_FIELDS(1, 2), status=1)
case("-q reads quotes", opts=["-q"], defs=DEFS, data=QUOTED, out=BY_QUOTES)
case("-Q reads quotes", opts=["-Q"], defs=DEFS, data=QUOTED, out=BY_QUOTES)
case("-u upper-cases", opts=["-u"], defs=DEFS, data=DATA, out="AB CD \n")
case("-U upper-cases", opts=["-U"], defs=DEFS, data=DATA, out="AB CD \n")
case("without -p an error has no prompt", defs=DEFS, data="a,b,c\n", out="a  b  ", err=TOO_MANY_FIELDS(1, 2), status=1)
case("-p prompts after a conversion error", opts=["-p"], defs=DEFS, data="a,b,c\n", out="a  b  ", err=TOO_MANY_FIELDS(1, 2) + PROMPT, status=1)
case("-P prompts after a conversion error", opts=["-P"], defs=DEFS, data="a,b,c\n", out="a  b  ", err=TOO_MANY_FIELDS(1, 2) + PROMPT, status=1)
case("-TQUP sets TAB and all three switches", opts=["-TQUP"], defs=DEFS, data='a\t"b\tc"\nx\ty\tz\n', out="A  B\tC\nX  Y  ", err=TOO_MANY_FIELDS(2, 2) + PROMPT, status=1)
case("-tqup sets TAB and all three switches", opts=["-tqup"], defs=DEFS, data='a\t"b\tc"\nx\ty\tz\n', out="A  B\tC\nX  Y  ", err=TOO_MANY_FIELDS(2, 2) + PROMPT, status=1)
case("options after the file names count", args=["-f", "def", "in", "out", "-t"], defs=DEFS, data=MIXED, out=BY_TAB)

# where -f stands: the definition file is the name right after the last f letter
case("-fq def in out", args=["-fq", "def", "in", "out"], defs=DEFS, data=QUOTED, out=BY_QUOTES)
case("-q -f def in out", args=["-q", "-f", "def", "in", "out"], defs=DEFS, data=QUOTED, out=BY_QUOTES)
case("in -fq def out", args=["in", "-fq", "def", "out"], defs=DEFS, data=QUOTED, out=BY_QUOTES)
case("in out -qf def", args=["in", "out", "-qf", "def"], defs=DEFS, data=QUOTED, out=BY_QUOTES)
case("in -f def out", args=["in", "-f", "def", "out"], defs=DEFS, data=DATA, out=OUT)
case("in out -f def", args=["in", "out", "-f", "def"], defs=DEFS, data=DATA, out=OUT)
case("-f a -f b uses b", args=["-f", "a", "-f", "b", "in", "out"], files={"a": "?,1\n", "b": DEFS}, data=DATA, out=OUT)
case("-ff def: f twice in one word", args=["-ff", "def", "in", "out"], defs=DEFS, data=DATA, out=OUT)
case("-f -t def: an option word between -f and its name", args=["-f", "-t", "def", "in", "out"], defs=DEFS, data=MIXED, out=BY_TAB)
case("-f -f def: f twice in a row", args=["-f", "-f", "def", "in", "out"], defs=DEFS, data=DATA, out=OUT)
case("the definition may also be the input", args=["-f", "in", "in", "out"], data="M,3\n", out="M  ", err=TOO_MANY_FIELDS(1, 1), status=1)

# a minus alone is no option and no name; surplus names are ignored
case("a minus alone is ignored wherever it stands", args=["-", "-f", "-", "def", "-", "in", "-", "out", "-"], defs=DEFS, data=DATA, out=OUT)
case("a surplus word is ignored", args=["-f", "def", "in", "out", "extra"], defs=DEFS, data=DATA, out=OUT)
case("surplus words naming files are ignored", args=["-f", "def", "in", "out", "in", "def", "out"], defs=DEFS, data=DATA, out=OUT)

# names missing after the scan
case("options alone ask for the definition file", args=["-t"], out=ABSENT, err=NO_DEF, status=1)
case("-f alone asks for the definition file", args=["-f"], out=ABSENT, err=NO_DEF, status=1)
case("an input alone asks only for the definition file", args=["in"], data=DATA, out=ABSENT, err=NO_DEF, status=1)
case("no -f: the output is created empty", args=["in", "out"], data=DATA, out=b"", err=NO_DEF, status=1)
case("a trailing -f asks for the definition file and empties the output", args=["-f", "def", "in", "out", "-f"], defs=DEFS, data=DATA, files={"out": OLD}, out=b"", err=NO_DEF, status=1)
case("-f def alone asks for input and output", args=["-f", "def"], defs=DEFS, out=ABSENT, err=NO_IN + NO_OUT, status=1)
case("-f def in asks for the output only", args=["-f", "def", "in"], defs=DEFS, data=DATA, out=ABSENT, err=NO_OUT, status=1)

# files that cannot be opened
case("a missing definition file", args=["-f", "missing", "in", "out"], data=DATA, out=ABSENT, err=DEF_NOT_FOUND("missing"), status=1)
case("a missing definition file before the output keeps it", args=["-f", "missing", "in", "out"], data=DATA, files={"out": OLD}, out=KEPT, err=DEF_NOT_FOUND("missing"), status=1)
case("a missing definition file after the output empties it", args=["in", "out", "-f", "missing"], data=DATA, files={"out": OLD}, out=b"", err=DEF_NOT_FOUND("missing"), status=1)
case("a missing definition file after the output creates it empty", args=["in", "out", "-f", "missing"], data=DATA, out=b"", err=DEF_NOT_FOUND("missing"), status=1)
case("a missing input file", args=["-f", "def", "missing", "out"], defs=DEFS, files={"out": OLD}, out=KEPT, err=IN_NOT_FOUND("missing"), status=1)
case("a missing input file is reported before the definition file is looked for", args=["missing", "out", "-f", "def"], defs=DEFS, out=ABSENT, err=IN_NOT_FOUND("missing"), status=1)
case("the first failure ends the scan", args=["-f", "missing", "also-missing", "out"], out=ABSENT, err=DEF_NOT_FOUND("missing"), status=1)
case("an output in a missing directory", args=["-f", "def", "in", "nodir/out"], defs=DEFS, data=DATA, output="nodir/out", out=ABSENT, err=OUT_NOT_FOUND("nodir/out"), status=1)
case("a directory as the definition file", args=["-f", "sub", "in", "out"], data=DATA, files={"sub": DIR}, out=ABSENT, err=DEF_NOT_FOUND("sub"), status=1)
case("a directory as the input file", args=["-f", "def", "sub", "out"], defs=DEFS, files={"sub": DIR}, out=ABSENT, err=IN_NOT_FOUND("sub"), status=1)
case("a directory as the output file", args=["-f", "def", "in", "sub"], defs=DEFS, data=DATA, files={"sub": DIR}, output="sub", out=KEPT, err=OUT_NOT_FOUND("sub"), status=1)
case("an empty word as the definition file", args=["-f", "", "in", "out"], data=DATA, out=ABSENT, err=DEF_NOT_FOUND(""), status=1)
case("an empty word as the input file", args=["-f", "def", "", "out"], defs=DEFS, out=ABSENT, err=IN_NOT_FOUND(""), status=1)
case("an empty word as the output file", args=["-f", "def", "in", ""], defs=DEFS, data=DATA, out=ABSENT, err=OUT_NOT_FOUND(""), status=1)

# names are printed as they were given, never read as a format
case("%s%d%n in a definition name", args=["-f", "%s%d%n", "in", "out"], data=DATA, out=ABSENT, err=DEF_NOT_FOUND("%s%d%n"), status=1)
case("%n%s in an input name", args=["-f", "def", "%n%s.csv", "out"], defs=DEFS, out=ABSENT, err=IN_NOT_FOUND("%n%s.csv"), status=1)
case("%d%n in an output name", args=["-f", "def", "in", "%d/%n"], defs=DEFS, data=DATA, output="%d/%n", out=ABSENT, err=OUT_NOT_FOUND("%d/%n"), status=1)
case("spaces in a missing name", args=["-f", "my defs.txt", "in", "out"], data=DATA, out=ABSENT, err=DEF_NOT_FOUND("my defs.txt"), status=1)
case("spaces and % in names that exist", args=["-f", "my %s defs", "in %d put", "out %n put"], files={"my %s defs": DEFS, "in %d put": DATA}, output="out %n put", out=OUT)
case("a name holding * is that very name", args=["-f", "def", "*.csv", "out"], defs=DEFS, files={"a.csv": DATA}, out=ABSENT, err=IN_NOT_FOUND("*.csv"), status=1)
case("a file named * is opened", args=["-f", "def", "*", "out"], defs=DEFS, files={"*": DATA}, out=OUT, posix=True)
case("a Shift-JIS name is printed byte for byte", args=["-f", "def", "表.csv".encode("cp932"), "out"], defs=DEFS, out=ABSENT, err=IN_NOT_FOUND("表.csv".encode("cp932")), status=1, posix=True)
case("a Shift-JIS name opens", args=["-f", "def", "入力.csv".encode("cp932"), "out"], defs=DEFS, files={"入力.csv".encode("cp932"): DATA}, out=OUT, posix=True)

# the output is never one of the files read: refused, and the file left as it was
case("output named like the input", args=["-f", "def", "in", "in"], defs=DEFS, data=DATA, output="in", out=KEPT, err=OUT_IS_IN("in"), status=1)
case("output spelled ./in", args=["-f", "def", "in", "./in"], defs=DEFS, data=DATA, output="in", out=KEPT, err=OUT_IS_IN("./in"), status=1)
case("output spelled through a directory", args=["-f", "def", "in", "sub/../in"], defs=DEFS, data=DATA, files={"sub": DIR}, output="in", out=KEPT, err=OUT_IS_IN("sub/../in"), status=1)
case("output a symbolic link to the input", args=["-f", "def", "in", "link"], defs=DEFS, data=DATA, files={"link": Symlink("in")}, output="link", out=KEPT, err=OUT_IS_IN("link"), status=1)
case("output a hard link to the input", args=["-f", "def", "in", "hard"], defs=DEFS, data=DATA, files={"hard": Hardlink("in")}, output="hard", out=KEPT, err=OUT_IS_IN("hard"), status=1)
case("output named like the definition file", args=["-f", "def", "in", "def"], defs=DEFS, data=DATA, output="def", out=KEPT, err=OUT_IS_DEF("def"), status=1)
case("output a symbolic link to the definition file", args=["-f", "def", "in", "link"], defs=DEFS, data=DATA, files={"link": Symlink("def")}, output="link", out=KEPT, err=OUT_IS_DEF("link"), status=1)
case("output a hard link to the definition file", args=["-f", "def", "in", "hard"], defs=DEFS, data=DATA, files={"hard": Hardlink("def")}, output="hard", out=KEPT, err=OUT_IS_DEF("hard"), status=1)
case("in out -f out: the definition named after the output", args=["in", "out", "-f", "out"], data=DATA, files={"out": DEFS}, out=KEPT, err=OUT_IS_DEF("out"), status=1)
case("in out -f out -x: the first failure is the same-file one", args=["in", "out", "-f", "out", "-x"], data=DATA, files={"out": DEFS}, out=KEPT, err=OUT_IS_DEF("out"), status=1)
case("in in -x: the first failure is the same-file one", args=["in", "in", "-x"], data=DATA, output="in", out=KEPT, err=OUT_IS_IN("in"), status=1)
case("a later -f is not reached after the same-file failure", args=["-f", "out", "in", "out", "-f", "def"], defs=DEFS, data=DATA, files={"out": DEFS}, out=KEPT, err=OUT_IS_DEF("out"), status=1)
case("a second -f naming the output", args=["in", "out", "-f", "def", "-f", "out"], defs=DEFS, data=DATA, files={"out": DEFS}, out=KEPT, err=OUT_IS_DEF("out"), status=1)
case("output that is both input and definition gets the input message", args=["-f", "x", "x", "x"], files={"x": "M,1\n"}, output="x", out=KEPT, err=OUT_IS_IN("x"), status=1)

# an existing output that is none of the inputs
case("an existing output is replaced, not appended to", defs=DEFS, data=DATA, files={"out": OLD * 10}, out=OUT)
case("an existing longer output is cut to the new records", defs=DEFS, data=DATA, files={"out": b"x" * 5000}, out=OUT)
case("/dev/null as the output", args=["-f", "def", "in", "/dev/null"], defs=DEFS, data=DATA, output="/dev/null", out=b"", posix=True)
case("/dev/null as the input", args=["-f", "def", "/dev/null", "out"], defs=DEFS, out=b"", posix=True)
