"""The words the check's end-to-end tables are written in: check(), one run of tavrenso-check on
the files def and in, which must leave the output name it is given uncreated.

The report goes to a pipe, and follows the locale's codeset there too: Shift-JIS under LC_ALL=C,
which every case has unless it says otherwise, and UTF-8 under a UTF-8 one (C.UTF-8), unless a case
sets TAVRENSO_MESSAGES. It is in English under LC_ALL=C and in Japanese when LC_MESSAGES names a
ja_JP locale (with LC_CTYPE=C, so that the codeset stays the same on every machine: where ja_JP.UTF-8
is installed it would read UTF-8).
"""

import os
import re

import message_list  # (on the path through caselib)
from caselib import ABSENT, DIR, KEPT, ROOT, case  # noqa: F401  (DIR and KEPT for the tables)

ENGLISH = {"LC_ALL": "C", "LC_MESSAGES": None, "LANG": None}
JAPANESE = {"LC_ALL": None, "LC_CTYPE": "C", "LC_MESSAGES": "ja_JP.UTF-8", "LANG": None}
UTF8_LOCALE = {"LC_ALL": "C.UTF-8", "LC_MESSAGES": None, "LANG": None}


def read(*path):
    with open(os.path.join(ROOT, *path), "rb") as f:
        return f.read()


def version():
    """The project's version, as CMake hands it to the programs."""
    text = read("CMakeLists.txt").decode()
    return re.search(r"project\(\s*tavrenso\s+VERSION\s+([0-9.]+)", text).group(1)


def check_text(name, *pieces, language="en"):
    """One of the check's texts, from the list its own are generated from, with {1}, {2}, ...
    filled by the pieces."""
    text = message_list.check_texts(language)[name]
    for number, piece in enumerate(pieces, 1):
        text = text.replace("{%d}" % number, piece)
    return text


def check(name, *, defs=None, data=None, opts=(), args=None, stdout="", err="", status=0, env=None, out=ABSENT,
          json=None, **more):
    """out: what the output name holds afterwards, ABSENT unless the case laid it out (then KEPT).
    json: the JSON Lines the same run writes with --json (a text, LF for each line end), which
    runs as a case of its own, named name + " (--json)"."""
    words = args if args is not None else [*opts, "-f", "def", *(["in", "out"] if data is not None else [])]
    case(name, out=out, args=words, defs=defs, data=data, stdout=stdout, err=err, status=status,
         env={**ENGLISH, **(env or {})}, **more)
    if json is not None:
        case(name + " (--json)", out=out, args=[*words, "--json"], defs=defs, data=data, stdout=utf8(json), err=err,
             status=status, env={**ENGLISH, **(env or {})}, **more)


def utf8(text):
    """An expected text in UTF-8 (a report asked for in UTF-8, or JSON), every LF as CR LF."""
    return text.replace("\n", "\r\n").encode()
