#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
# --smoke: build the same way, start offscreen, wait until the main window is shown, end.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTORA_BUILD_TESTS=OFF
cmake --build build --parallel "$(nproc)" --target lantora-web
if [ "$smoke" = 1 ]; then
  export QT_QPA_PLATFORM=offscreen LANTORA_SMOKE=1
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  # A throw-away home keeps the smoke run away from the user's settings.
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" timeout 120 ./build/lantora-web
  exit
fi
exec ./build/lantora-web "$@"
