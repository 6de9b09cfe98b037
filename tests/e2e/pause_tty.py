"""The key wait after a conversion error, on a real (pseudo-)terminal.

Every case here runs with a pseudo-terminal as the tool's controlling terminal while its standard
streams stay /dev/null and pipes: the wait must read the terminal, not standard input. Where the
tool must wait, run.py checks that the prompt has come, that the tool is still running a moment
later with echo, line editing and signals off, that it ends within 3 s of the keys, that the
terminal's mode afterwards is the one it started with, and that no byte of the keys is left unread.
"""

from caselib import *

# One item, two fields: the second field is a conversion error once "a" has been written.
DEFS = "M,2\n"
DATA = "a,b\n"
ERROR = TOO_MANY_FIELDS(1, 1)

# one key ends the wait
case("a letter ends the wait", opts=["-p"], defs=DEFS, data=DATA, out="a ", err=ERROR + PROMPT, status=1, tty=Terminal(keys=b"k"))
case("Enter ends the wait", opts=["-p"], defs=DEFS, data=DATA, out="a ", err=ERROR + PROMPT, status=1, tty=Terminal(keys=b"\r"))
case("a cursor key is one key, read whole", opts=["-p"], defs=DEFS, data=DATA, out="a ", err=ERROR + PROMPT, status=1, tty=Terminal(keys=b"\x1b[A"))
case("a function key is one key, read whole", opts=["-P"], defs=DEFS, data=DATA, out="a ", err=ERROR + PROMPT, status=1, tty=Terminal(keys=b"\x1b[15~"))
case("Ctrl+C is a key, not a signal", opts=["-p"], defs=DEFS, data=DATA, out="a ", err=ERROR + PROMPT, status=1, tty=Terminal(keys=b"\x03"))
case("the wait follows a length error too", opts=["-p"], defs=DEFS, data="x" * 1026, out=b"", err=FIELD_TOO_LONG(1, 1, 1024) + PROMPT, status=1, tty=Terminal(keys=b" "))

# a key typed before the error is not thrown away
case("a key typed during the conversion ends the wait at once", opts=["-p"], defs=DEFS, data=DATA, out="a ", err=ERROR + PROMPT, status=1, tty=Terminal(typeahead=b"k", waits=False))

# no wait at all
case("without -p a conversion error does not wait", defs=DEFS, data=DATA, out="a ", err=ERROR, status=1, tty=Terminal(waits=False))
case("a complete conversion does not wait", opts=["-p"], defs=DEFS, data="a\n", out="a \n", tty=Terminal(waits=False))
case("a notice is no error and does not wait", opts=["-p"], defs="X,2\n", data="漢\n", out="  \n", stdout=NOTICE(1, 1), tty=Terminal(waits=False))
case("a command line failure does not wait", args=["-p", "-f", "missing", "in", "out"], data=DATA, out=ABSENT, err=DEF_NOT_FOUND("missing"), status=1, tty=Terminal(waits=False))
case("the usage text does not wait", args=["-p", "-x"], out=ABSENT, err=USAGE, status=1, tty=Terminal(waits=False))
case("a definition failure does not wait", opts=["-p"], defs="?,1\n", data=DATA, out=b"", err=BAD_TYPE(1), status=1, tty=Terminal(waits=False))
