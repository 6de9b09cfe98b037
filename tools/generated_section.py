"""The command line of a generator whose output is one section of a committed source file,
between a begin and an end marker line: print it, --update FILE to write it in, or --check FILE
to fail (status 1) when the committed section is not what the generator writes."""

import argparse
import sys


def replace_section(text, section, begin, end):
    start, stop = text.find(begin), text.find(end)
    if start < 0 or stop < start:
        raise SystemExit("the file has no generated section")
    return text[:start] + section + text[stop + len(end) + 1:]


def main(description, generated_section, begin, end):
    parser = argparse.ArgumentParser(description=description)
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--update", metavar="FILE")
    group.add_argument("--check", metavar="FILE")
    args = parser.parse_args()
    section = generated_section()
    if not (args.update or args.check):
        sys.stdout.write(section)
        return 0
    path = args.update or args.check
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    wanted = replace_section(text, section, begin, end)
    if args.check:
        if wanted != text:
            print("%s: the generated tables are out of date" % path, file=sys.stderr)
            return 1
        return 0
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(wanted)
    return 0
