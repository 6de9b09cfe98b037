"""Reads src/textio/messages.txt, the one list of the texts tavrenso writes (its first lines say how
an entry is written). The generator of src/textio/messages.{h,cpp} and the end-to-end case library
both read the list through this module, so that they agree on every text.
"""

import os
import re

LIST_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "textio", "messages.txt")

FIELD_LETTERS = {"l": "%d", "i": "%d", "n": "%d", "s": "%s"}  # line, item, number, name

_HEAD = re.compile(r"k[A-Z][A-Za-z0-9]* \(([a-z]*)\): \S.*")
_PLACEHOLDER = re.compile(r"%(.?)")
_ESCAPE = re.compile(r"\\(.?)")
_ESCAPED = {"t": "\t", "\\": "\\"}


class Entry:
    """One message: its C++ name, the letters of its fields, what it means and its text."""

    def __init__(self, name, fields, meaning, text, where):
        self.name = name
        self.fields = fields
        self.meaning = meaning
        self.text = text
        self.where = where  # "messages.txt:12", for the errors that name an entry

    def lines(self):
        """The text's lines as the list writes them (escapes kept), without their line feeds."""
        return [_written(line) for line in self.text.split("\n")[:-1]]

    def placeholders(self):
        """The placeholders %d and %s in order (%% is a plain percent sign)."""
        return [p for p in _PLACEHOLDER.findall(self.text) if p != "%"]


class ListError(Exception):
    pass


def _written(line):
    return line.replace("\\", "\\\\").replace("\t", "\\t")


def _text_line(line, where):
    """The text of one "|" line with its escapes resolved; refuses what cannot be seen as written."""
    if line != "|" and not line.startswith("| "):
        raise ListError(f"{where}: a text line starts with '| ' (or is a bare '|')")
    body = line[2:]
    if body != body.rstrip():
        raise ListError(f"{where}: a space at the end of a text line cannot be seen; none is allowed")
    if any(ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 for c in body):
        raise ListError(f"{where}: a raw control character (write a TAB as \\t)")

    def resolve(match):
        if match.group(1) not in _ESCAPED:
            raise ListError(f"{where}: unknown escape \\{match.group(1)} (only \\t and \\\\)")
        return _ESCAPED[match.group(1)]

    return _ESCAPE.sub(resolve, body)


def _check_fields(entry):
    wanted = [FIELD_LETTERS[letter] for letter in entry.fields if letter in FIELD_LETTERS]
    if len(wanted) != len(entry.fields):
        raise ListError(f"{entry.where}: {entry.name}: field letters are l, i, n and s")
    bad = [p for p in entry.placeholders() if p not in ("d", "s")]
    if bad:
        raise ListError(f"{entry.where}: {entry.name}: %{bad[0]} is no placeholder (%d, %s, %%)")
    found = ["%" + p for p in entry.placeholders()]
    if found != wanted:
        raise ListError(f"{entry.where}: {entry.name}: fields ({entry.fields}) want {' '.join(wanted) or 'none'}, "
                        f"the text has {' '.join(found) or 'none'}")


def parse(source, filename="messages.txt"):
    """The entries of the list's text, in their order."""
    entries, current = [], None
    for number, line in enumerate(source.split("\n"), 1):
        where = f"{filename}:{number}"
        if line.startswith("|"):
            if current is None:
                raise ListError(f"{where}: a text line belongs right below a head line")
            current.text += _text_line(line, where) + "\n"
            continue
        if current is not None and not current.text:
            raise ListError(f"{current.where}: {current.name} has no text")
        current = None
        if line == "" or line.startswith("#"):
            continue
        if not _HEAD.fullmatch(line):
            raise ListError(f"{where}: not a head line 'kName (fields): meaning': {line!r}")
        name, rest = line.split(" ", 1)
        fields, meaning = rest[1:].split("): ", 1)
        current = Entry(name, fields, meaning, "", where)
        entries.append(current)
    if current is not None and not current.text:
        raise ListError(f"{current.where}: {current.name} has no text")
    names = [e.name for e in entries]
    for entry in entries:
        if names.count(entry.name) > 1:
            raise ListError(f"{entry.where}: {entry.name} is in the list twice")
        _check_fields(entry)
    return entries


def read(path=LIST_PATH):
    with open(path, encoding="utf-8", newline="") as f:
        source = f.read()
    if "\r" in source:
        raise ListError(f"{path}: CR in the list (line ends are LF)")
    if not source.endswith("\n"):
        raise ListError(f"{path}: no line feed at the end")
    return parse(source[:-1], os.path.basename(path))


def texts(path=LIST_PATH):
    """Name -> text, for the readers that need only the texts."""
    return {entry.name: entry.text for entry in read(path)}
