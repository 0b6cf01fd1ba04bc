#!/bin/bash
# What keeping the records and showing the data counter cost: CPU share of one core
# (utime+stime from procfs) of the demo over 30 s of play from its scripted jackpot on, without
# records, with --records, and with --records and the counter shown.
#   tools/cost_of_records.sh [BUILD_DIR]
# Needs DISPLAY with a window manager. The records go to a scratch folder.
set -euo pipefail
build=$(realpath "${1:-build}")
demo=$build/app/demo/forest-spring-demo
[ -n "${DISPLAY:-}" ] || { echo "cost_of_records: set DISPLAY" >&2; exit 2; }
[ -x "$demo" ] || { echo "cost_of_records: build $demo first" >&2; exit 2; }
me=cost_of_records
source "$(dirname "$0")/lib/measure.sh"

for how in "" --records "--records --data-counter"; do
    # shellcheck disable=SC2086  # the options are words
    XDG_STATE_HOME=$work/state "$demo" --scenario super-group --phases $how \
        2>"$work/play.err" >/dev/null &
    pid=$!
    pids+=("$pid")
    wait_phase "$work/play.err" spin
    printf '%-48s %s\n' "play ${how:-without records} (% of a core, 30 s)" "$(share "$pid" 30)"
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
ls -l "$work/state/forest-spring/"
