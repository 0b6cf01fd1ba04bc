#!/bin/bash
# What the view costs: CPU share of one core (utime+stime from procfs over 10 s) while the
# reels spin at zoom 1 and 2, in fullscreen, minimised and wholly covered, and over a super
# reach at zoom 2 with calm mode off and on.
#   tools/cost_of_view.sh [BUILD_DIR]
# Needs DISPLAY with a window manager and a screen of at least 1500 × 1450 for zoom 2. Run it
# from the folder of the sound cues (with SDL_AUDIODRIVER=dummy on a machine without sound)
# to count the sound too.
set -euo pipefail
build=$(realpath "${1:-build}")
demo=$build/app/demo/forest-spring-demo
[ -n "${DISPLAY:-}" ] || { echo "cost_of_view: set DISPLAY" >&2; exit 2; }
[ -x "$demo" ] || { echo "cost_of_view: build $demo first" >&2; exit 2; }
for tool in xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "cost_of_view: $tool is not installed" >&2; exit 2; }
done
me=cost_of_view
source "$(dirname "$0")/lib/measure.sh"

report() { printf '%-50s %8s   goal %s\n' "$1" "$2" "$3"; }

# spinning LABEL GOAL [demo options]: the reels spinning without a reach, 10 s.
spinning() {
    local label=$1 goal=$2
    shift 2
    "$demo" --scenario spinning --phases "$@" 2>"$work/spin.err" >/dev/null &
    local pid=$!
    pids+=("$pid")
    wait_phase "$work/spin.err" spin
    sleep 1
    report "$label" "$(share "$pid" 10)" "$goal"
    kill "$pid"; wait "$pid" 2>/dev/null || true
}

spinning "spinning, zoom 1 (% of a core, 10 s)" "< 3" --zoom 1
spinning "spinning, zoom 2 (% of a core, 10 s)" "< 3" --zoom 2
spinning "spinning, fullscreen (% of a core, 10 s)" "-" --fullscreen
size=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "(fullscreen on a $size screen)"

# Minimised while spinning; then again without any sound device, which leaves the loop and
# the machine alone (SDL's audio thread mixes on while minimised, whatever it plays).
minimised() {
    "$demo" --scenario spinning --phases --zoom 1 2>"$work/min.err" >/dev/null &
    local pid=$!
    pids+=("$pid")
    wait_phase "$work/min.err" spin
    xdotool windowminimize --sync "$(window_of "$pid")"
    sleep 1
    report "$1" "$(share "$pid" 30)" "< 0.5"
    kill "$pid"; wait "$pid" 2>/dev/null || true
}
minimised "spinning, minimised (% of a core, 30 s)"
SDL_AUDIODRIVER=none minimised "spinning, minimised, no sound (% of a core, 30 s)"

# Wholly covered while spinning: a second demo at zoom 4, larger than the screen, on top and
# stopped so that it costs nothing.
"$demo" --scenario spinning --phases --zoom 1 2>"$work/cov.err" >/dev/null &
pid=$!; pids+=("$pid")
wait_phase "$work/cov.err" spin
"$demo" --scenario spinning --zoom 4 --quit-after 30000 2>/dev/null >/dev/null &
cover=$!; pids+=("$cover")
cw=$(window_of "$cover")
xdotool windowmove --sync "$cw" 0 0 >/dev/null 2>&1 || true
kill -STOP "$cover"
sleep 1
report "spinning, wholly covered (% of a core, 10 s)" "$(share "$pid" 10)" "-"
kill -CONT "$cover"; kill "$cover" 2>/dev/null || true; wait "$cover" 2>/dev/null || true
kill "$pid"; wait "$pid" 2>/dev/null || true

# The super reach with the ion notice: flashing reels, lamp, title lights and notice.
for calm in "" --calm; do
    "$demo" --scenario super-ion --phases --zoom 2 $calm 2>"$work/super.err" >/dev/null &
    pid=$!; pids+=("$pid")
    wait_phase "$work/super.err" super-reach
    sleep 0.2
    report "super reach, zoom 2 ${calm:+calm }(% of a core, 2.5 s)" "$(share "$pid" 2.5)" "-"
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
