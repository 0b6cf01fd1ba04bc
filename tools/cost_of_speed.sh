#!/bin/bash
# What the player's speed costs and brings: for 1x, 4x and 8x, the game with seed 4242 is
# started, Start clicked, and 30 s of play measured: CPU share of one core (utime+stime from
# procfs), the spins the panel counts (from the board log) and so spins a minute; then timer
# lateness at 8x from forest-timer-lateness.
#   tools/cost_of_speed.sh [BUILD_DIR] [SECONDS]   (needs DISPLAY; a window manager should run)
set -euo pipefail
build=${1:-build}
seconds=${2:-30}
game=$build/app/game/forest-spring
probe=$build/app/game/forest-timer-lateness
[ -n "${DISPLAY:-}" ] || { echo "cost_of_speed: set DISPLAY" >&2; exit 2; }
[ -x "$game" ] && [ -x "$probe" ] || { echo "cost_of_speed: build $game and $probe first" >&2; exit 2; }
me=cost_of_speed
source "$(dirname "$0")/lib/measure.sh"

printf '%-6s %14s %8s %12s\n' speed "CPU % of core" spins "spins/min"
for speed in 1 4 8; do
    log=$work/board.$speed
    SDL_AUDIODRIVER=dummy "$game" --no-settings --no-records --seed 4242 --speed "$speed" \
        --board-log "$log" 2>"$work/game.err" >/dev/null &
    gpid=$!; pids+=("$gpid")
    win=$(window_of "$gpid")
    sleep 2
    # Start sits at (652, 164) px in the client area.
    xdotool mousemove --window "$win" 672 172 click 1
    cpu=$(share "$gpid" "$seconds" 1)
    # End sits at (652, 196).
    xdotool mousemove --window "$win" 674 208 click 1
    wait "$gpid" 2>/dev/null || true
    # The panel's spin counter (Date1(10)) as it last read.
    spins=$(awk '$2 == "Date1(10)" && $3 == "Caption" { v = $4 } END { gsub(/"/, "", v); print v + 0 }' "$log")
    printf '%-6s %14s %8s %12.0f\n' "${speed}x" "$cpu" "$spins" "$(awk -v s="$spins" -v t="$seconds" 'BEGIN { print s * 60 / t }')"
done
echo "timer lateness at 8x (real ms):"
"$probe" 8
