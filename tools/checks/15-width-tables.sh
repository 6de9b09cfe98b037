#!/usr/bin/env bash
# The committed width tables must be exactly what the generator derives from Unicode data.
set -euo pipefail
python3 tools/gen_width_tables.py --check src/convert/width_tables.cpp
