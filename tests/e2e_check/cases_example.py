"""The bundled example checked whole, its report compared byte for byte with the reviewed one in
expected/: in English, in Japanese with its first records shown, and as JSON Lines."""

from checklib import *


def expected(name):
    return read("tests", "e2e_check", "expected", name)


EXAMPLE = {"defs": read("examples", "customers.def"), "data": read("examples", "customers.csv")}

check("the bundled example", opts=["-q"], **EXAMPLE, env={"TAVRENSO_MESSAGES": "utf-8"},
      stdout=expected("customers.txt"), status=1)
check("the bundled example in Japanese, with --show 2", opts=["-q", "--show", "2"], **EXAMPLE,
      env={**JAPANESE, "TAVRENSO_MESSAGES": "utf-8"}, stdout=expected("customers.ja.txt"), status=1)
check("the bundled example as JSON Lines", opts=["--json", "--show", "2", "-q"], **EXAMPLE,
      stdout=expected("customers.jsonl"), status=1)
