#!/usr/bin/env bash
# Start sets the machine going: the reels move, the first reel stop is heard, Start greys out
# and a second click on it changes nothing. End in the middle of play closes at once.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
audio=$E2E_WORK/audio.raw
e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
e2e_wait_board
initial=$E2E_WORK/initial.png
e2e_shot "$initial"
e2e_crop "$initial" "${E2E_BUTTON[Start]}" "$E2E_WORK/start-enabled.png"

until_ok 20 test -e "$audio" || e2e_fail "no audio captured"
at_click=$(e2e_audio_bytes "$audio")
clicked=$(e2e_millis)
e2e_click Start
e2e_expect_play "$initial" 5
e2e_log "reels moved"

# The first reel stops 1.5 + 1.7 s after Start: silence for the first two seconds, its click
# after. The device rests while nothing sounds, so what it wrote by then is all silence.
while [ $(($(e2e_millis) - clicked)) -lt 2000 ]; do sleep 0.05; done
at_two=$(e2e_audio_bytes "$audio")
if [ $(($(e2e_millis) - clicked)) -lt 3000 ]; then
    quiet=$(e2e_audio_peak "$audio" "$at_click" $((at_two - at_click)))
    [ "$quiet" = 0 ] || e2e_fail "sound within 2 s of Start, before any reel stopped: peak $quiet"
else
    e2e_log "too slow to look at the first two seconds on their own"
fi
# The device wakes for the reel stop.
until_ok 20 e2e_audio_heard "$audio" "$at_click" ||
    e2e_fail "still silent 20 s after Start: no reel stop was heard"
e2e_log "first sound heard (peak $(e2e_audio_peak "$audio" "$at_click"))"

# Start is drawn differently once disabled, and a second click leaves it so.
start_look() { e2e_shot "$E2E_WORK/now.png" && e2e_crop "$E2E_WORK/now.png" "${E2E_BUTTON[Start]}" "$1"; }
start_look "$E2E_WORK/start-disabled.png"
! e2e_same "$E2E_WORK/start-enabled.png" "$E2E_WORK/start-disabled.png" ||
    e2e_fail "the Start button looks the same after it was clicked"
e2e_click Start
sleep 0.5
start_look "$E2E_WORK/start-again.png"
e2e_same "$E2E_WORK/start-disabled.png" "$E2E_WORK/start-again.png" ||
    e2e_fail "a second click changed the disabled Start button"

# Play goes on after the second click.
e2e_shot "$E2E_WORK/after-second-click.png"
e2e_expect_play "$E2E_WORK/after-second-click.png" 15
e2e_game_running || e2e_fail "the game ended after the second Start click"

e2e_click End
e2e_wait_exit 1 || e2e_fail "End during play did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_GAME_STATUS after End"
e2e_pass
