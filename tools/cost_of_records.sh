#!/bin/bash
# What keeping the records costs: CPU share of one core (utime+stime from procfs) of the demo
# over 30 s of play from its scripted jackpot on, without and with --records.
#   tools/cost_of_records.sh [BUILD_DIR]
# Needs DISPLAY with a window manager. The records go to a scratch folder.
set -euo pipefail
build=$(realpath "${1:-build}")
demo=$build/app/demo/forest-spring-demo
[ -n "${DISPLAY:-}" ] || { echo "cost_of_records: set DISPLAY" >&2; exit 2; }
[ -x "$demo" ] || { echo "cost_of_records: build $demo first" >&2; exit 2; }
me=cost_of_records
source "$(dirname "$0")/lib/measure.sh"

for records in "" --records; do
    XDG_STATE_HOME=$work/state "$demo" --scenario super-group --phases $records \
        2>"$work/play.err" >/dev/null &
    pid=$!
    pids+=("$pid")
    wait_phase "$work/play.err" spin
    printf '%-40s %s\n' "play ${records:-without records} (% of a core, 30 s)" "$(share "$pid" 30)"
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
ls -l "$work/state/forest-spring/"
