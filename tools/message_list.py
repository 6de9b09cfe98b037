"""Reads src/textio/messages.txt, the one list of the texts the programs write for people (its
first lines say how an entry is written): tavrenso's and tavrenso-back's messages, and the check's
report in English and Japanese. The generator of src/textio/messages.{h,cpp} and
src/check/report_texts.h and the end-to-end case libraries all read the list through this module,
so that they agree on every text.
"""

import os
import re

LIST_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "textio", "messages.txt")

MESSAGES, CHECK = "messages", "check"  # the sections, in their order in the list
SECTIONS = (MESSAGES, CHECK)
LANGUAGES = ("en", "ja")  # of the check's texts; "" is a text that reads the same in both

# line, item, number, name; and the number written as a code point (U+301C) or as the bytes it
# holds (E3 81)
FIELD_LETTERS = {"l": "%d", "i": "%d", "n": "%d", "s": "%s", "c": "%s", "b": "%s", "t": "%s", "g": "%s"}

_HEAD = re.compile(r"k[A-Z][A-Za-z0-9]* \(([a-z1-9]*)\): \S.*")
_SECTION = re.compile(r"\[([a-z]+)\]( .*)?")
_TEXT = re.compile(r"(en|ja)?\|")
_PLACEHOLDER = re.compile(r"%(.?)")
_PIECE = re.compile(r"\{([^}]*)\}")
_ESCAPE = re.compile(r"\\(.?)")
_ESCAPED = {"t": "\t", "\\": "\\", "s": " "}
_NO_LINE_FEED = "\\c"


class Entry:
    """One text: its section, its C++ name, its fields, what it means, and its text in each
    language ("" when it has one text for every language)."""

    def __init__(self, section, name, fields, meaning, where):
        self.section = section
        self.name = name
        self.fields = fields
        self.meaning = meaning
        self.texts = {}
        self.ended = {}  # language -> the text has ended (its last line had \c)
        self.where = where  # "messages.txt:12", for the errors that name an entry

    @property
    def text(self):
        """The one text of a message (of the check's texts, the one both languages share)."""
        return self.texts.get("", "")

    def text_in(self, language):
        return self.texts.get(language, self.texts.get(""))

    def lines(self, language=""):
        """The text's lines as the list writes them (escapes kept), without their line feeds."""
        text = self.text_in(language)
        lines = text.split("\n")
        return [_written(line) for line in (lines[:-1] if text.endswith("\n") else lines)]

    def placeholders(self):
        """The placeholders %d and %s in order (%% is a plain percent sign)."""
        return [p for p in _PLACEHOLDER.findall(self.text) if p != "%"]


class ListError(Exception):
    pass


def _written(line):
    line = line.replace("\\", "\\\\").replace("\t", "\\t")
    return line[:-1] + "\\s" if line.endswith(" ") else line


def _text_line(line, tag, where):
    """The text of one "|" line with its escapes resolved, and whether it ends the text (\\c);
    refuses what cannot be seen as written."""
    body = line[len(tag) + 1:]
    if body and not body.startswith(" "):
        raise ListError(f"{where}: a text line starts with '{tag}| ' (or is a bare '{tag}|')")
    body = body[1:]
    if body != body.rstrip():
        raise ListError(f"{where}: a space at the end of a text line cannot be seen: write it as \\s")
    if any(ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 for c in body):
        raise ListError(f"{where}: a raw control character (write a TAB as \\t)")
    ends = body.endswith(_NO_LINE_FEED) and not body.endswith("\\" + _NO_LINE_FEED)
    if ends:
        body = body[:-len(_NO_LINE_FEED)]

    def resolve(match):
        if match.group(1) not in _ESCAPED:
            raise ListError(f"{where}: unknown escape \\{match.group(1)} (\\t, \\s, \\\\, and \\c at the end)")
        return _ESCAPED[match.group(1)]

    return _ESCAPE.sub(resolve, body), ends


def _check_message(entry):
    if set(entry.texts) != {""}:
        raise ListError(f"{entry.where}: {entry.name}: a message has one text, in '|' lines")
    wanted = [FIELD_LETTERS[letter] for letter in entry.fields if letter in FIELD_LETTERS]
    if len(wanted) != len(entry.fields):
        raise ListError(f"{entry.where}: {entry.name}: field letters are l, i, n, s, c, b, t and g")
    bad = [p for p in entry.placeholders() if p not in ("d", "s")]
    if bad:
        raise ListError(f"{entry.where}: {entry.name}: %{bad[0]} is no placeholder (%d, %s, %%)")
    found = ["%" + p for p in entry.placeholders()]
    if found != wanted:
        raise ListError(f"{entry.where}: {entry.name}: fields ({entry.fields}) want {' '.join(wanted) or 'none'}, "
                        f"the text has {' '.join(found) or 'none'}")
    if not entry.text.endswith("\n"):
        raise ListError(f"{entry.where}: {entry.name}: a message ends in a line feed (no \\c)")


def _check_report_text(entry):
    if set(entry.texts) not in ({""}, set(LANGUAGES)):
        raise ListError(f"{entry.where}: {entry.name}: the check's text is one '|' text, or an 'en|' and a 'ja|' one")
    if entry.fields and not entry.fields.isdigit():
        raise ListError(f"{entry.where}: {entry.name}: the check's fields are the number of its pieces, 1 to 9")
    wanted = {str(k) for k in range(1, int(entry.fields or "0") + 1)}
    for language, text in entry.texts.items():
        found = set(_PIECE.findall(text))
        if found != wanted:
            shown = " ".join("{%s}" % p for p in sorted(found)) or "none"
            raise ListError(f"{entry.where}: {entry.name}{' (' + language + ')' if language else ''}: "
                            f"({entry.fields}) wants {{1}} to {{{entry.fields or 0}}} each, the text has {shown}")


def parse(source, filename="messages.txt"):
    """The entries of the list's text, in their order."""
    entries, current, section = [], None, MESSAGES

    def close(entry):
        if entry is not None and not entry.texts:
            raise ListError(f"{entry.where}: {entry.name} has no text")

    for number, line in enumerate(source.split("\n"), 1):
        where = f"{filename}:{number}"
        tag = _TEXT.match(line)
        if tag:
            if current is None:
                raise ListError(f"{where}: a text line belongs right below a head line or another text line")
            language = tag.group(1) or ""
            if language and section != CHECK:
                raise ListError(f"{where}: only the check's texts have languages")
            if current.ended.get(language):
                raise ListError(f"{where}: a line after \\c, which ends the text")
            text, ends = _text_line(line, language, where)
            current.texts[language] = current.texts.get(language, "") + text + ("" if ends else "\n")
            current.ended[language] = ends
            continue
        close(current)
        current = None
        if line == "" or line.startswith("#"):
            continue
        heading = _SECTION.fullmatch(line)
        if heading:
            if heading.group(1) not in SECTIONS or SECTIONS.index(heading.group(1)) < SECTIONS.index(section):
                raise ListError(f"{where}: sections are [{'] and ['.join(SECTIONS)}], in that order")
            section = heading.group(1)
            continue
        if not _HEAD.fullmatch(line):
            raise ListError(f"{where}: not a head line 'kName (fields): meaning': {line!r}")
        name, rest = line.split(" ", 1)
        fields, meaning = rest[1:].split("): ", 1)
        current = Entry(section, name, fields, meaning, where)
        entries.append(current)
    close(current)
    for entry in entries:
        if [(e.section, e.name) for e in entries].count((entry.section, entry.name)) > 1:
            raise ListError(f"{entry.where}: {entry.name} is in the list twice")
        (_check_message if entry.section == MESSAGES else _check_report_text)(entry)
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
    """Name -> text of the messages, for the readers that need only the texts."""
    return {entry.name: entry.text for entry in read(path) if entry.section == MESSAGES}


def check_texts(language, path=LIST_PATH):
    """Name -> the check's text in the language."""
    return {entry.name: entry.text_in(language) for entry in read(path) if entry.section == CHECK}
