"""tavrenso-back's messages as a terminal shows them: each stream in the form its own reader reads.

The rule is tavrenso's (tests/e2e/screen_tty.py): a stream that is a terminal whose locale reads
UTF-8 gets the messages in UTF-8, any other stream the Shift-JIS bytes. Here a notice goes to
standard output and an error to standard error in one run, one of them on the terminal, so that
a stream given the other's form fails.
"""

from backlib import *
from caselib import *

UTF8 = {"LC_ALL": "C.UTF-8"}
ON_ERR = Terminal(screen="err", waits=False)
ON_OUT = Terminal(screen="out", waits=False)

# Record 1 is a 9 item of spaces (a notice), record 2 ends in "45", not CR LF (an error).
NOTICE_THEN_ERROR = dict(defs="9,3\n", data="   \r\n12345", out="\n", status=1)
NOTICE = BLANK_NUMBER(1, 1)
ERROR = RECORD_END_NOT_CR_LF(2, 5)
NAME = "定義.def"

case("notice on the terminal, error redirected", **NOTICE_THEN_ERROR, stdout=utf8_text(NOTICE), err=ERROR, env=UTF8,
     tty=ON_OUT)
case("error on the terminal, notice redirected", **NOTICE_THEN_ERROR, stdout=NOTICE, err=utf8_text(ERROR), env=UTF8,
     tty=ON_ERR)
case("a set-up error with a UTF-8 name", args=["-f", NAME, "in", "out"], data="a\r\n", out=ABSENT,
     err=utf8_text(DEF_NOT_FOUND(NAME), NAME), status=1, env=UTF8, tty=ON_ERR, posix=True)
case("a terminal in the C locale gets the bytes", **NOTICE_THEN_ERROR, stdout=NOTICE, err=ERROR, env={"LC_ALL": "C"},
     tty=ON_OUT, posix=True)
case("sjis on a UTF-8 terminal", **NOTICE_THEN_ERROR, stdout=NOTICE, err=ERROR,
     env={**UTF8, "TAVRENSO_MESSAGES": "sjis"}, tty=ON_ERR, posix=True)
