"""tavrenso's --long options: each one taken out wherever it stands among the letters and the file
names, and every other word that starts with "--" refused as before, with the usage text, where it
stands (after whatever the words before it have opened or refused)."""

from caselib import *

DEFS = "M,3\nM,3\n"
HEADED = "name,code\nab,cd\nef,gh\n"
RECORDS = "ab cd \nef gh \n"
QUOTED = 'name,"code"\n"a,b",c\n'
QUOTED_RECORDS = "a,bc  \n"

# --header: the first line is skipped, unconverted; line numbers count it
case("--header skips the first line", opts=["--header"], defs=DEFS, data=HEADED, out=RECORDS)
case("without --header the first line is a record", defs=DEFS, data=HEADED, out="namcod\n" + RECORDS)
case("--header: the second line of the file is line 2", opts=["--header"], defs=DEFS, data="name,code\nab,cd,ef\n",
     out="ab cd ", err=TOO_MANY_FIELDS(2, 2), status=1)
case("--header: a notice names the line of the file", opts=["--header"], defs="X,2\n", data="name\nab\n東\n",
     out="ab\n  \n", stdout=NOTICE(3, 1))
case("--header on an empty input", opts=["--header"], defs=DEFS, data="", out="")
case("--header on the header alone, without a line feed", opts=["--header"], defs=DEFS, data="name,code", out="")
case("--header on the header alone, with a line feed", opts=["--header"], defs=DEFS, data="name,code\r\n", out="")
case("--header: a header longer than a field may be", opts=["--header"], defs=DEFS,
     data="n" * 2000 + "\nab,cd\n", out="ab cd \n")
case("--header: a header with more fields than items", opts=["--header"], defs=DEFS, data="a,b,c,d,e\nab,cd\n",
     out="ab cd \n")
case("--header: CR LF", opts=["--header"], defs=DEFS, data="name,code\r\nab,cd\r\nef,gh\r\n", out=RECORDS)
case("--header: a Ctrl-Z inside the header ends the data there", opts=["--header"], defs=DEFS,
     data="na\x1ame,code\nab,cd\n", out="")
case("--header: a Ctrl-Z after the header", opts=["--header"], defs=DEFS, data="name,code\nab,cd\n\x1aef,gh\n",
     out="ab cd \n")
# A line feed ends every line, inside quotes too: the rest of the quoted name is line 2.
case("--header -q: a line feed inside the header's quotes ends it", opts=["--header", "-q"], defs=DEFS,
     data='"na\nme",code\nab,cd\n', out="me,   \nab cd \n")
case("--header -q: a quoted header", opts=["--header", "-q"], defs=DEFS, data=QUOTED, out=QUOTED_RECORDS)
case("--header -t", opts=["-t", "--header"], defs=DEFS, data="name\tcode\nab\tcd\n", out="ab cd \n")
case("--header twice is --header", opts=["--header", "--header"], defs=DEFS, data=HEADED, out=RECORDS)
case("--header: a bad option word after it still prints the usage text", args=["--header", "-x", "-f", "def", "in", "out"],
     defs=DEFS, data=HEADED, out=ABSENT, err=USAGE, status=1)
case("--header: a set-up failure is as without it", args=["--header", "-f", "missing", "in", "out"], data=HEADED,
     out=ABSENT, err=DEF_NOT_FOUND("missing"), status=1)

# --header wherever it stands among the other words
for words in (["--header", "-q", "-f", "def", "in", "out"],
              ["-q", "--header", "-f", "def", "in", "out"],
              ["-f", "--header", "def", "-q", "in", "out"],
              ["-fq", "def", "--header", "in", "out"],
              ["in", "--header", "out", "-qf", "def"],
              ["-q", "in", "out", "-f", "def", "--header"]):
    case("--header among " + " ".join(words), args=words, defs=DEFS, data=QUOTED, out=QUOTED_RECORDS)

# every other --word: the usage text, exactly as before
case("--header alone prints the usage text", args=["--header"], out=ABSENT, err=USAGE, status=1)
for word in ("--x", "--Header", "--HEADER", "--headers", "--header=yes", "--head", "---header", "--"):
    case(f"{word} prints the usage text", args=[word, "-f", "def", "in", "out"], defs=DEFS, data=HEADED,
         out=ABSENT, err=USAGE, status=1)
case("--x after the file names: the output is emptied", args=["-f", "def", "in", "out", "--x"], defs=DEFS,
     data=HEADED, files={"out": b"old\r\n"}, out=b"", err=USAGE, status=1)
case("--x after a missing definition: the missing file is said", args=["-f", "missing", "--x", "in", "out"],
     data=HEADED, out=ABSENT, err=DEF_NOT_FOUND("missing"), status=1)
case("--x with --header: the usage text", args=["--header", "--x", "-f", "def", "in", "out"], defs=DEFS,
     data=HEADED, out=ABSENT, err=USAGE, status=1)
