#!/usr/bin/env bash
# The whole test suite once more, on a clang build under AddressSanitizer and
# UndefinedBehaviorSanitizer. Nothing is recovered from: the first report ends the program,
# which fails its unit test or end-to-end case.
set -euo pipefail
dir=build/clang-asan
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTAVRENSO_WERROR=ON \
  -DTAVRENSO_STATIC_RUNTIME=OFF -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build "$dir" -j "$JOBS"
# A sanitizer report exits with 99, a status the tool never has, so that no case can mistake
# it for the tool's own status 1.
export ASAN_OPTIONS=detect_leaks=1:exitcode=99:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=99
ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
