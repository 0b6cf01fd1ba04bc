#!/usr/bin/env bash
# The player's sound controls in the real game: --mute starts silent while the machine plays
# on, M brings the reel stops back and silences them again; --volume 50 plays them at a quarter
# of the amplitude that Ctrl+Up five times brings them to.
# A spin without reach lasts 4.8 s: its reel stops sound 3.2, 4.0 and 4.8 s after it begins.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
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

key m
at_unmute=$(e2e_audio_bytes "$audio")
until_ok 10 e2e_audio_heard "$audio" "$at_unmute" || e2e_fail "no reel stop heard within 10 s of M"
# The rest of that spin at half volume.
sleep 2
half=$(e2e_audio_peak "$audio" "$at_unmute")
e2e_log "unmuted at half volume: peak $half"

for _ in 1 2 3 4 5; do key ctrl+Up; done
at_full=$(e2e_audio_bytes "$audio")
until_ok 10 e2e_audio_heard "$audio" "$at_full" || e2e_fail "no reel stop heard within 10 s at full volume"
sleep 2
full=$(e2e_audio_peak "$audio" "$at_full")
e2e_log "full volume: peak $full"
awk -v h="$half" -v f="$full" 'BEGIN { exit !(h > 0.15 * f && h < 0.4 * f) }' ||
    e2e_fail "at half volume the reel stops peak at $half against $full at full volume"

key m
sleep 0.3
at_mute=$(e2e_audio_bytes "$audio")
sleep 6
[ "$(e2e_audio_peak "$audio" "$at_mute")" = 0 ] || e2e_fail "sound after M muted again"
e2e_game_running || e2e_fail "the game ended"
e2e_pass
