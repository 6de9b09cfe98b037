"""The record scanner: fields and records, the end of the input, quotes, the field length limit,
the item count, and what stays in the output after an error."""

from caselib import *

# Three items: two text items of 5 and a number of 3, so that a written empty third field (000)
# stands apart from a blank third item (three spaces).
T3 = "M,5\nM,5\n9,3\n"
# Three text items of 8, for the quote cases: the fields show as they were collected.
T8 = "M,8\nM,8\nM,8\n"
# A wide first item, for the length cases.
LONG = "M,1024\nM,2\n"


def q(*fields):
    """The T8 record of these fields."""
    return "".join(f.ljust(8) for f in fields) + " " * 8 * (3 - len(fields)) + "\n"


# records and fields
case("empty input gives an empty output", defs=T3, data="", out=b"")
case("[a,b,c] LF", defs=T3, data="a,b,c\n", out="a    b    00c\n")
case("[a,b] LF: the third item is blank", defs=T3, data="a,b\n", out="a    b       \n")
case("[a,b,] LF: the third field is written empty", defs=T3, data="a,b,\n", out="a    b    000\n")
case("an empty line is a record", defs=T3, data="\n", out=" " * 13 + "\n")
case("records follow each other, empty lines too", defs=T3, data="a,b,c\n\nd\n", out="a    b    00c\n" + " " * 13 + "\nd" + " " * 12 + "\n")
case("nothing is trimmed", defs=T3, data=" a , b \n", out=" a    b      \n")
case("a NUL byte is a field byte", defs=T3, data="a\x00b,c\n", out=b"a    c       \r\n")

# too many fields: the count message after the last item written, no line end
case("[a,b,c,] LF: a trailing delimiter is one too many", defs=T3, data="a,b,c,\n", out="a    b    00c", err=TOO_MANY_FIELDS(1, 3), status=1)
case("[a,b,c,d] LF: a fourth field", defs=T3, data="a,b,c,d\n", out="a    b    00c", err=TOO_MANY_FIELDS(1, 3), status=1)
case("too many fields on line 2 keep line 1", defs=T3, data="x\na,b,c,d\n", out="x" + " " * 12 + "\na    b    00c", err=TOO_MANY_FIELDS(2, 3), status=1)
case("empty lines count in the line number", defs=T3, data="\n\na,b,c,d\n", out=(" " * 13 + "\n") * 2 + "a    b    00c", err=TOO_MANY_FIELDS(3, 3), status=1)
case("a one-item table and a delimiter", defs="M,2\n", data="a,\n", out="a ", err=TOO_MANY_FIELDS(1, 1), status=1)
case("too many fields at the end of the data", defs=T3, data="a,b,c,d", out="a    b    00c", err=TOO_MANY_FIELDS(1, 3), status=1)

# the end of the input: a last line without LF is completed whenever a byte of it came
case("[a,b,c] without LF", defs=T3, data="a,b,c", out="a    b    00c\n")
case("[a,b] without LF", defs=T3, data="a,b", out="a    b       \n")
case("[a,b,] without LF", defs=T3, data="a,b,", out="a    b    000\n")
case("[a] without LF: a single field", defs=T3, data="a", out="a" + " " * 12 + "\n")
case("[a,b,c] LF [d] without LF: two records", defs=T3, data="a,b,c\nd", out="a    b    00c\nd" + " " * 12 + "\n")
case("a one-item table completes its last line", defs="M,3\n", data="x\ny", out="x  \ny  \n")
case("a delimiter alone without LF", defs=T3, data=",", out=" " * 13 + "\n")
case("a quote alone without LF", opts=["-q"], defs=T3, data='"', out=" " * 13 + "\n")
case("input ending in LF gets no further record", defs=T3, data="a\nb\n", out="a" + " " * 12 + "\nb" + " " * 12 + "\n")
case("a last line ending in CR", defs=T3, data="a\r", out="a" + " " * 12 + "\n")
case("CR bytes alone deliver nothing", defs=T3, data="\r\r\r", out=b"")

# CR and Ctrl-Z in the input
case("CR LF line ends", defs=T3, data="a,b\r\nc,d,e\r\n", out="a    b       \nc    d    00e\n")
case("LF line ends give the same records", defs=T3, data="a,b\nc,d,e\n", out="a    b       \nc    d    00e\n")
case("CR CR LF is one line end", defs=T3, data="a\r\r\nb\n", out="a" + " " * 12 + "\nb" + " " * 12 + "\n")
case("a CR inside a field vanishes", defs=T3, data="a\rb,c\n", out="ab   c       \n")
case("a Ctrl-Z ends the input inside a line", defs=T3, data="a,b\nc,\x1ad\n", out="a    b       \nc" + " " * 12 + "\n")
case("nothing after a Ctrl-Z is read", defs=T3, data="a\n\x1a,,,,\n", out="a" + " " * 12 + "\n")
case("CR LF across many blocks", defs="M,100\n", data="".join("x" * (i % 100) + "\r\n" for i in range(3000)), out="".join("x" * (i % 100) + " " * (100 - i % 100) + "\n" for i in range(3000)))
case("a Ctrl-Z far into the input", defs="M,3\n", data="abc\n" * 50000 + "\x1a" + "abcd,e\n", out="abc\n" * 50000)
case("a Ctrl-Z first reads as empty", defs=T3, data="\x1aa,b\n", out=b"")

# delimiters: comma or TAB, the other one a field byte
case("comma: a TAB is a field byte", defs=T3, data="a\tb,c\n", out="a\tb  c       \n")
case("TAB: a comma is a field byte", opts=["-t"], defs=T3, data="a,b\tc\n", out="a,b  c       \n")
case("TAB: a fourth field", opts=["-t"], defs=T3, data="a\tb\tc\td\n", out="a    b    00c", err=TOO_MANY_FIELDS(1, 3), status=1)
case("trail bytes 0x5C and 0x7C pass", defs="M,4\nM,2\n", data="表ソ,ポ\n", out="表ソポ\n")

# quotes: each row gives the fields collected
case("quote mode: [Qa,bQ,c]", opts=["-q"], defs=T8, data='"a,b",c\n', out=q("a,b", "c"))
case("quote mode: [QaQQbQ,c]", opts=["-q"], defs=T8, data='"a""b",c\n', out=q('a"b', "c"))
case("quote mode: [QQ,c]", opts=["-q"], defs=T8, data='"",c\n', out=q("", "c"))
case("quote mode: [abQc,dQ,e]", opts=["-q"], defs=T8, data='ab"c,d",e\n', out=q("abc,d", "e"))
case("quote mode: [QabQcd,eQ,f]", opts=["-q"], defs=T8, data='"ab"cd,e",f\n', out=q("abcd,e", "f"))
case("quote mode: [QaQ ,b] is one field", opts=["-q"], defs=T8, data='"a" ,b\n', out=q("a ,b"))
case("quote mode: a line feed ends the quoted run", opts=["-q"], defs=T8, data='"a\nb",c\n', out=q("a") + q("b,c"))
case("quote mode: [x,Qa,b] without LF", opts=["-q"], defs=T8, data='x,"a,b', out=q("x", "a,b"))
case("quote mode: [Qa,b] without LF is one record", opts=["-q"], defs=T8, data='"a,b', out=q("a,b"))
case("quote mode: a space before the opening quote stays", opts=["-q"], defs=T8, data=' "a,b",\n', out=q(" a,b", ""))
case("quote mode: four quotes are one quote", opts=["-q"], defs=T8, data='"""",x\n', out=q('"', "x"))
case("quote mode: three quotes leave the run open", opts=["-q"], defs=T8, data='""",x\n', out=q('",x'))
case("quote mode: a quote right before the line feed", opts=["-q"], defs=T8, data='"a"\n', out=q("a"))
case("quote mode with TAB", opts=["-tq"], defs=T8, data='"a\tb"\tc\n', out=q("a\tb", "c"))
case("quote mode with TAB: a quoted comma is a field byte anyway", opts=["-tq"], defs=T8, data='"a,b",c\n', out=q("a,b,c"))
case("quotes off: a quote is a field byte", defs=T8, data='a"b,c\n', out=q('a"b', "c"))
case("quotes off: a comma in quotes ends the field", defs=T8, data='"a,b",c\n', out=q('"a', 'b"', "c"))

# the field length limit: 1024 bytes are written, the two messages differ in their parentheses
case("a field of 1024 bytes is written", defs=LONG, data="x" * 1024 + "\n", out="x" * 1024 + "  \n")
case("a field of 1024 double-byte bytes is written whole", defs=LONG, data="あ" * 512 + "\n", out="あ" * 512 + "  \n")
case("1025 bytes ended by LF", defs=LONG, data="x" * 1025 + "\n", out=b"", err=FIELD_TOO_LONG_AT_END(1, 1, 1024), status=1)
case("1025 bytes ended by a delimiter", defs=LONG, data="x" * 1025 + ",y\n", out=b"", err=FIELD_TOO_LONG_AT_END(1, 1, 1024), status=1)
case("1025 bytes at the end of the data", defs=LONG, data="x" * 1025, out=b"", err=FIELD_TOO_LONG_AT_END(1, 1, 1024), status=1)
case("a 1026th byte", defs=LONG, data="x" * 1026 + "\n", out=b"", err=FIELD_TOO_LONG(1, 1, 1024), status=1)
case("a long field stops at its 1026th byte", defs=LONG, data="x" * 5000 + "\n", out=b"", err=FIELD_TOO_LONG(1, 1, 1024), status=1)
case("a doubled quote as the 1024th byte is kept", opts=["-q"], defs=LONG, data='"' + "x" * 1023 + '"""\n', out="x" * 1023 + '"  \n')
case("a doubled quote as the 1025th byte", opts=["-q"], defs=LONG, data='"' + "x" * 1024 + '"""\n', out=b"", err=FIELD_TOO_LONG(1, 1, 1024), status=1)
case("1025 quoted bytes, then the closing quote and a delimiter", opts=["-q"], defs=LONG, data='"' + "x" * 1025 + '",y\n', out=b"", err=FIELD_TOO_LONG_AT_END(1, 1, 1024), status=1)
case("a delimiter in quotes as the 1026th byte", opts=["-q"], defs=LONG, data='"' + "x" * 1025 + ',"\n', out=b"", err=FIELD_TOO_LONG(1, 1, 1024), status=1)
case("1025 bytes as the third field of line 2", defs="M,2\nM,2\nM,2\n", data="a,b,c\nd,e," + "x" * 1025 + "\n", out="a b c \nd e ", err=FIELD_TOO_LONG_AT_END(2, 3, 1024), status=1)
case("CR bytes do not count in a field's length", defs=LONG, data="x\r" * 1024 + "\n", out="x" * 1024 + "  \n")

# an empty table: the first field end is one item too many
case("no items, empty input", defs="", data="", out=b"")
case("no items, one line", defs="", data="a\n", out=b"", err=TOO_MANY_FIELDS(1, 0), status=1)
case("no items, an empty line", defs="", data="\n", out=b"", err=TOO_MANY_FIELDS(1, 0), status=1)
case("no items, a line without LF", defs="# none\n", data="a", out=b"", err=TOO_MANY_FIELDS(1, 0), status=1)
case("no items, a delimiter", defs="", data=",", out=b"", err=TOO_MANY_FIELDS(1, 0), status=1)
case("no items, the first field's notices come before the message", defs="", data="漢字", out=b"", stdout=NOTICE(1, 1) * 2, err=TOO_MANY_FIELDS(1, 0), status=1)

# the pause without a terminal: the prompt after the message, and no wait
case("-p: the prompt follows the count message", opts=["-p"], defs=T3, data="a,b,c,d\n", out="a    b    00c", err=TOO_MANY_FIELDS(1, 3) + PROMPT, status=1)
case("-p: the prompt follows the field-end message", opts=["-p"], defs=LONG, data="x" * 1025 + "\n", out=b"", err=FIELD_TOO_LONG_AT_END(1, 1, 1024) + PROMPT, status=1)
case("-p: the prompt follows the collecting message", opts=["-p"], defs=LONG, data="x" * 1026, out=b"", err=FIELD_TOO_LONG(1, 1, 1024) + PROMPT, status=1)
case("-p: a complete conversion has no prompt", opts=["-p"], defs=T3, data="a,b,c\n", out="a    b    00c\n")
case("-p: notices are no error", opts=["-p"], defs="X,2\n", data="漢\n", out="  \n", stdout=NOTICE(1, 1))
case("-p: a set-up failure has no prompt", opts=["-p"], defs="?,1\n", data="a\n", out=b"", err=BAD_TYPE(1), status=1)
case("-p: a missing file has no prompt", args=["-p", "-f", "def", "missing", "out"], defs=T3, out=ABSENT, err=IN_NOT_FOUND("missing"), status=1)
