"""The words the end-to-end case tables are written in: case(), the expected states of the output
file, the files a case lays out, and every message of the tool as the bytes it must write.

Text given as a Python str is Shift-JIS (code page 932) in the files the tool reads and writes:
- an expected text (out=, stdout=, err=) becomes cp932 bytes with every LF as CR LF, since every
  line end the tool writes is CR LF;
- a file's content (defs=, data=, files=) becomes cp932 bytes as it stands, LF staying LF, so a
  case says CR LF where it means CR LF.
Bytes (b"...") are taken as they stand in both places.

Beware two characters: Python's cp932 codec writes ＂ and ＇ as EE FC and EE FB, the tool's full
width forms are FA 57 and FA 56; cases that need those write the bytes.
"""

import os
import re
import sys

CASES = []


class _Marker:
    def __init__(self, label):
        self.label = label

    def __repr__(self):
        return self.label


ABSENT = _Marker("ABSENT")  # the output path must not exist after the run
KEPT = _Marker("KEPT")      # the output path must hold exactly what the case laid out
DIR = _Marker("DIR")        # in files=: an empty directory


class Symlink:
    def __init__(self, target):
        self.target = target


class Hardlink:
    def __init__(self, target):
        self.target = target


class Terminal:
    """Runs the case under a pseudo-terminal that is the tool's controlling terminal.

    typeahead: bytes typed before the tool starts; keys: bytes typed once the prompt has arrived
    and the tool has been seen waiting; waits: whether the tool must be found waiting at all."""

    def __init__(self, keys=b"", typeahead=b"", waits=True):
        self.keys = keys
        self.typeahead = typeahead
        self.waits = waits


def expected_text(value):
    if isinstance(value, (bytes, bytearray)):
        return bytes(value)
    return value.replace("\n", "\r\n").encode("cp932")


def file_bytes(value):
    if isinstance(value, (bytes, bytearray)):
        return bytes(value)
    return value.encode("cp932")


def word_bytes(word):
    return word if isinstance(word, bytes) else os.fsencode(word)


class Message:
    """A message template as the tool holds it; calling it fills %s and %d in turn. A file name
    goes in as the bytes of the argument word, never through a format."""

    def __init__(self, template):
        self.template = template
        self.pieces = re.split(r"%[sd]", template)

    def __call__(self, *args):
        if len(args) != len(self.pieces) - 1:
            raise TypeError(f"{self.template!r} takes {len(self.pieces) - 1} values")
        result = expected_text(self.pieces[0])
        for value, piece in zip(args, self.pieces[1:]):
            result += str(value).encode() if isinstance(value, int) else word_bytes(value)
            result += expected_text(piece)
        return result


USAGE = expected_text(
    "tavrenso ver1.5 -- variable -> fixed (shift-jis) --\n"
    "Usage: tavrenso [-options] -f (parafile) (infile) (outfile)\n"
    "Options:\n"
    "\t-c -C: CSV(default)\n"
    "\t-t -T: Tab\n"
    "\t-q -Q: use Double Quotation\n"
    "\t-u -U: to UpperCase(single byte)\n"
    "\t-p -P: Pause on Error\n")

# command line and files
DEF_NOT_FOUND = Message("パラメータファイル(%s)が見つかりません。\n")
IN_NOT_FOUND = Message("Inputファイル(%s)が見つかりません。\n")
OUT_NOT_FOUND = Message("Outputファイル(%s)が見つかりません。\n")
NO_DEF = expected_text("パラメータファイルを指定してください。\n")
NO_IN = expected_text("inputファイルを指定してください。\n")
NO_OUT = expected_text("Outputファイルを指定してください。\n")
OUT_IS_IN = Message("Outputファイル(%s)がInputファイルと同じです。\n")
OUT_IS_DEF = Message("Outputファイル(%s)がパラメータファイルと同じです。\n")
# definition table
DEF_UNREADABLE = Message("パラメータファイル(%s)を読み込めません。\n")
TOO_MANY_ITEMS = expected_text("項目数が多すぎます。max(256)\n")
BAD_TYPE = Message("項目(%d)のパラメータが間違いです\n")
# conversion
FIELD_TOO_LONG_AT_END = Message("(%d)行目 項目(%d)が最大長を超えました。最大長は(%d)です。\n")
FIELD_TOO_LONG = Message("(%d)行目 項目(%d)が最大長を超えました。最大長は%dです。\n")
TOO_MANY_FIELDS = Message("(%d)行目 項目数が(%d)を超えました。\n")
NOTICE = Message("(%d)行目、項目(%d)で全角をスペースに変換しました。\n")
PROMPT = expected_text("何かキーを押してください\n")


class Case:
    pass


def case(name, *, out, args=None, opts=(), defs=None, data=None, files=None, output="out",
         stdout="", err="", status=0, posix=False, tty=None):
    """One run of the tool.

    args: the argument words; by default opts followed by -f def in out.
    defs, data: the contents of the files def and in (not laid out when None).
    files: more paths to lay out: content, DIR, Symlink(target) or Hardlink(target).
    output, out: the path to look at after the run and what it must hold (bytes or text, ABSENT,
    KEPT). Every other path laid out must be unchanged, and no other path may appear.
    posix: the case needs a POSIX system (a device or /proc path, a name that is not UTF-8 text).
    tty: a Terminal to run under instead of no terminal at all."""
    frame = sys._getframe(1)
    c = Case()
    c.table = os.path.splitext(os.path.basename(frame.f_code.co_filename))[0]
    c.where = f"{os.path.basename(frame.f_code.co_filename)}:{frame.f_lineno}"
    c.name = name
    c.args = [word_bytes(w) for w in (args if args is not None else [*opts, "-f", "def", "in", "out"])]
    c.files = {}
    for path, content in [("def", defs), ("in", data), *(files or {}).items()]:
        if content is None:
            continue
        path = word_bytes(path)
        if path in c.files:
            raise ValueError(f"{c.where}: {path!r} laid out twice")
        c.files[path] = content if isinstance(content, (_Marker, Symlink, Hardlink)) else file_bytes(content)
    c.output = word_bytes(output)
    c.out = out if isinstance(out, _Marker) else expected_text(out)
    if c.out is KEPT and c.output not in c.files:
        raise ValueError(f"{c.where}: out=KEPT needs {output!r} in the laid-out files")
    c.stdout = expected_text(stdout)
    c.err = expected_text(err)
    c.status = status
    c.posix = posix
    c.tty = tty
    CASES.append(c)
