#!/usr/bin/env bash
# The whole test suite once more, on a clang build under ThreadSanitizer: the parallel
# conversions' differential tests, the reliability tests on threads and the end-to-end cases,
# plain and forced onto threads in chunks of 6 and of 128 bytes (tavrenso-back's in chunks of
# 24). A data race or a lock-order inversion fails its test.
set -euo pipefail
dir=build/clang-tsan
sanitizer=-fsanitize=thread
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRENSO_WERROR=ON \
  -DTAVRENSO_STATIC_RUNTIME=OFF -DCMAKE_CXX_FLAGS="$sanitizer" -DCMAKE_EXE_LINKER_FLAGS="$sanitizer" >/dev/null
cmake --build "$dir" -j "$JOBS"
# A report exits with 99, a status the tool never has, so that no case can mistake it for
# the tool's own status 1.
export TSAN_OPTIONS=exitcode=99:halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$dir" --output-on-failure -j "$JOBS" -E '^end_to_end'
# The end-to-end runs outside ctest, for a longer timeout: in chunks of 6 bytes, a case of
# 50000 lines hands 50000 chunks between threads, which the sanitizer slows to seconds.
python3 tests/e2e/run.py -j "$JOBS" --timeout 300 "$dir/tavrenso"
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=6 python3 tests/e2e/run.py -j "$JOBS" --timeout 300 "$dir/tavrenso"
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=128 python3 tests/e2e/run.py -j "$JOBS" --timeout 300 "$dir/tavrenso"
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=24 python3 tests/e2e_back/run.py -j "$JOBS" --timeout 300 "$dir/tavrenso-back"
python3 tests/e2e/run.py -j "$JOBS" --timeout 300 --tables tests/e2e_check "$dir/tavrenso-check"
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=6 python3 tests/e2e/run.py -j "$JOBS" --timeout 300 --tables tests/e2e_check \
  "$dir/tavrenso-check"
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=128 python3 tests/e2e/run.py -j "$JOBS" --timeout 300 --tables tests/e2e_check \
  "$dir/tavrenso-check"
