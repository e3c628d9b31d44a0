#!/usr/bin/env bash
# Installs unrtf when missing, builds and runs the RTF benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if ! command -v unrtf >/dev/null; then
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends unrtf
fi
cmake --build "$build" --target bench_rtf -j2
"$build/bench/bench_rtf" "$@"
