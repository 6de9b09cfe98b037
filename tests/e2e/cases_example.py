"""The bundled example, converted whole and compared with its reviewed result."""

import os

from caselib import *

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read(*path):
    with open(os.path.join(ROOT, *path), "rb") as f:
        return f.read()


case("the bundled customer example", opts=["-q"],
     defs=read("examples", "customers.def"), data=read("examples", "customers.csv"),
     out=read("tests", "e2e", "cases", "customers.dat"))
