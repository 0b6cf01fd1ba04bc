#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder of its sound cues
# (an installed game finds them by itself). The simulator is built too, so that
# `cmake --install build-play` installs everything the package holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

bash tools/deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DFOREST_TESTS=OFF -DFOREST_BENCH=OFF >/dev/null
cmake --build build-play -j"$jobs" --target forest-spring forest-spring-sim
cd assets/sounds
exec "$root/build-play/app/game/forest-spring" "$@"
