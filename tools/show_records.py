#!/usr/bin/env python3
"""Shows fixed-length records readably: each item decoded from code page 932, between bars.

usage: show_records.py DEFINITION_FILE OUTPUT_FILE
"""
import sys


def widths(definition):
    items = []
    for line in definition.replace(b"\r", b"").split(b"\n"):
        if line and not line.startswith(b"#"):
            items.append((chr(line[0]).upper(), int(line.split(b",")[1])))
    return items


def main():
    items = widths(open(sys.argv[1], "rb").read())
    print("|" + "|".join(f"{t}:{w}" for t, w in items) + "|")
    for record in open(sys.argv[2], "rb").read().split(b"\r\n")[:-1]:
        cells, at = [], 0
        for _, width in items:
            cells.append(record[at:at + width].decode("cp932", "replace").replace("\u3000", "\u25a1"))
            at += width
        print("|" + "|".join(cells) + "|")


if __name__ == "__main__":
    main()
