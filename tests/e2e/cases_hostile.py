"""Hostile input: file names that look like formats, extreme widths and item counts, binary noise,
lines of 100 MB, fields of double-byte characters up to the limit, and files that fail to read or
write. None may crash or hang the tool, and each gets its exact result. The big files are made
here, when the table is loaded, and never committed."""

import random
import re

from caselib import *


DEFS = "M,3\nM,3\n"
DATA = "ab,cd\n"
OUT = "ab cd \n"
SJIS = "表".encode("cp932")  # 95 5C: its second byte is a backslash

# file names are printed byte for byte, never read as a format
for label, name in [("%s %d %n", b"%s %d %n.csv"), ("%n%n%n%s%s%s", b"%n%n%n%s%s%s"),
                    ("Shift-JIS and %s", SJIS + b" %s.csv"), ("spaces", b"  in put  ")]:
    case(f"a missing input named {label}", args=["-f", "def", name, "out"], defs=DEFS, out=ABSENT,
         err=IN_NOT_FOUND(name), status=1, posix=SJIS in name)
case("a missing definition named %s%n", args=["-f", b"%s%n.def", "in", "out"], data=DATA, out=ABSENT,
     err=DEF_NOT_FOUND(b"%s%n.def"), status=1)
case("an output in a missing folder named %d%s", args=["-f", "def", "in", b"no dir/%d%s " + SJIS], defs=DEFS,
     data=DATA, output=b"no dir/%d%s " + SJIS, out=ABSENT, err=OUT_NOT_FOUND(b"no dir/%d%s " + SJIS), status=1,
     posix=True)
case("an output named %n that is the input", args=["-f", "def", b"%s in", b"%n out"], defs=DEFS,
     files={b"%s in": DATA, b"%n out": Hardlink(b"%s in")}, output=b"%n out", out=KEPT,
     err=OUT_IS_IN(b"%n out"), status=1)
case("an output named %s that is the definition", args=["-f", b"%d " + SJIS, "in", b"%s"], data=DATA,
     files={b"%d " + SJIS: DEFS, b"%s": Symlink(b"%d " + SJIS)}, output=b"%s", out=KEPT,
     err=OUT_IS_DEF(b"%s"), status=1, posix=True)
case("files named %s, %n and Shift-JIS convert", args=["-f", b"%n %s", SJIS + b"%d", b"%s out"],
     files={b"%n %s": DEFS, SJIS + b"%d": DATA}, output=b"%s out", out=OUT, posix=True)
case("a name of 5000 bytes is printed whole", args=["-f", "def", b"%s" * 2500, "out"], defs=DEFS, out=ABSENT,
     err=IN_NOT_FOUND(b"%s" * 2500), status=1)

# read and write failures: /proc/self/mem fails with EIO at offset 0, /dev/full with ENOSPC
case("an input that cannot be read", args=["-f", "def", "/proc/self/mem", "out"], defs=DEFS, out=b"",
     err=INPUT_READ_FAILED("/proc/self/mem"), status=1, posix=True)
case("an input that cannot be read, with -p", args=["-p", "-f", "def", "/proc/self/mem", "out"], defs=DEFS,
     out=b"", err=INPUT_READ_FAILED("/proc/self/mem") + PROMPT, status=1, posix=True)
case("an unreadable input named %n through a folder link", args=["-f", "def", b"%n dir/mem", "out"], defs=DEFS,
     files={b"%n dir": Symlink("/proc/self")}, out=b"", err=INPUT_READ_FAILED(b"%n dir/mem"), status=1,
     posix=True)
# The first record is written out at the final close, the other at a flush of the full buffer.
case("a full device at the final close", args=["-f", "def", "in", "/dev/full"], defs=DEFS, data=DATA,
     out=ABSENT, err=OUTPUT_WRITE_FAILED("/dev/full"), status=1, posix=True)
case("a full device when the buffer is flushed", args=["-f", "def", "in", "/dev/full"], defs="M,100\n",
     data="a\n" * 1000, out=ABSENT, err=OUTPUT_WRITE_FAILED("/dev/full"), status=1, posix=True)
case("a full device, with -p", args=["-p", "-f", "def", "in", "/dev/full"], defs=DEFS, data=DATA, out=ABSENT,
     err=OUTPUT_WRITE_FAILED("/dev/full") + PROMPT, status=1, posix=True)
case("a full device named %s%n through a folder link", args=["-f", "def", "in", b"%s%n/full"], defs="M,100\n",
     data="a\n" * 1000, files={b"%s%n": Symlink("/dev")}, out=ABSENT, err=OUTPUT_WRITE_FAILED(b"%s%n/full"),
     status=1, posix=True)
case("a full device after a conversion error says both", args=["-f", "def", "in", "/dev/full"], defs="M,3\n",
     data="a\nb,c\n", out=ABSENT, err=TOO_MANY_FIELDS(2, 1) + OUTPUT_WRITE_FAILED("/dev/full"), status=1,
     posix=True)

# widths at and beyond 32 bits: digits wrap in 64 bits, the width is the low 32 of them
BIG = 100_000_000
case("a width of 100000000 pads in full", defs=f"M,{BIG}\n", data="a\n", out=b"a" + b" " * (BIG - 1) + b"\r\n")
case("a width of 2147483647 pads to /dev/null", args=["-f", "def", "in", "/dev/null"], defs="M,2147483647\n",
     data="abc\n", output="/dev/null", out=b"", posix=True)
case("-2147483648 writes nothing", defs="M,-2147483648\nM,2\n", data="abc,de\n", out="de\n")
case("-2147483647 as a blank N writes nothing, odd as it is", defs="M,2\nN,-2147483647\n", data="ab\n", out="ab\n")
case("2^64 wraps to 0", defs="M,18446744073709551616\nM,2\n", data="abc,de\n", out="de\n")
case("-(2^64 - 1) wraps to 1", defs="M,-18446744073709551615\n", data="abc\n", out="a\n")
case("10^40 + 7 gives 7: 10^40 is a multiple of 2^32", defs="M,1" + "0" * 39 + "7\n", data="abcdefghij\n",
     out="abcdefg\n")
case("a thousand nines are 10^1000 - 1, which wraps to -1", defs="M," + "9" * 1000 + "\nM,2\n", data="abc,de\n",
     out="de\n")

# item counts far past the limit
case("10000 item lines: too many", defs="M,1\n" * 10_000, data="a\n", out=b"", err=TOO_MANY_ITEMS, status=1)
case("10000 lines, 256 of them items, the rest comments", defs="#\n" * 4872 + "M,1\n" * 256 + "# x\n" * 4872,
     data=",".join("abcdefgh") + "\n", out="abcdefgh" + " " * 248 + "\n")

# binary noise, seeded so that every run sees the same bytes
def noise(seed, size, without=b""):
    return random.Random(seed).randbytes(size).translate(None, without)


def records(data):
    """Records of a complete run: one per line as read (up to a Ctrl-Z, without CR), the last
    line counted even without its LF."""
    lines = data.split(b"\x1a")[0].replace(b"\r", b"")
    return lines.count(b"\n") + (lines != b"" and not lines.endswith(b"\n"))


DEF_NOISE = noise(5, 4096)
assert DEF_NOISE[0] not in b"#9MNXZmnxz\0"
case("a definition file of noise: its first type is bad", defs=DEF_NOISE, data=DATA, out=b"", err=BAD_TYPE(1),
     status=1)
# Without Ctrl-Z the noise is read to its end: about 4000 lines, far more than 256 items.
case("a long definition file of noise: too many items", defs=noise(6, 1 << 20, b"\x1a"), data=DATA, out=b"",
     err=TOO_MANY_ITEMS, status=1)
# Items of width 0 write nothing but the record ends. In this noise no field between two
# commas or LFs reaches 1024 bytes, and no line 256 fields (other seeds hold a longer field).
IN_NOISE = noise(7, 1 << 18, b"\x1a")
assert max(len(f) for f in re.split(b"[,\n]", IN_NOISE.replace(b"\r", b""))) < 1024
assert max(line.count(b",") for line in IN_NOISE.split(b"\n")) < 255
case("an input of noise", defs="M,0\n" * 256, data=IN_NOISE, out=b"\r\n" * records(IN_NOISE))
ENDS_AT_CTRL_Z = b"a\n" + noise(8, 4096)
assert b"\x1a" in ENDS_AT_CTRL_Z
case("an input of noise that ends at its Ctrl-Z", defs="M,0\n" * 256, data=ENDS_AT_CTRL_Z,
     out=b"\r\n" * records(ENDS_AT_CTRL_Z))
case("noise of high bytes is one field too long", defs="M,5\n", data=bytes(b | 0x80 for b in noise(9, 4096)),
     out=b"", err=FIELD_TOO_LONG(1, 1, 1024), status=1)

# a single line of 100 MB: the tool stops where the limit is broken, in constant memory
case("a line of 100 MB in one field", defs="M,5\n", data=b"x" * BIG, out=b"", err=FIELD_TOO_LONG(1, 1, 1024),
     status=1)
case("a line of 100 MB of short fields", defs="M,1\nM,1\nM,1\n", data=b"a," * (BIG // 2), out="aaa",
     err=TOO_MANY_FIELDS(1, 3), status=1)
case("a line of 100 MB inside quotes", opts=["-q"], defs="M,5\n", data=b'"' + b"a," * (BIG // 2), out=b"",
     err=FIELD_TOO_LONG(1, 1, 1024), status=1)

# a field of exactly 1024 bytes of double-byte characters, 漢 (8A BF) 512 times
KAN = "漢" * 512
for kind in "9NZ":
    case(f"{kind}: 1024 bytes of double-byte characters are written whole", defs=f"{kind},1024\n", data=KAN + "\n",
         out=KAN + "\n")
case("X: 1024 bytes of double-byte characters give 1024 spaces and 512 notices", defs="X,1024\n", data=KAN + "\n",
     out=" " * 1024 + "\n", stdout=NOTICE(1, 1) * 512)
case("a cut at 1023 bytes leaves no half character", defs="M,1023\n", data=KAN + "\n", out="漢" * 511 + " \n")
case("1024 quoted bytes of double-byte characters", opts=["-q"], defs="M,1024\n", data='"' + KAN + '"\n',
     out=KAN + "\n")
case("1024 bytes of double-byte characters and one more byte", defs="M,1024\n", data=KAN + "a\n", out=b"",
     err=FIELD_TOO_LONG_AT_END(1, 1, 1024), status=1)
case("513 double-byte characters", defs="M,1024\n", data="漢" * 513 + "\n", out=b"", err=FIELD_TOO_LONG(1, 1, 1024),
     status=1)
