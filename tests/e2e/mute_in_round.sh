#!/usr/bin/env bash
# Muted in the middle of the jackpot fanfare, the machine plays on; unmuted two seconds later,
# the fanfare sounds again where it is by then, not from its start nor from where it was muted.
# Uses the demo build, whose scripted opening makes the first spin a super reach that wins.
# Usage: mute_in_round.sh DEMO_BINARY SOUNDS_DIR
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-120}
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
command -v python3 >/dev/null || e2e_fail "python3 is not installed"
E2E_GAME_ARGS=(--scenario super-group --phases)
audio=$E2E_WORK/audio.raw
e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
# The demo clicks Start by itself: the board does not wait to be looked at.
until_ok 20 e2e_find_window || e2e_fail "no window titled 森の湧水SP appeared within 20 s"

phase_begun() { grep -q "^phase $1 " "$E2E_WORK/game.err"; }
key() {
    xdotool key --window "$E2E_WINDOW" "$1" || e2e_fail "xdotool could not press $1"
    e2e_log "pressed $1"
}
wait_until() { while [ "$(e2e_millis)" -lt "$1" ]; do sleep 0.01; done; }

until_ok 60 phase_begun jackpot-round || e2e_fail "no jackpot round within 60 s"
begun=$(e2e_millis)
wait_until $((begun + 1000))
key m
wait_until $((begun + 3000))
at_unmute=$(e2e_audio_bytes "$audio")
key m
unmuted=$(e2e_millis)
sleep 2.5
e2e_game_running || e2e_fail "the demo ended during the jackpot round"

# Where in the fanfare the sound after unmute lies: its loudness every 10 ms against the
# fanfare's own, best match.
sox "$E2E_SOUNDS/atari.mp3" -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_WORK/atari.raw"
place=$(python3 - "$E2E_WORK/atari.raw" "$audio" "$at_unmute" <<'PY'
import array, math, sys

def left(path, start=0):
    data = open(path, "rb").read()[start // 4 * 4:]
    samples = array.array("h", data[: len(data) // 4 * 4])
    return samples[0::2]

def loudness(samples):
    step = 441
    return [math.sqrt(sum(v * v for v in samples[i:i + step]) / step)
            for i in range(0, len(samples) - step + 1, step)]

fanfare = loudness(left(sys.argv[1]))
heard = loudness(left(sys.argv[2], int(sys.argv[3])))
first = next((i for i, v in enumerate(heard) if v > 0), None)
if first is None:
    print("silent")
    sys.exit()
heard = heard[first + 2: first + 202]  # two seconds: a short stretch can match a repeat

def match(at):
    part = fanfare[at:at + len(heard)]
    ma, mb = sum(part) / len(part), sum(heard) / len(heard)
    num = sum((a - ma) * (b - mb) for a, b in zip(part, heard))
    den = math.sqrt(sum((a - ma) ** 2 for a in part) * sum((b - mb) ** 2 for b in heard))
    return num / den if den else 0

best = max(range(len(fanfare) - len(heard)), key=match)
print((best - 2) * 10, first * 10)
PY
)
[ "$place" != silent ] || e2e_fail "the fanfare was not heard again after unmute"
read -r offset lead <<<"$place"
expected=$((unmuted - begun))
e2e_log "after unmute the fanfare sounds from $offset ms in (${lead} ms after the key); expected about $expected ms"
# Wrong answers lie 2 or 3 s away (where it was muted, or its start).
[ $((offset - expected)) -lt 600 ] && [ $((expected - offset)) -lt 600 ] ||
    e2e_fail "the fanfare came back $offset ms in, not where it was by then ($expected ms)"
e2e_pass
