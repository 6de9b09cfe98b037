#!/usr/bin/env bash
# The Windows build: cross-compiled with mingw-w64 into self-contained tavrenso.exe,
# tavrenso-check.exe and tavrenso-back.exe, then their end-to-end suites run through Wine with
# the same expectations as on Linux, once more on threads.
set -euo pipefail
source "$(dirname "$0")/../packages.sh"

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || command -v x86_64-w64-mingw32-g++ >/dev/null ||
  need+=(g++-mingw-w64-x86-64-posix)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$' || need+=(locales)
[ ${#need[@]} -eq 0 ] || install_packages --no-install-recommends "${need[@]}"
# Wine takes its ANSI code page from the locale: a Japanese one gives code page 932.
locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$' || as_root localedef -i ja_JP -f UTF-8 ja_JP.UTF-8

cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DTAVRENSO_WERROR=ON >/dev/null
cmake --build build/windows --target tavrenso tavrenso-check tavrenso-back -j "$JOBS"

WINEPREFIX="$(mktemp -d)/wine"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p  # one server for all cases: later starts take milliseconds
trap '/usr/lib/wine/wineserver -k || true' EXIT
# The first start builds the prefix; its services must not inherit the first case's pipes.
/usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
LC_ALL=ja_JP.UTF-8 python3 tests/e2e/run.py --platform windows /usr/lib/wine/wine64 build/windows/tavrenso.exe
LC_ALL=ja_JP.UTF-8 python3 tests/e2e/run.py --platform windows --tables tests/e2e_check \
  /usr/lib/wine/wine64 build/windows/tavrenso-check.exe
LC_ALL=ja_JP.UTF-8 python3 tests/e2e_back/run.py --platform windows /usr/lib/wine/wine64 build/windows/tavrenso-back.exe
# Once more with the conversion on threads in chunks of 6 bytes (Wine hands the variables on).
# A longer timeout: Wine's thread wake-ups take about 0.25 ms, and one case of 50000 lines
# hands 50000 chunks from thread to thread (26 s).
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=6 LC_ALL=ja_JP.UTF-8 \
  python3 tests/e2e/run.py --timeout 180 --platform windows /usr/lib/wine/wine64 build/windows/tavrenso.exe
# The check and tavrenso-back on threads too, in chunks that hold a few of their lines or records.
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=128 LC_ALL=ja_JP.UTF-8 python3 tests/e2e/run.py --timeout 180 \
  --platform windows --tables tests/e2e_check /usr/lib/wine/wine64 build/windows/tavrenso-check.exe
TAVRENSO_THREADS=4 TAVRENSO_CHUNK_BYTES=24 LC_ALL=ja_JP.UTF-8 python3 tests/e2e_back/run.py --timeout 180 \
  --platform windows /usr/lib/wine/wine64 build/windows/tavrenso-back.exe
