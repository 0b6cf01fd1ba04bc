#!/bin/bash
# What the game costs while it plays: CPU share of one core (utime+stime from procfs over a
# window), resident memory (VmRSS) and the time from process start to the first frame.
#   tools/cost_of_play.sh [BUILD_DIR]      (needs DISPLAY; a window manager should run)
# The phases come from forest-spring-demo, which forces the opening and prints when each
# stage begins; the plain game is measured while idle and while spinning.
set -euo pipefail
build=${1:-build}
demo=$build/app/demo/forest-spring-demo
game=$build/app/game/forest-spring
[ -n "${DISPLAY:-}" ] || { echo "cost_of_play: set DISPLAY" >&2; exit 2; }
[ -x "$demo" ] && [ -x "$game" ] || { echo "cost_of_play: build $demo and $game first" >&2; exit 2; }
me=cost_of_play
source "$(dirname "$0")/lib/measure.sh"

report() { printf '%-34s %8s   goal %s\n' "$1" "$2" "$3"; }

# Start-up: median of five launches.
starts=()
for i in 1 2 3 4 5; do
    "$demo" --scenario spinning --report-first-frame --quit-after 800 2>"$work/start.$i" >/dev/null
    starts+=("$(awk '/^first-frame-ms/ { print $2 }' "$work/start.$i")")
done
first=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 3p)
report "first frame (ms, median of 5)" "$first" "< 300"

# The plain game: idle before Start, then spinning after a click on Start.
"$game" 2>"$work/game.err" >/dev/null &
gpid=$!; pids+=("$gpid")
sleep 2
report "game idle (% of a core, 5 s)" "$(share "$gpid" 5 1)" "-"
win=$(xdotool search --sync --pid "$gpid" --onlyvisible | head -1)
# Start sits at (652, 164) px in the client area.
xdotool mousemove --window "$win" 672 172 click 1
sleep 2
report "game spinning (% of a core, 10 s)" "$(share "$gpid" 10 1)" "< 3 (a reach may fall in)"
report "game resident (MB)" "$(($(rss_kb "$gpid") / 1024))" "< 64"
kill "$gpid"; wait "$gpid" 2>/dev/null || true

# Spinning without any reach.
"$demo" --scenario spinning --phases 2>"$work/spin.err" >/dev/null &
spid=$!; pids+=("$spid")
wait_phase "$work/spin.err" spin
sleep 1
report "demo spinning (% of a core, 10 s)" "$(share "$spid" 10 1)" "< 3"
report "demo resident (MB)" "$(($(rss_kb "$spid") / 1024))" "< 64"
kill "$spid"; wait "$spid" 2>/dev/null || true

# The super reach: the group sweep (about 1.1 s from Hit), then the Act sprites and the
# flashing reels until the middle reel lands, then the jackpot round (5.6 s).
"$demo" --scenario super-group --phases 2>"$work/super.err" >/dev/null &
dpid=$!; pids+=("$dpid")
wait_phase "$work/super.err" group-notice
report "group sweep (% of a core, 1 s)" "$(share "$dpid" 1 1)" "< 10"
wait_phase "$work/super.err" super-reach
sleep 0.2
report "super reach, Act (% of a core, 2.5 s)" "$(share "$dpid" 2.5 1)" "-"
wait_phase "$work/super.err" jackpot-round
sleep 0.2
report "jackpot round (% of a core, 5 s)" "$(share "$dpid" 5 1)" "-"
report "demo resident after jackpot (MB)" "$(($(rss_kb "$dpid") / 1024))" "< 64"
awk '/^VmHWM:/ { printf "%-34s %8d\n", "demo peak resident (MB)", $2 / 1024 }' "/proc/$dpid/status"
kill "$dpid"; wait "$dpid" 2>/dev/null || true
