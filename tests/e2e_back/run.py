#!/usr/bin/env python3
"""End-to-end cases of tavrenso-back: tests/e2e/run.py's runner on the case tables beside this file.

    python3 tests/e2e_back/run.py [-k TEXT] [--platform posix|windows] [-j N] [-v] PROGRAM [ARGS...]

PROGRAM [ARGS...] starts tavrenso-back (a Windows build: /usr/lib/wine/wine64 .../tavrenso-back.exe).
Cases are written as tavrenso's are (tests/e2e/caselib.py); backlib.py adds tavrenso-back's texts.
"""

import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# tavrenso's runner first, so that "run" is that one; the tables' names differ from its own.
sys.path[:0] = [os.path.join(HERE, "..", "e2e"), HERE]
sys.dont_write_bytecode = True

import run as runner  # noqa: E402  (tests/e2e/run.py)

# The terminal cases last, as tavrenso's own are.
runner.TABLES = sorted(glob.glob(os.path.join(HERE, "cases_back_*.py"))) + [os.path.join(HERE, "screen_back_tty.py")]

if __name__ == "__main__":
    sys.exit(runner.main())
