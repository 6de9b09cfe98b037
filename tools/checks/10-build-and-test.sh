#!/usr/bin/env bash
# The unit tests and the end-to-end cases, on a Debug build with g++ and an optimised
# build with clang, both warning-free under -Werror.
set -euo pipefail
# The Debug build also builds the micro-benchmarks, so that they keep compiling.
for config in "g++ Debug build/gcc-debug ON" "clang++ Release build/clang-release OFF"; do
  read -r compiler type dir benchmarks <<<"$config"
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" -DTAVRENSO_WERROR=ON \
    -DTAVRENSO_BENCHMARKS="$benchmarks" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
done
