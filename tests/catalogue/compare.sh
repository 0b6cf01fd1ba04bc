#!/usr/bin/env bash
# Plays the catalogue's runs with this build's simulator and compares every output byte for
# byte with the stored one. A difference is a change of behaviour: if it is meant, refresh the
# catalogue with tools/refresh_catalogue.sh and review the diff like code.
#   compare.sh SIMULATOR
set -euo pipefail
sim=${1:?usage: compare.sh SIMULATOR}
here=$(cd "$(dirname "$0")" && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
bash "$here/run.sh" "$sim" "$fresh"
status=0
compared=0
for file in "$fresh"/*; do
    name=$(basename "$file")
    stored=$here/$name
    if [ -f "$stored.gz" ]; then
        same=$(gzip -dc "$stored.gz" | cmp -s - "$file" && echo yes || echo no)
    elif [ -f "$stored" ]; then
        same=$(cmp -s "$stored" "$file" && echo yes || echo no)
    else
        echo "catalogue: $name is not stored" >&2
        status=1
        continue
    fi
    compared=$((compared + 1))
    if [ "$same" = no ]; then
        echo "catalogue: $name differs from the stored run; first differences:" >&2
        if [ -f "$stored.gz" ]; then gzip -dc "$stored.gz"; else cat "$stored"; fi |
            diff - "$file" | head -n 10 >&2 || true
        status=1
    fi
done
echo "catalogue: $compared outputs compared"
exit $status
