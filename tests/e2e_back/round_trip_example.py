#!/usr/bin/env python3
"""The bundled example both ways, with the two built programs: tavrenso makes records of the
example, tavrenso-back makes lines of those records, and tavrenso makes the same records of the
lines again, with the same options.

    python3 tests/e2e_back/round_trip_example.py TAVRENSO TAVRENSO_BACK
"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXAMPLES = os.path.join(ROOT, "examples")


def run(argv):
    done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0 or done.stdout or done.stderr:
        sys.exit(f"{' '.join(argv)}: status {done.returncode}, stdout {done.stdout!r}, stderr {done.stderr!r}")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tavrenso, back = (os.path.abspath(p) for p in sys.argv[1:])
    definition = os.path.join(EXAMPLES, "customers.def")
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tavrenso-round-trip-") as work:
        for options, data in (("-q", "customers.csv"), ("-tq", "customers.tsv")):
            records, lines, again = (os.path.join(work, name) for name in ("records", "lines", "again"))
            run([tavrenso, options, "-f", definition, os.path.join(EXAMPLES, data), records])
            run([back, options, "-f", definition, records, lines])
            run([tavrenso, options, "-f", definition, lines, again])
            same = read(records) == read(again)
            print(f"{'ok  ' if same else 'FAIL'} {data} {options}: {len(read(records))} bytes of records, "
                  f"{len(read(lines))} bytes of lines")
            failed += not same
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
