#!/usr/bin/env bash
# The end-to-end cases of both programs once under valgrind's memcheck, on the g++ Debug build of check 10:
# an invalid read or write, a use of an uninitialised byte or a definite leak makes valgrind
# exit with 99, which no case expects.
set -euo pipefail
dir=build/gcc-debug
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug -DTAVRENSO_WERROR=ON >/dev/null
cmake --build "$dir" -j "$JOBS" --target tavrenso tavrenso-check tavrenso-back
memcheck=(valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite)
python3 tests/e2e/run.py -j "$JOBS" --timeout 600 "${memcheck[@]}" "$dir/tavrenso"
python3 tests/e2e/run.py -j "$JOBS" --timeout 600 --tables tests/e2e_check "${memcheck[@]}" "$dir/tavrenso-check"
python3 tests/e2e_back/run.py -j "$JOBS" --timeout 600 "${memcheck[@]}" "$dir/tavrenso-back"
