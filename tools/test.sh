#!/usr/bin/env bash
# Builds and runs the tests: installs what a fresh Debian machine lacks, then runs the checks in
# tools/checks/, all of them in name order, or those whose numbers are given. Stops at the first
# failing check.
#     tools/test.sh           every check
#     tools/test.sh 10 60     tools/checks/10-*.sh, then tools/checks/60-*.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

checks=()
for number in "$@"; do
  matches=(tools/checks/"$number"-*.sh)
  [[ "$number" =~ ^[0-9]+$ && -f "${matches[0]}" ]] || { echo "no check numbered '$number' in tools/checks/"; exit 2; }
  checks+=("${matches[@]}")
done
[ $# -gt 0 ] || checks=(tools/checks/[0-9]*-*.sh)

packages=(cmake make g++ clang libgtest-dev libgmock-dev libbenchmark-dev python3 valgrind clang-tidy)
mapfile -t missing < <(missing_packages "${packages[@]}")
[ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"
# The sanitizer and fuzzer runtimes belong to the clang that is installed, whichever version it is.
clang_major="$(clang++ -dumpversion | cut -d. -f1)"
mapfile -t missing < <(missing_packages "libclang-rt-$clang_major-dev")
[ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"

export JOBS="${JOBS:-$(nproc)}"
for check in "${checks[@]}"; do
  echo "== $(basename "$check")"
  bash "$check"
done
if [ $# -eq 0 ]; then echo "== all checks passed"; else echo "== passed: ${checks[*]##*/}"; fi
