#!/usr/bin/env bash
# Soak in virtual time: the simulator built with FOREST_INVARIANTS checks the machine after every
# timer firing. Usage: bash tools/soak.sh [SPINS] [SEED]   (default ten million spins, both cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
spins=${1:-10000000}
seed=${2:-20261214}
jobs=$(nproc 2>/dev/null || echo 2)
build=${SOAK_BUILD:-$root/build-soak}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFOREST_INVARIANTS=ON \
  -DFOREST_GAME=OFF -DFOREST_TESTS=OFF -DFOREST_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target forest-spring-sim >/dev/null
"$build/app/sim/forest-spring-sim" --spins "$spins" --seed "$seed" --jobs "$jobs"
