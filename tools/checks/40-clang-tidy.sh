#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy on the tool's sources and the fuzz target, compiled
# as a clang build compiles them; any warning fails. The unit tests are left out: their
# tables and gtest macros are not the product.
set -euo pipefail
dir=build/clang-tidy
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTAVRENSO_FUZZ=ON \
  -DTAVRENSO_TESTS=OFF >/dev/null
run-clang-tidy -p "$dir" -quiet -j "$JOBS" '^'"$PWD"'/(src|fuzz)/.*\.cpp$' >"$dir/tidy.log" 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' "$dir/tidy.log" | grep -E -A3 'warning:|error:' || cat "$dir/tidy.log"
  exit 1
}
echo "clang-tidy: clean"
