#!/usr/bin/env bash
# The player's sound controls in the real game: --mute starts silent while the machine plays
# on, M brings the reel stops back and silences them again; --volume 50 plays them at a quarter
# of the amplitude that Ctrl+Up five times brings them to.
# A spin without reach lasts 4.8 s: its reel stops sound 3.2, 4.0 and 4.8 s after it begins.
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-180}
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
command -v python3 >/dev/null || e2e_fail "python3 is not installed"
E2E_GAME_ARGS=(--mute --volume 50)
audio=$E2E_WORK/audio.raw
e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
e2e_wait_board
e2e_shot "$E2E_WORK/initial.png"
e2e_click Start
e2e_expect_play "$E2E_WORK/initial.png" 5

key() {
    xdotool key --window "$E2E_WINDOW" "$1" || e2e_fail "xdotool could not press $1"
    e2e_log "pressed $1"
}

# A whole spin's reel stops, muted: nothing but silence was recorded.
sleep 6
e2e_game_running || e2e_fail "the game ended while muted"
[ "$(e2e_audio_peak "$audio" 0)" = 0 ] || e2e_fail "sound while started with --mute"

# The level of a whole reel stop against the cue's own samples, from the captured audio: the
# device only runs while a cue sounds, so the capture holds cues, not time. A cue already
# sounding when a key is pressed goes on at the new level from where it is, so the second whole
# stop after the key is the one measured (the first may have begun before the game read it).
sox "$E2E_SOUNDS/sto.mp3" -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_WORK/sto.raw"
stop_after() {
    python3 "$(dirname "$0")/cue_level.py" "$E2E_WORK/sto.raw" "$audio" "$1" >"$E2E_WORK/level"
}
second_stop_level() {
    local what=$1 first_gain first_end gain
    until_ok 40 stop_after "$2" || e2e_fail "no whole reel stop heard within 40 s $what"
    read -r first_gain _ _ first_end <"$E2E_WORK/level"
    until_ok 40 stop_after "$first_end" || e2e_fail "no second reel stop within 40 s $what"
    read -r gain _ _ <"$E2E_WORK/level"
    e2e_log "reel stops $what: gain $first_gain, then $gain"
    level=$gain
}

key m
second_stop_level "after M at volume 50" "$(e2e_audio_bytes "$audio")"
half=$level

for _ in 1 2 3 4 5; do key ctrl+Up; done
second_stop_level "after Ctrl+Up five times" "$(e2e_audio_bytes "$audio")"
full=$level
awk -v h="$half" -v f="$full" 'BEGIN { exit !(h > 0.2 * f && h < 0.3 * f) }' ||
    e2e_fail "at volume 50 the reel stops play at $half of the cue against $full at 100"

key m
sleep 0.3
at_mute=$(e2e_audio_bytes "$audio")
sleep 6
[ "$(e2e_audio_peak "$audio" "$at_mute")" = 0 ] || e2e_fail "sound after M muted again"
e2e_game_running || e2e_fail "the game ended"
e2e_pass
