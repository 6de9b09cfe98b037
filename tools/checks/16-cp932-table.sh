#!/usr/bin/env bash
# The committed code page 932 tables must be exactly what the generator derives from Python's codec.
set -euo pipefail
python3 tools/gen_cp932_table.py --check src/codepage/cp932_table.cpp
