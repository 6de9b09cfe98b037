#!/usr/bin/env bash
# Builds the programs and converts the bundled example, then shows its first records item by
# item as tavrenso-check --show sees them (full-width spaces shown as □), read by the same
# loader and writers as the conversion; then converts the total-transfer example and shows its
# records one a line.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTAVRENSO_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null
build/release/tavrenso -q -f examples/customers.def examples/customers.csv build/customers.dat
echo "build/customers.dat: $(wc -c <build/customers.dat) bytes"
# The check's status is 1 for this example (its addresses are cut on purpose): not a failure here.
build/release/tavrenso-check -q --show 6 -f examples/customers.def examples/customers.csv || [ $? = 1 ]
# The total transfer: header, data, trailer and end records of 120 bytes with no line end between
# them, the trailer's count and total computed and checked.
build/release/tavrenso --record-end none -f examples/furikomi.def examples/furikomi.csv build/furikomi.dat
echo "build/furikomi.dat: $(wc -c <build/furikomi.dat) bytes, records of 120 bytes:"
fold -b -w 120 build/furikomi.dat | iconv -f CP932 -t UTF-8
echo
