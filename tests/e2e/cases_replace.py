"""tavrenso --from utf-8 --replace TEXT: each character of the UTF-8 input without a code page 932 form is
written as TEXT, with a notice on standard output naming its line, item and code point, where an X item
gives its notices; bytes that are no UTF-8 still stop the run. TEXT, like --cell-breaks' TEXT, is read in
the command line's own encoding: as UTF-8 where the locale reads UTF-8, else as its bytes; a --replace
TEXT that is not one character that stands in a field as itself is refused with the usage text."""

from caselib import *

UTF8 = {"LC_ALL": "C.UTF-8"}
C = {"LC_ALL": "C"}
GETA = "\u3013"  # 〓, 81 AC
EMOJI = "\U0001F600"

case("--replace: an emoji written as ?, with a notice", opts=["--from", "utf-8", "--replace", "?"],
     defs="M,4\nM,4\n", data=f"ab,c{EMOJI}d\n".encode(), out="ab  c?d \n", stdout=REPLACED(1, 2, "U+1F600"))
case("--replace=?: the same", opts=["--from=utf-8", "--replace=?"], defs="M,4\nM,4\n",
     data=f"ab,c{EMOJI}d\n".encode(), out="ab  c?d \n", stdout=REPLACED(1, 2, "U+1F600"))
# Each character its own notice, in the order they stand; the line and item where each stands, also
# after the record that a line feed ended and at the start of a field
case("--replace: every character, on its line and item", opts=["--from", "utf-8", "--replace", "?", "-q"],
     defs="M,4\nM,4\nM,4\n",
     data=f'{EMOJI}\u200b,"x",\r\n"\U00020BB7","e\u0301",{EMOJI}\n'.encode(),
     out="??  x       \n?   e?  ?   \n",
     stdout=REPLACED(1, 1, "U+1F600") + REPLACED(1, 1, "U+200B") + REPLACED(2, 1, "U+20BB7")
     + REPLACED(2, 2, "U+0301") + REPLACED(2, 3, "U+1F600"))
# In an X item the replacement is converted as every character of it is: its notice comes first, then
# the X item's own at the item's end
case("--replace: in an X item, the notice before the X item's", opts=["--from", "utf-8", "--replace", "?"],
     defs="X,4\nX,4\n", data=f"東{EMOJI},a{EMOJI}\n".encode(), out="  ? a?  \n",
     stdout=REPLACED(1, 1, "U+1F600") + NOTICE(1, 1) + REPLACED(1, 2, "U+1F600"))
case("--replace: a byte order mark later is replaced, the first one dropped", opts=["--from", "utf-8", "--replace", "?"],
     defs="M,3\n", data=b"\xef\xbb\xbfab\n\xef\xbb\xbfc\n", out="ab \n?c \n", stdout=REPLACED(2, 1, "U+FEFF"))
case("--replace: the neighbours keep their own codes", opts=["--from", "utf-8", "--replace", "?"], defs="M,6\n",
     data="\u301c\u2212\u00a5\n".encode(), out=b"\x81\x60\x81\x7c\x5c \r\n")
# bytes that are no UTF-8 still stop the run, after the notices before them
case("--replace: an invalid sequence still stops", opts=["--from", "utf-8", "--replace", "?"], defs="M,4\nM,4\n",
     data=f"a{EMOJI},b\nc,".encode() + b"\xe3\x81d\n",
     out="a?  b   \nc   ", stdout=REPLACED(1, 1, "U+1F600"), err=INVALID_UTF8(2, 2, "E3 81"), status=1)
case("--replace: a sequence cut by the end of the data still stops", opts=["--from", "utf-8", "--replace", "?"],
     defs="M,4\n", data=f"{EMOJI}\n".encode() + b"\xf0\x9f\x98", out="?   \n", stdout=REPLACED(1, 1, "U+1F600"),
     err=INVALID_UTF8(2, 1, "F0 9F 98"), status=1)
# an error after a replacement: the notice, then the message
case("--replace: a later error", opts=["--from", "utf-8", "--replace", "?"], defs="M,2\n",
     data=f"{EMOJI},x\n".encode(), out="? ", stdout=REPLACED(1, 1, "U+1F600"), err=TOO_MANY_FIELDS(1, 1),
     status=1)
case("--replace --header: a character in the header is dropped with it, unannounced",
     opts=["--from", "utf-8", "--replace", "?", "--header"], defs="M,2\n", data=f"{EMOJI}\nb{EMOJI}\n".encode(),
     out="b?\n", stdout=REPLACED(2, 1, "U+1F600"))
case("--replace --cell-breaks: the line where the record starts", opts=["--from", "utf-8", "--replace", "?", "-q",
     "--cell-breaks", "/"], defs="M,4\nM,4\n", data=f'a\n"b\nc{EMOJI}",d{EMOJI}\n'.encode(),
     out="a       \nb/c?d?  \n", stdout=REPLACED(2, 1, "U+1F600") + REPLACED(2, 2, "U+1F600"))
case("--replace: a last line without a line feed", opts=["--from", "utf-8", "--replace", "?"], defs="M,2\n",
     data=f"a\n{EMOJI}".encode(), out="a \n? \n", stdout=REPLACED(2, 1, "U+1F600"))
# Many of them, over several lines: on threads every chunk's notices come in their places
MANY_DATA = "".join(f"{n},{EMOJI * (n % 3)}x{EMOJI if n % 2 else ''}\n" for n in range(1, 41))
MANY_OUT = "".join(f"{n:<3}" + ("?" * (n % 3) + "x" + ("?" if n % 2 else "")).ljust(4) + "\n" for n in range(1, 41))
MANY_NOTICES = b"".join(REPLACED(n, 2, "U+1F600") * (n % 3 + n % 2) for n in range(1, 41))
case("--replace: forty lines of them", opts=["--from", "utf-8", "--replace", "?"], defs="M,3\nM,4\n",
     data=MANY_DATA.encode(), out=MANY_OUT, stdout=MANY_NOTICES)
# without --from utf-8 there is nothing to replace: Shift-JIS as ever
case("--replace without --from utf-8 changes nothing", opts=["--replace", "?"], defs="M,4\n", data="東京\n",
     out="東京\n")

# TEXT in the command line's own encoding
case("--replace: a double-byte character, UTF-8 locale", opts=["--from", "utf-8", "--replace", GETA],
     defs="M,4\n", data=f"a{EMOJI}\n".encode(), out=f"a{GETA} \n", stdout=REPLACED(1, 1, "U+1F600"), env=UTF8,
     posix=True)
case("--replace: a double-byte character, C locale", opts=["--from", "utf-8", b"--replace=\x81\xac"],
     defs="M,4\n", data=f"a{EMOJI}\n".encode(), out=f"a{GETA} \n", stdout=REPLACED(1, 1, "U+1F600"), env=C,
     posix=True)
case("--replace: half-width katakana, UTF-8 locale", opts=["--from", "utf-8", "--replace", "\uff71"],
     defs="M,2\n", data=f"{EMOJI}\n".encode(), out=b"\xb1 \r\n", stdout=REPLACED(1, 1, "U+1F600"), env=UTF8,
     posix=True)
case("--replace: a neighbour, UTF-8 locale", opts=["--from", "utf-8", "--replace", "\u301c"],
     defs="M,2\n", data=f"{EMOJI}\n".encode(), out=b"\x81\x60\r\n", stdout=REPLACED(1, 1, "U+1F600"), env=UTF8,
     posix=True)

# TEXT that is not one character standing in a field as itself: the usage text, as for an unknown option
# (A word of a control character is POSIX only: a Windows command line is a line of text.)
REFUSED = [
    ("empty", ["--replace", ""], None),
    ("empty, with =", ["--replace="], None),
    ("two characters", ["--replace", "ab"], None),
    ("a comma", ["--replace", ","], None),
    ("a double quote", ["--replace", '"'], None),
    ("a TAB", ["--replace", "\t"], C),
    ("a line feed", ["--replace", "\n"], C),
    ("DEL", ["--replace", "\x7f"], C),
    ("two double-byte characters, UTF-8 locale", ["--replace", GETA * 2], UTF8),
    ("a character without a code, UTF-8 locale", ["--replace", EMOJI], UTF8),
    ("a byte order mark, UTF-8 locale", ["--replace", "\ufeff"], UTF8),
    ("bytes that are no UTF-8, UTF-8 locale", [b"--replace=\x81\xac"], UTF8),
    ("UTF-8 bytes, C locale", ["--replace", GETA], C),
    ("a lone lead byte, C locale", [b"--replace=\x81"], C),
    ("a byte that is no character, C locale", [b"--replace=\xa0"], C),
    ("a pair that is no character, C locale", [b"--replace=\x85\x40"], C),
]
for label, words, env in REFUSED:
    case(f"--replace, {label}: the usage text", args=["--from", "utf-8", *words, "-f", "def", "in", "out"],
         defs="M,4\n", data="ab\n", out=ABSENT, err=USAGE, status=1, env=env, posix=env is not None)
case("--replace as the last word: the usage text", args=["--from", "utf-8", "-f", "def", "in", "out", "--replace"],
     defs="M,4\n", data="ab\n", out=b"", err=USAGE, status=1)

# --cell-breaks TEXT follows the same rule, any number of characters
case("--cell-breaks: UTF-8 text where the locale reads UTF-8", opts=["-q", "--cell-breaks", "\uff0f\u301c"],
     defs="M,6\n", data='"a\nb"\n', out=b"a\x81\x5e\x81\x60b\r\n", env=UTF8, posix=True)
case("--cell-breaks: a character without a code: the usage text", opts=["-q", "--cell-breaks", EMOJI],
     defs="M,6\n", data='"a\nb"\n', out=ABSENT, err=USAGE, status=1, env=UTF8, posix=True)
case("--cell-breaks: bytes that are no UTF-8: the usage text", opts=["-q", b"--cell-breaks=\x81\x40"],
     defs="M,6\n", data='"a\nb"\n', out=ABSENT, err=USAGE, status=1, env=UTF8, posix=True)
