#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTORA_BUILD_TESTS=OFF
cmake --build build --parallel "$(nproc)" --target lantora-web
exec ./build/lantora-web "$@"
