#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. The game plays its sound cues from
# the working directory, so it runs from the folder that holds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

bash tools/deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DFOREST_TESTS=OFF -DFOREST_BENCH=OFF >/dev/null
cmake --build build-play -j"$jobs" --target forest-spring
cd assets/sounds
exec "$root/build-play/app/game/forest-spring" "$@"
