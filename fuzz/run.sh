#!/usr/bin/env bash
# Builds the RTF fuzz target with clang and runs it. Usage: fuzz/run.sh [seconds]
# The growing corpus lives in the build folder; merge it back by hand with
#   build-fuzz/fuzz/fuzz_rtf -merge=1 tests/data/rtf/corpus build-fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${FUZZ_BUILD:-build-fuzz}
command -v clang++ >/dev/null || { echo "clang is needed: apt-get install clang" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLANTORA_FUZZ=ON -DLANTORA_BUILD_TESTS=OFF -DLANTORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_rtf -j2
mkdir -p "$build/corpus" "$build/artifacts"
"$build/fuzz/fuzz_rtf" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
  -dict=fuzz/rtf.dict -artifact_prefix="$build/artifacts/" \
  "$build/corpus" tests/data/rtf/corpus
