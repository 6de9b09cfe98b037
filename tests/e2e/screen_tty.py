"""Messages as a terminal shows them: each stream in the form its reader reads.

A standard stream that is a terminal whose locale reads UTF-8 gets the messages in UTF-8, the file
names in them as the bytes they came in; any other stream (a file, a pipe, another terminal) gets
the Shift-JIS bytes that every other table expects. TAVRENSO_MESSAGES=sjis or =utf-8 overrides the
choice. Records are bytes, never re-encoded. On Windows a console takes each message as UTF-16;
Wine shows that console's text on the pseudo-terminal in UTF-8, so the cases without a key wait
or a POSIX locale rule run there too.
"""

import re
import subprocess

from caselib import *


def installed_locales():
    try:
        return subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False).stdout.split()
    except OSError:
        return []


LOCALES = installed_locales()
SHIFT_JIS_LOCALES = [name for name in LOCALES if re.search(r"\.(sjis|shiftjis|shift_jis|pck)$", name, re.I)]
JAPANESE_UTF8_LOCALES = [name for name in LOCALES if re.fullmatch(r"ja_JP\.utf-?8", name, re.I)]

UTF8 = {"LC_ALL": "C.UTF-8"}
ON_ERR = Terminal(screen="err", waits=False)
ON_OUT = Terminal(screen="out", waits=False)

# Set-up: the definition file is missing. The name is typed on the same terminal, so its bytes go back
# as they came, UTF-8 or not.
NAME = "定義.def"
SJIS_NAME = "定義.def".encode("cp932")
# Conversion: the second item of line 12 grows past 1024 bytes.
TWO = "M,1\nM,1\n"
LONG_AT_12 = "a,b\n" * 11 + "c," + "x" * 1026
LONG_AT_12_OUT = "ab\n" * 11 + "c"
# A notice on standard output, then an error on standard error.
NOTICE_THEN_ERROR = dict(defs="X,2\nM,1\n", data="漢,b,c\n", out="  b")
BOTH = dict(stdout=NOTICE(1, 1), err=TOO_MANY_FIELDS(1, 2), status=1)

# each kind of message on a UTF-8 terminal
case("a set-up error with a UTF-8 name", args=["-f", NAME, "in", "out"], data="a\n", out=ABSENT, err=utf8_text(DEF_NOT_FOUND(NAME), NAME), status=1, env=UTF8, tty=ON_ERR, posix=True)
case("a set-up error with a Shift-JIS name", args=["-f", SJIS_NAME, "in", "out"], data="a\n", out=ABSENT, err=utf8_text(DEF_NOT_FOUND(SJIS_NAME), SJIS_NAME), status=1, env=UTF8, tty=ON_ERR, posix=True)
case("a conversion error with line and item", defs=TWO, data=LONG_AT_12, out=LONG_AT_12_OUT, err=utf8_text(FIELD_TOO_LONG(12, 2, 1024)), status=1, env=UTF8, tty=ON_ERR)
case("a full-width notice", defs="X,2\n", data="漢\n", out="  \n", stdout=utf8_text(NOTICE(1, 1)), env=UTF8, tty=ON_OUT)
# (Wine's console turns the usage text's TABs into spaces on the screen, as a console's screen holds no TAB.)
case("the usage text", args=["-x"], out=ABSENT, err=utf8_text(USAGE), status=1, env=UTF8, tty=ON_ERR, posix=True)
case("the key prompt", opts=["-p"], defs="M,2\n", data="a,b\n", out="a ", err=utf8_text(TOO_MANY_FIELDS(1, 1) + PROMPT), status=1, env=UTF8, tty=Terminal(keys=b"k", screen="err"))
for name in JAPANESE_UTF8_LOCALES[:1]:  # Wine takes code page 932 from it: the name goes there and back
    case("a set-up error with a Japanese name in a Japanese locale", args=["-f", NAME, "in", "out"], data="a\n", out=ABSENT, err=utf8_text(DEF_NOT_FOUND(NAME), NAME), status=1, env={"LC_ALL": name}, tty=ON_ERR)

# each stream by itself
case("notice on the terminal, error redirected", **NOTICE_THEN_ERROR, stdout=utf8_text(NOTICE(1, 1)), err=TOO_MANY_FIELDS(1, 2), status=1, env=UTF8, tty=ON_OUT)
case("error on the terminal, notice redirected", **NOTICE_THEN_ERROR, stdout=NOTICE(1, 1), err=utf8_text(TOO_MANY_FIELDS(1, 2)), status=1, env=UTF8, tty=ON_ERR)

# the locale as POSIX resolves it: LC_ALL, then LC_CTYPE, then LANG
case("LANG alone", **NOTICE_THEN_ERROR, stdout=utf8_text(NOTICE(1, 1)), err=TOO_MANY_FIELDS(1, 2), status=1, env={"LANG": "C.UTF-8", "LC_ALL": None, "LC_CTYPE": None}, tty=ON_OUT, posix=True)
case("LC_CTYPE over LANG", **NOTICE_THEN_ERROR, stdout=utf8_text(NOTICE(1, 1)), err=TOO_MANY_FIELDS(1, 2), status=1, env={"LANG": "C", "LC_ALL": None, "LC_CTYPE": "C.UTF-8"}, tty=ON_OUT, posix=True)

# a terminal whose locale reads no UTF-8 gets the bytes
case("the C locale", **NOTICE_THEN_ERROR, **BOTH, env={"LC_ALL": "C"}, tty=ON_OUT, posix=True)
case("the C locale, standard error", defs=TWO, data=LONG_AT_12, out=LONG_AT_12_OUT, err=FIELD_TOO_LONG(12, 2, 1024), status=1, env={"LC_ALL": "C"}, tty=ON_ERR, posix=True)
for name in SHIFT_JIS_LOCALES[:1]:
    case("a Shift-JIS locale", **NOTICE_THEN_ERROR, **BOTH, env={"LC_ALL": name}, tty=ON_OUT, posix=True)

# the override, both ways; any other value is ignored
case("sjis on a UTF-8 terminal", **NOTICE_THEN_ERROR, **BOTH, env={**UTF8, "TAVRENSO_MESSAGES": "sjis"}, tty=ON_OUT, posix=True)
case("utf-8 when redirected; records stay bytes", defs="X,2\nN,2\n", data="漢,漢,z\n", out="  漢", stdout=utf8_text(NOTICE(1, 1)), err=utf8_text(TOO_MANY_FIELDS(1, 2)), status=1, env={"TAVRENSO_MESSAGES": "utf-8"})
case("UTF8 when redirected", args=["-f"], out=ABSENT, err=utf8_text(NO_DEF), status=1, env={"TAVRENSO_MESSAGES": "UTF8"})
case("another value is ignored when redirected", args=["-f"], out=ABSENT, err=NO_DEF, status=1, env={"TAVRENSO_MESSAGES": "utf-16"})
case("another value is ignored on a UTF-8 terminal", **NOTICE_THEN_ERROR, stdout=utf8_text(NOTICE(1, 1)), err=TOO_MANY_FIELDS(1, 2), status=1, env={**UTF8, "TAVRENSO_MESSAGES": "shift_jis"}, tty=ON_OUT)
