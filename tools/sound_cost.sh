#!/bin/bash
# What sound costs while the game plays, and how soon a cue is heard.
#   tools/sound_cost.sh [BUILD_DIR] [SECONDS] [ROUNDS]   (needs DISPLAY; a window manager should run)
# CPU share of one core while spinning in normal mode (forest-spring-demo --scenario spinning:
# no reach, so only the reel stops sound), once through PulseAudio and once with no sound
# device, ROUNDS times each, SECONDS (default 20) a measure. A private PulseAudio server with a
# null sink stands for the desktop's; pactl shows how the stream is named there. Then the delay
# from a play command to the first sample of the reel stop cue on SDL's disk driver (cue_delay).
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
rounds=${3:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
demo=$build/app/demo/forest-spring-demo
delay=$build/bench/cue_delay
[ -n "${DISPLAY:-}" ] || { echo "sound_cost: set DISPLAY" >&2; exit 2; }
[ -x "$demo" ] && [ -x "$delay" ] || { echo "sound_cost: build $demo and $delay first" >&2; exit 2; }
demo=$(realpath "$demo")
delay=$(realpath "$delay")
command -v pulseaudio >/dev/null || { echo "sound_cost: install pulseaudio and pulseaudio-utils" >&2; exit 2; }
me=sound_cost
source "$(dirname "$0")/lib/measure.sh"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The sound server: anonymous access on a socket of its own, one null sink.
mkdir -p "$work/pulse" "$work/run"
cat >"$work/pulse/default.pa" <<EOF
load-module module-null-sink sink_name=out
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native
set-default-sink out
EOF
HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n -F "$work/pulse/default.pa" \
    --exit-idle-time=-1 --daemonize=no --use-pid-file=no >"$work/pulse/log" 2>&1 &
pids+=("$!")
export PULSE_SERVER=unix:$work/pulse/native
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { echo "sound_cost: PulseAudio did not start" >&2; exit 1; }
cp "$here"/assets/sounds/*.mp3 "$work/run/"

# spinning DRIVER: per cent of a core over SECONDS once the first spin has begun.
spinning() {
    local p
    (cd "$work/run" && exec env SDL_AUDIODRIVER="$1" "$demo" --scenario spinning \
        --phases) 2>"$work/spin.err" >/dev/null &
    p=$!; pids+=("$p")
    for _ in $(seq 500); do grep -q '^phase spin ' "$work/spin.err" && break; sleep 0.02; done
    sleep 1
    if [ "$1" = pulseaudio ] && [ ! -e "$work/named" ]; then
        pactl list sink-inputs | grep -E 'application.name|media.name|media.role|icon_name' |
            sed 's/^[[:space:]]*/  /' >"$work/named"
    fi
    share "$p" "$seconds"
    kill "$p"; wait "$p" 2>/dev/null || true
}

with_sound=()
without_sound=()
for r in $(seq "$rounds"); do
    v=$(spinning pulseaudio)
    with_sound+=("$v")
    printf 'round %d, %-10s %6s %% of a core\n' "$r" pulseaudio "$v"
    v=$(spinning none)
    without_sound+=("$v")
    printf 'round %d, %-10s %6s %% of a core\n' "$r" none "$v"
done
with=$(printf '%s\n' "${with_sound[@]}" | median)
without=$(printf '%s\n' "${without_sound[@]}" | median)
echo "the stream as the sound server sees it:"
cat "$work/named"
printf 'spinning, median of %d x %d s: with sound %s %%, without a sound device %s %%, difference %s %% of a core\n' \
    "$rounds" "$seconds" "$with" "$without" "$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.2f", a - b }')"

(cd "$work/run" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/delay.raw" \
    "$delay" sto.mp3 40 2>/dev/null | tail -n 1)
