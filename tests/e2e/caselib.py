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
import shlex
import sys

# The repository, whose files the tables read.
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import message_list  # noqa: E402  (the one reader of the message list)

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
    and the tool has been seen waiting; waits: whether the tool must be found waiting at all.
    screen: "out" or "err" puts that standard stream on the terminal itself (the other stays a
    pipe); what the terminal receives, byte for byte, is then what stdout= or err= expects."""

    def __init__(self, keys=b"", typeahead=b"", waits=True, screen=None):
        if screen not in (None, "out", "err"):
            raise ValueError(f"screen must be None, 'out' or 'err', not {screen!r}")
        if screen and typeahead:
            raise ValueError("the echo of typeahead would be on the screen: give one of them")
        self.keys = keys
        self.typeahead = typeahead
        self.waits = waits
        self.screen = screen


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
    """A message template as the tool holds it; calling it fills %s and %d in turn (%% is a percent
    sign). A file name goes in as the bytes of the argument word, never through a format."""

    def __init__(self, template):
        self.template = template
        self.pieces = [""]
        for token in re.split(r"(%[ds%])", template):
            if token in ("%d", "%s"):
                self.pieces.append("")
            else:
                self.pieces[-1] += "%" if token == "%%" else token

    def __call__(self, *args):
        if len(args) != len(self.pieces) - 1:
            raise TypeError(f"{self.template!r} takes {len(self.pieces) - 1} values")
        result = expected_text(self.pieces[0])
        for value, piece in zip(args, self.pieces[1:]):
            result += str(value).encode() if isinstance(value, int) else word_bytes(value)
            result += expected_text(piece)
        return result


# The tool's messages, read from the list its own are generated from (src/textio/messages.txt):
# a Message where values fill it, its bytes where none does.
_TEXTS = message_list.texts()


def _listed(name):
    return Message(_TEXTS[name])


USAGE = _listed("kUsage")()
# command line and files
DEF_NOT_FOUND = _listed("kDefinitionNotFound")
IN_NOT_FOUND = _listed("kInputNotFound")
OUT_NOT_FOUND = _listed("kOutputNotFound")
NO_DEF = _listed("kDefinitionMissing")()
NO_IN = _listed("kInputMissing")()
NO_OUT = _listed("kOutputMissing")()
OUT_IS_IN = _listed("kOutputIsInput")
OUT_IS_DEF = _listed("kOutputIsDefinition")
# definition table
DEF_UNREADABLE = _listed("kDefinitionReadFailed")
TOO_MANY_ITEMS = _listed("kTooManyItems")(256)
BAD_TYPE = _listed("kBadItemType")
# conversion
FIELD_TOO_LONG_AT_END = _listed("kFieldTooLongAtEnd")
FIELD_TOO_LONG = _listed("kFieldTooLong")
TOO_MANY_FIELDS = _listed("kTooManyFields")
NOTICE = _listed("kFullWidthNotice")
PROMPT = _listed("kPressAnyKey")()
INPUT_READ_FAILED = _listed("kInputReadFailed")
NO_CODE = _listed("kNoCodeForCharacter")  # line, item, "U+1F600"
INVALID_UTF8 = _listed("kInvalidUtf8")    # line, item, "E3 81"
REPLACED = _listed("kReplacedNotice")  # line, item, "U+1F600"
OUTPUT_WRITE_FAILED = _listed("kOutputWriteFailed")


class Case:
    pass


def case(name, *, out, args=None, opts=(), defs=None, data=None, files=None, output="out",
         stdout="", err="", status=0, posix=False, tty=None, env=None):
    """One run of the tool.

    args: the argument words; by default opts followed by -f def in out.
    defs, data: the contents of the files def and in (not laid out when None).
    files: more paths to lay out: content, DIR, Symlink(target) or Hardlink(target).
    output, out: the path to look at after the run and what it must hold (bytes or text, ABSENT,
    KEPT). Every other path laid out must be unchanged, and no other path may appear.
    posix: the case needs a POSIX system (a device or /proc path, a name that is not UTF-8 text, a
    locale read by its codeset).
    tty: a Terminal to run under instead of no terminal at all.
    env: environment variables for the run, a value of None removing one. TAVRENSO_MESSAGES is
    removed from every run unless env sets it."""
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
    c.env = dict(env or {})
    CASES.append(c)


def utf8_text(expected, *names):
    """An expected Shift-JIS text as a UTF-8 terminal receives it: the same characters in UTF-8
    (CR LF stays CR LF), and the file names in it, given again here, as the bytes they came in."""
    pieces, rest = [], expected
    for name in names:
        before, found, rest = rest.partition(word_bytes(name))
        if not found:
            raise ValueError(f"{name!r} is not in {expected!r}")
        pieces += [before.decode("cp932").encode(), word_bytes(name)]
    return b"".join(pieces) + rest.decode("cp932").encode()


# ---------------------------------------------------------------- the commands the documents show
# A command line of README.md's code blocks, or of the man pages' .EX blocks (doc/*.1, doc/ja/*.1),
# that starts with a program's name and names an example must be one of the cases of the table that
# runs that example: a command shown to users is a command that is run. Its words are taken up to
# the first shell operator or comment, and a path to an example file counts by its file name (the
# case's folder holds the files).

_SHELL_ENDS = {"|", "||", "&&", ";", "2>&1", "&"}


def _command_words(line, files):
    words = []
    for word in shlex.split(line, comments=True):
        if word in _SHELL_ENDS or word.startswith((">", "2>", "<")):
            break
        words.append(re.split(r"[\\/]", word)[-1] if re.search(files + r"$", word) else word)
    return words


def _block_lines(path, opens, closes, unescape):
    in_block = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if opens(line) and not in_block:
                in_block = True
            elif closes(line) and in_block:
                in_block = False
            elif in_block:
                yield number, unescape(line.strip())


def documented_commands(program, names, files):
    """(where, line, words) of every documented line that starts with program and holds names;
    files is the pattern of a word that is an example file, under whatever folder it is shown in.
    Only the man pages' lines are roff: their \\- and \\% are undone, a README line stands as it is."""
    fence = lambda line: line.lstrip().startswith("```")
    sources = [("README.md", fence, fence, lambda line: line)]
    for folder in ("doc", os.path.join("doc", "ja")):
        sources += [(os.path.join(folder, name), lambda l: l.startswith(".EX"), lambda l: l.startswith(".EE"),
                     lambda line: line.replace("\\-", "-").replace("\\%", ""))
                    for name in sorted(os.listdir(os.path.join(ROOT, folder))) if name.endswith(".1")]
    for doc, opens, closes, unescape in sources:
        for number, line in _block_lines(os.path.join(ROOT, doc), opens, closes, unescape):
            if line.startswith(program) and names in line:
                yield f"{doc}:{number}", line, _command_words(line, files)


def check_documented_commands(example, program, names, files):
    """Stops the run, listing them, if the documents show a command on the example (program, names,
    files as documented_commands takes them) that no case of the calling table runs."""
    table = os.path.splitext(os.path.basename(sys._getframe(1).f_code.co_filename))[0]
    ran = {tuple(c.args) for c in CASES if c.table == table}
    missing = [f"{where}: {line}" for where, line, words in documented_commands(program, names, files)
               if tuple(word_bytes(w) for w in words[1:]) not in ran]
    if missing:
        raise SystemExit(f"commands shown on {example} with no case in {table}.py:\n  " + "\n  ".join(missing))
