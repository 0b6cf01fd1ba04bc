#!/usr/bin/env bash
# Rewrites the stored runs of tests/catalogue from this build's simulator. Run it only for a
# deliberate change of behaviour, in the commit that makes the change, and review the diff.
#   tools/refresh_catalogue.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target forest-spring-sim >/dev/null
sim=$build/app/sim/forest-spring-sim
catalogue=$root/tests/catalogue
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
bash "$catalogue/run.sh" "$sim" "$fresh"
rm -f "$catalogue"/*.out "$catalogue"/*.gz
for file in "$fresh"/*; do
    name=$(basename "$file")
    case "$name" in
        *.out) cp "$file" "$catalogue/$name" ;;
        *) gzip -n -9 <"$file" >"$catalogue/$name.gz" ;;
    esac
done
du -sh "$catalogue"
git -C "$root" status --short -- tests/catalogue
