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

# --cell-breaks TEXT: with -q, a line end inside double quotes continues the field and is written into it
# as TEXT; messages name the line where the record starts
CELLS = 'name,"a\r\nb"\n"c\nd\ne",f\n'
case("--cell-breaks: a line end inside quotes continues the field", opts=["-q", "--cell-breaks", " "], defs=DEFS,
     data=CELLS, out="nama b\nc df  \n")
case("--cell-breaks=TEXT", opts=["-q", "--cell-breaks=/"], defs=DEFS, data=CELLS, out="nama/b\nc/df  \n")
case("--cell-breaks with empty text", opts=["-q", "--cell-breaks", ""], defs=DEFS, data=CELLS, out="namab \ncdef  \n")
case("--cell-breaks=", opts=["-q", "--cell-breaks="], defs=DEFS, data=CELLS, out="namab \ncdef  \n")
# A word of bytes that are no text of the POSIX locale: POSIX only, as other byte words are. Where the
# locale reads UTF-8 the text is read as UTF-8 (cases_replace.py).
case("--cell-breaks: two-byte text as its bytes", opts=["-q", b"--cell-breaks=\x81\x40"], defs="M,4\n",
     data='"a\nb"\n', out="a\u3000b\n", env={"LC_ALL": "C"}, posix=True)
case("without --cell-breaks each line end ends a record", opts=["-q"], defs=DEFS, data=CELLS,
     out="nama  \nb     \nc     \nd     \ne,f   \n")
case("--cell-breaks without -q changes nothing", opts=["--cell-breaks", " "], defs="M,3\n", data='"a\nb"\n',
     out='"a \nb" \n')
case("--cell-breaks: the record after one of three lines is line 4", opts=["-q", "--cell-breaks", " "], defs=DEFS,
     data='"a\nb\nc",d\nx,y,z\n', out="a bd  \nx  y  ", err=TOO_MANY_FIELDS(4, 2), status=1)
case("--cell-breaks: an error names the line where its record starts", opts=["-q", "--cell-breaks", " "],
     defs=DEFS, data='ab,cd\n"a\nb",c,d\n', out="ab cd \na bc  ", err=TOO_MANY_FIELDS(2, 2), status=1)
case("--cell-breaks: a notice names the line where its record starts", opts=["-q", "--cell-breaks", ""],
     defs="X,2\nX,2\n", data='ab\n"\nx",東\n', out="ab  \nx   \n", stdout=NOTICE(2, 2))
case("--cell-breaks: the text counts in the field's 1024 bytes", opts=["-q", "--cell-breaks", "  "], defs="M,1\n",
     data='"' + "x" * 1023 + '\ny"\n', out="", err=FIELD_TOO_LONG(1, 1, 1024), status=1)
case("--cell-breaks: 1024 bytes with the text", opts=["-q", "--cell-breaks", "  "], defs="M,1\n",
     data='"' + "x" * 1021 + '\ny"\n', out="x\n")
case("--cell-breaks: a quote open at the end of the input ends its field there", opts=["-q", "--cell-breaks", " "],
     defs=DEFS, data='ab,"c\nd', out="ab c d\n")
case("--cell-breaks --header: a header of two lines is skipped whole", opts=["-q", "--header", "--cell-breaks", " "],
     defs=DEFS, data='name,"co\nde"\nab,cd,ef\n', out="ab cd ", err=TOO_MANY_FIELDS(3, 2), status=1)
case("--cell-breaks among the other words", args=["-f", "def", "--cell-breaks", " ", "in", "-q", "out"], defs=DEFS,
     data=CELLS, out="nama b\nc df  \n")
case("--cell-breaks takes the next word, whatever it is", opts=["-q", "--cell-breaks", "--header"], defs="M,9\n",
     data='"a\nb"\n', out="a--header\n")
case("--cell-breaks as the last word prints the usage text", args=["-q", "-f", "def", "in", "out", "--cell-breaks"],
     defs=DEFS, data=CELLS, files={"out": b"old\r\n"}, out=b"", err=USAGE, status=1)
case("--cell-breaks twice: the last text stands", opts=["-q", "--cell-breaks", "+", "--cell-breaks", " "],
     defs=DEFS, data=CELLS, out="nama b\nc df  \n")
