#!/usr/bin/env bash
# Builds and runs every test: installs what a fresh Debian machine lacks, then runs each
# check in tools/checks/ in name order. Stops at the first failing check.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev python3 valgrind clang-tidy)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  if [ "$(id -u)" = 0 ]; then apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; fi
fi

export JOBS="${JOBS:-$(nproc)}"
for check in tools/checks/*.sh; do
  echo "== $(basename "$check")"
  bash "$check"
done
echo "== all checks passed"
