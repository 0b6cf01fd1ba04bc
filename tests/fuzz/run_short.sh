#!/usr/bin/env bash
# Fuzzes a target for a few seconds from its stored corpus; what it finds new goes to a
# folder thrown away after (the stored corpus stays as it is).
set -euo pipefail
target=$1 seconds=$2 corpus=$3
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$found" "$corpus"
