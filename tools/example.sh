#!/usr/bin/env bash
# Builds the programs and converts the bundled example, then shows its first records item by
# item as tavrenso-check --show sees them (full-width spaces shown as □), read by the same
# loader and writers as the conversion.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTAVRENSO_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null
build/release/tavrenso -q -f examples/customers.def examples/customers.csv build/customers.dat
echo "build/customers.dat: $(wc -c <build/customers.dat) bytes"
# The check's status is 1 for this example (its addresses are cut on purpose): not a failure here.
build/release/tavrenso-check -q --show 6 -f examples/customers.def examples/customers.csv || [ $? = 1 ]
