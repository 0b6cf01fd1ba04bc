# What the whole-process measuring scripts share; sourced after the script sets `me` to its
# name (for messages). Gives: $work (a scratch folder), pids+=() for processes to kill on exit,
# cpu_ticks, rss_kb, now_ms, share, wait_phase and window_of.
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# A game under measurement keeps its settings, records and caches here, never in the player's
# own. The player's X server still lets the game in: its cookie is named before HOME moves.
if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then export XAUTHORITY=$HOME/.Xauthority; fi
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
    XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
mkdir -p "$HOME"

cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }  # utime+stime
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# share PID SECONDS [DECIMALS]: per cent of one core used by PID over the next SECONDS.
share() {
    local t0 c0 t1 c1
    t0=$(now_ms); c0=$(cpu_ticks "$1")
    sleep "$2"
    t1=$(now_ms); c1=$(cpu_ticks "$1")
    awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" -v hz="$hz" -v d="${3:-2}" \
        'BEGIN { printf "%.*f", d, 100 * c / hz / (t / 1000) }'
}

# wait_phase LOG NAME: until the demo reports that stage (at most 30 s).
wait_phase() {
    local i
    for i in $(seq 1 1500); do
        grep -q "^phase $2 " "$1" && return 0
        sleep 0.02
    done
    echo "$me: no phase $2" >&2
    exit 1
}

# window_of PID: the first visible window of PID (at most 10 s).
window_of() {
    local w i
    for i in $(seq 1 100); do
        w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1) || true
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.1
    done
    echo "$me: no window" >&2
    exit 1
}
