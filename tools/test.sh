#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a plain build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

bash tools/deps.sh --test

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitised build (ASan + UBSan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFOREST_SANITIZE=ON -DFOREST_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# The end-to-end and browser tests drive the real window and the web build; they ran in the
# plain build.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE 'e2e|web'

echo "== fuzz targets (clang, ASan + UBSan): a few seconds each over the stored corpus"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DFOREST_FUZZ=ON -DFOREST_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target forest_fuzzers
ctest --test-dir build-fuzz --output-on-failure -L fuzz
