#!/usr/bin/env bash
# Before Start the board stands still and the machine is silent.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
audio=$E2E_WORK/audio.raw
e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
e2e_wait_board

e2e_shot "$E2E_WORK/first.png"
sleep 1
e2e_shot "$E2E_WORK/second.png"
e2e_same "$E2E_WORK/first.png" "$E2E_WORK/second.png" ||
    e2e_fail "the board changed before Start:" \
        "$(e2e_diff_pixels "$E2E_WORK/first.png" "$E2E_WORK/second.png") pixels differ a second apart"

# The sound player opened SDL's disk driver, recorded only silence, and then let the device
# rest: with nothing to play, nothing more is written.
until_ok 20 test -e "$audio" || e2e_fail "no audio captured: the sound player did not open SDL's disk driver"
resting=$(e2e_audio_bytes "$audio")
sleep 1
[ "$(e2e_audio_bytes "$audio")" = "$resting" ] ||
    e2e_fail "the audio device keeps working while nothing sounds ($resting then $(e2e_audio_bytes "$audio") bytes)"
peak=$(e2e_audio_peak "$audio" 0)
[ "$peak" = 0 ] || e2e_fail "sound before Start: peak amplitude $peak"

e2e_game_running || e2e_fail "the game ended by itself"
e2e_pass
