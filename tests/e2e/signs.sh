#!/usr/bin/env bash
# The player's keys and their signs in the real game: with `bind.mute = k` kept, M does
# nothing and K mutes before Start, with a sign on the board that is gone again within three
# seconds; a line giving a second action the same key is reported and left out.
source "$(dirname "$0")/lib.sh"
e2e_init
config=$E2E_WORK/home/config/forest-spring
mkdir -p "$config"
printf 'bind.mute = k\nbind.calm = k\n' >"$config/settings.ini"
e2e_start_game
e2e_wait_board
grep -q 'settings.ini:2: .*bind.calm.* takes a key of .mute.' "$E2E_WORK/game.err" ||
    e2e_fail "the clashing binding was not reported: $(cat "$E2E_WORK/game.err")"
# Where the sign goes: the stream under the ion notices (paint/signs.h), and a bad line's
# sign from the start is gone first.
sign_area=$(e2e_zoomed "25 510 620 28")
blank=$E2E_WORK/blank.png
until_ok 10 eval 'e2e_shot "$E2E_WORK/now.png" && e2e_crop "$E2E_WORK/now.png" "$sign_area" "$blank" &&
    sleep 2.2 && e2e_shot "$E2E_WORK/later.png" && e2e_crop "$E2E_WORK/later.png" "$sign_area" "$E2E_WORK/later-area.png" &&
    e2e_same "$blank" "$E2E_WORK/later-area.png"' || e2e_fail "the sign area did not settle"
area_now() { e2e_shot "$E2E_WORK/now.png" && e2e_crop "$E2E_WORK/now.png" "$sign_area" "$E2E_WORK/area.png"; }
sign_shown() { area_now && ! e2e_same "$blank" "$E2E_WORK/area.png"; }
sign_gone() { area_now && e2e_same "$blank" "$E2E_WORK/area.png"; }

xdotool key --window "$E2E_WINDOW" m
sleep 0.5
sign_gone || e2e_fail "M still did something with mute bound to K"
grep -q '^mute = true' "$config/settings.ini" && e2e_fail "M muted with mute bound to K"

pressed=$(e2e_millis)
xdotool key --window "$E2E_WINDOW" k
until_ok 2 sign_shown || e2e_fail "K showed no sign"
until_ok 5 grep -q '^mute = true' "$config/settings.ini" || e2e_fail "K did not mute"
until_ok 5 sign_gone || e2e_fail "the sign was still there 5 s after K"
took=$(($(e2e_millis) - pressed))
e2e_log "the sign was gone ${took} ms after K"
[ "$took" -le 3000 ] || e2e_fail "the sign took ${took} ms to go (at most 3000)"
grep -q '^bind.mute = k$' "$config/settings.ini" || e2e_fail "the binding was not written back"
e2e_pass
