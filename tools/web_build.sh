#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten.
#   tools/web_build.sh [--sim | --site] [OUT]     (OUT defaults to build-web)
# Makes OUT/site: the static folder to serve (index.html, script, wasm, pictures, cues,
# fonts and their licences). With --sim only the simulator for node is made, as
# OUT/sim/core/app/sim/forest-spring-sim.js; with --site only the page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
part=all
case "${1:-}" in
  --sim) part=sim; shift ;;
  --site) part=site; shift ;;
esac
out=$(realpath -m "${1:-$root/build-web}")
jobs=$(nproc 2>/dev/null || echo 2)
# emscripten's optimizer needs Debian's node modules, whichever node comes first on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v emcmake >/dev/null || { echo "emscripten is not installed (tools/deps.sh --test)" >&2; exit 1; }

build_part() {
  local name=$1 target=$2
  emcmake cmake -S "$root/web" -B "$out/$name" -DCMAKE_BUILD_TYPE=Release -DFOREST_WEB_PART="$name" >/dev/null
  cmake --build "$out/$name" -j"$jobs" --target "$target"
}

if [ "$part" != site ]; then build_part sim forest-spring-sim; fi
[ "$part" = sim ] && exit 0
build_part game forest-spring-web
bash "$root/web/make_site.sh" "$out/game" "$out/site"
echo "site: $out/site"
