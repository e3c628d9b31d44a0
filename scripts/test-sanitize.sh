#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# suite under them (CI runs this after the ordinary tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Unoptimised: the sanitizers' checks make an optimised build about three times slower to compile.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" \
  -DLANTORA_SANITIZE=ON -DLANTORA_BUILD_TESTS=ON -DLANTORA_BUILD_BENCH=OFF
cmake --build build-asan --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
# Qt's own libraries keep some memory until exit on purpose: leaks are not what this run is for.
# The tests' own settings (tests/CMakeLists.txt) say the same and why.
export ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0 UBSAN_OPTIONS=print_stacktrace=1
# A test labelled no-sanitize says in its CMake line why it cannot run here.
ctest --test-dir build-asan --no-tests=error --output-on-failure --parallel 2 -LE no-sanitize
