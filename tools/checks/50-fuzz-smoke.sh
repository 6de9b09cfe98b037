#!/usr/bin/env bash
# About a minute of each fuzz target on its seed corpus: the seeds (among them every earlier
# finding) replay first, then new inputs. New corpus entries go to a scratch directory, so
# the run leaves the repository's corpus as it is.
set -euo pipefail
dir=build/fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRENSO_WERROR=ON \
  -DTAVRENSO_FUZZ=ON -DTAVRENSO_TESTS=OFF -DTAVRENSO_STATIC_RUNTIME=OFF >/dev/null
cmake --build "$dir" -j "$JOBS" --target fuzz_conversion fuzz_back
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/corpus" "$scratch/findings"
"$dir/fuzz_conversion" -dict=fuzz/conversion.dict -max_len=6000 -timeout=10 -max_total_time=60 \
  -print_final_stats=1 -artifact_prefix="$scratch/findings/" "$scratch/corpus" fuzz/corpus 2>&1 \
  | grep -v -E '^#[0-9]+\s+(NEW|REDUCE)|^"|^###### ' || { echo "fuzz_conversion failed: its finding is above"; exit 1; }
mkdir "$scratch/corpus_back"
"$dir/fuzz_back" -dict=fuzz/conversion.dict -max_len=6000 -timeout=10 -max_total_time=60 \
  -print_final_stats=1 -artifact_prefix="$scratch/findings/" "$scratch/corpus_back" fuzz/corpus_back 2>&1 \
  | grep -v -E '^#[0-9]+\s+(NEW|REDUCE)|^"|^###### ' || { echo "fuzz_back failed: its finding is above"; exit 1; }
