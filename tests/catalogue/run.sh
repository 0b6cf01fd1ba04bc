#!/usr/bin/env bash
# Plays every run of the MANIFEST beside this script with the given simulator and writes its
# outputs, uncompressed, into OUT_DIR: NAME.out, NAME.trace, NAME.board.
#   run.sh SIMULATOR OUT_DIR
set -euo pipefail
sim=$(realpath "${1:?usage: run.sh SIMULATOR OUT_DIR}")
out=$(realpath "${2:?usage: run.sh SIMULATOR OUT_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
while read -r name args; do
    case "$name" in '' | '#'*) continue ;; esac
    args=${args//@TRACE@/$out/$name.trace}
    args=${args//@BOARD@/$out/$name.board}
    # shellcheck disable=SC2086  # the arguments are words of the manifest
    if ! "$sim" $args >"$out/$name.out" 2>"$out/$name.err"; then
        echo "run $name failed:" >&2
        cat "$out/$name.err" >&2
        exit 1
    fi
    rm -f "$out/$name.err"
done <MANIFEST
