"""The check's report and messages as a terminal shows them: each stream in the form its own reader
reads, by tavrenso's rule (tests/e2e/screen_tty.py): UTF-8 on a terminal whose locale reads UTF-8,
the Shift-JIS bytes anywhere else, TAVRENSO_MESSAGES to choose.

One run writes both streams: an input named 入力 that cannot be read (a link to /proc/self/mem,
which fails at offset 0) gives a report on standard output and a message on standard error, one
of them on the terminal. The check's text is for people wherever it goes, so under a UTF-8 locale
the redirected stream reads UTF-8 too; only a Windows console takes another form.
"""

from caselib import Symlink, Terminal
from checklib import *

UTF8 = {"LC_ALL": "C.UTF-8"}
ON_ERR = Terminal(screen="err", waits=False)
ON_OUT = Terminal(screen="out", waits=False)

INPUT = "入力"
UNREADABLE = dict(args=["-f", "def", INPUT], defs="M,2\n", files={INPUT: Symlink("/proc/self/mem")}, status=2,
                  posix=True)
REPORT = (
    "Layout of def: 1 item, record length 4 bytes (2 + CR LF)\n"
    "    item    type   width   start     end    line\n"
    "       1       M       2       1       2       1\n"
    "   CR LF                       3       4\n"
    "Definition findings:\n"
    "  none\n"
    f"Input findings ({INPUT}):\n"
    f"  tavrenso stops here with status 1, after 0 records (0 bytes): Inputファイル({INPUT})を読み込めません。\n"
    "Summary:\n"
    "    item    type   width  fields longest   holds   blank     cut\n"
    "       1       M       2       0       0       0       0       0\n"
    "  findings: error ×1\n"
    "  tavrenso would write 0 records, 0 bytes, and then stop\n"
    "Verdict: tavrenso stops with status 1.\n")
CANNOT_READ = f"tavrenso-check: the input file {INPUT} cannot be read\n"
NAME = "定義.def"

check("the report on the terminal, the message redirected", **UNREADABLE, stdout=utf8(REPORT), err=utf8(CANNOT_READ),
      env=UTF8, tty=ON_OUT)
check("the message on the terminal, the report redirected", **UNREADABLE, stdout=utf8(REPORT), err=utf8(CANNOT_READ),
      env=UTF8, tty=ON_ERR)
check("a terminal in the C locale gets the bytes", **UNREADABLE, stdout=REPORT, err=CANNOT_READ, tty=ON_OUT)
check("sjis on a UTF-8 terminal", **UNREADABLE, stdout=REPORT, err=CANNOT_READ,
      env={**UTF8, "TAVRENSO_MESSAGES": "sjis"}, tty=ON_ERR)
check("a file that cannot be opened, on the terminal", args=["-f", NAME, "in"], data="a\n",
      err=utf8(f"tavrenso-check: the definition file {NAME} cannot be opened\n"), status=2, env=UTF8, tty=ON_ERR,
      posix=True)
