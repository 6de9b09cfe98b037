#!/usr/bin/env bash
# Builds the tool and converts the bundled example, then shows the records with the item
# borders visible (full-width spaces shown as □).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTAVRENSO_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null
build/release/tavrenso -q -f examples/customers.def examples/customers.csv build/customers.dat
echo "build/customers.dat: $(wc -c <build/customers.dat) bytes"
python3 tools/show_records.py examples/customers.def build/customers.dat
