#!/usr/bin/env bash
# The install: the programs and their man pages land under the prefix, the programs run from
# there, and the pages render without a warning.
set -euo pipefail
source "$(dirname "$0")/../packages.sh"
command -v groff >/dev/null || install_packages groff-base
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake -S . -B build/install -DCMAKE_BUILD_TYPE=Release -DTAVRENSO_TESTS=OFF >/dev/null
cmake --build build/install -j "$JOBS" >/dev/null
cmake --install build/install --prefix "$prefix" >/dev/null
pages="share/man/man1/tavrenso.1 share/man/ja/man1/tavrenso.1 share/man/man1/tavrenso-check.1
  share/man/ja/man1/tavrenso-check.1 share/man/man1/tavrenso-back.1 share/man/ja/man1/tavrenso-back.1"
for f in bin/tavrenso bin/tavrenso-check bin/tavrenso-back $pages; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
status=0
"$prefix/bin/tavrenso" 2>/dev/null || status=$?
[ "$status" = 1 ] || { echo "the installed tool did not print its usage with status 1"; exit 1; }
status=0
"$prefix/bin/tavrenso-check" 2>/dev/null || status=$?
[ "$status" = 2 ] || { echo "the installed check did not print its usage with status 2"; exit 1; }
version="$(sed -n 's/^project(tavrenso VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)"
[ "$("$prefix/bin/tavrenso-back" --version)" = "tavrenso-back $version"$'\r' ] ||
  { echo "the installed tavrenso-back does not answer --version with $version"; exit 1; }
for page in $pages; do
  warnings="$(groff -k -man -Tutf8 -ww "$prefix/$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
echo "installed and rendered: bin/tavrenso, bin/tavrenso-check, bin/tavrenso-back, their man1 and ja/man1 pages"
