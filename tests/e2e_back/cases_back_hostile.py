"""Hostile runs of tavrenso-back: files that fail to read or write, devices, names that look like
formats, binary items. None may crash or hang it, and each gets its exact result."""

import random

from backlib import *
from caselib import *

DEFS = "M,3\nM,3\n"
DATA = "ab cd \r\n"
OUT = "ab,cd\n"

# read and write failures: /proc/self/mem fails with EIO at offset 0, /dev/full with ENOSPC
case("an input that cannot be read", args=["-f", "def", "/proc/self/mem", "out"], defs=DEFS, out=b"",
     err=INPUT_READ_FAILED("/proc/self/mem"), status=1, posix=True)
case("a full device at the final close", args=["-f", "def", "in", "/dev/full"], defs=DEFS, data=DATA, out=ABSENT,
     err=OUTPUT_WRITE_FAILED("/dev/full"), status=1, posix=True)
case("a full device when the buffer is flushed", args=["-f", "def", "in", "/dev/full"], defs="M,100\n",
     data=("a" * 100 + "\r\n") * 2000, out=ABSENT, err=OUTPUT_WRITE_FAILED("/dev/full"), status=1, posix=True)
case("a full device after a bad record says both", args=["-f", "def", "in", "/dev/full"], defs="M,3\n",
     data="abc\r\na,b\r\n", out=ABSENT, err=DELIMITER_IN_ITEM(2, 1) + OUTPUT_WRITE_FAILED("/dev/full"), status=1,
     posix=True)
case("/dev/null as the input", args=["-f", "def", "/dev/null", "out"], defs=DEFS, out=b"", posix=True)
case("/dev/null as the output", args=["-f", "def", "in", "/dev/null"], defs=DEFS, data=DATA, output="/dev/null",
     out=b"", posix=True)

# file names are printed byte for byte, never read as a format
case("a missing input named %s%n", args=["-f", "def", b"%s%n.dat", "out"], defs=DEFS, out=ABSENT,
     err=IN_NOT_FOUND(b"%s%n.dat"), status=1)
case("a full device named %d%s through a folder link", args=["-f", "def", "in", b"%d%s/full"], defs=DEFS,
     data=DATA, files={b"%d%s": Symlink("/dev")}, out=ABSENT, err=OUTPUT_WRITE_FAILED(b"%d%s/full"), status=1,
     posix=True)
case("an output named %n that is the input", args=["-f", "def", b"%s in", b"%n out"], defs=DEFS,
     files={b"%s in": DATA, b"%n out": Hardlink(b"%s in")}, output=b"%n out", out=KEPT, err=OUT_IS_IN(b"%n out"),
     status=1)

# binary items: every byte value but the four that stop a line comes out as it stands
_rng = random.Random(14)
_STOPS = {0x0A, 0x0D, 0x1A, 0x2C}
_items = [bytes(b for b in (_rng.randrange(256) for _ in range(64)) if b not in _STOPS and b != 0x20)[:40]
          for _ in range(50)]
case("binary items, each byte as it stands", defs="M,40\n",
     data=b"".join(item.ljust(40, b"!") + b"\r\n" for item in _items),
     out=b"".join(item.ljust(40, b"!") + b"\r\n" for item in _items))
case("every byte value in one quoted item", opts=["-q"], defs="M,252\n",
     data=bytes(b for b in range(256) if b not in (0x0A, 0x0D, 0x1A, 0x20)) + b"\r\n",
     out=b'"' + bytes(b for b in range(256) if b not in (0x0A, 0x0D, 0x1A, 0x20)).replace(b'"', b'""') + b'"\r\n')
