#!/usr/bin/env bash
# The player's keys and their signs in the real game. With the default keys, M before Start
# mutes with a sign on the board that is gone again within three seconds. With `bind.mute = k`
# kept, M does nothing and K mutes; a line giving a second action the same key is reported
# and left out.
source "$(dirname "$0")/lib.sh"
e2e_init
config=$E2E_WORK/home/config/forest-spring
settings=$config/settings.ini
# Where the sign goes: the stream under the ion notices (paint/signs.h).
sign_area=$(e2e_zoomed "25 510 620 28")
blank=$E2E_WORK/blank.png
area_now() { e2e_shot "$E2E_WORK/now.png" && e2e_crop "$E2E_WORK/now.png" "$sign_area" "$E2E_WORK/area.png"; }
sign_shown() { area_now && ! e2e_same "$blank" "$E2E_WORK/area.png"; }
sign_gone() { area_now && e2e_same "$blank" "$E2E_WORK/area.png"; }
# The sign area as it is with no sign, once two shots 2.2 s apart agree (a sign from the
# start has gone by then).
settle() {
    until_ok 10 eval 'area_now && cp "$E2E_WORK/area.png" "$blank" && sleep 2.2 && sign_gone' ||
        e2e_fail "the sign area did not settle"
}
quit() {
    xdotool key --window "$E2E_WINDOW" ctrl+q 2>/dev/null || true
    e2e_wait_exit 5 || e2e_fail "Ctrl+Q did not end the game"
    # The keys xdotool leaves down once the window is gone would quit the next game.
    xdotool keyup ctrl q 2>/dev/null || true
}
# KEY: pressed before Start, it shows a sign and mutes, and three seconds after the press the
# sign is gone (it stays two).
mutes_with_a_sign() {
    local pressed left
    pressed=$(e2e_millis)
    xdotool key --window "$E2E_WINDOW" "$1"
    until_ok 2 sign_shown || e2e_fail "$1 showed no sign"
    e2e_log "the sign of $1 shown $(($(e2e_millis) - pressed)) ms after it"
    left=$((pressed + 3000 - $(e2e_millis)))
    [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
    sign_gone || e2e_fail "the sign was still there 3 s after $1"
    until_ok 5 grep -q '^mute = true' "$settings" || e2e_fail "$1 did not mute"
}

e2e_start_game
e2e_wait_board
settle
mutes_with_a_sign m
quit

printf 'bind.mute = k\nbind.calm = k\n' >"$settings"
e2e_start_game
e2e_wait_board
grep -q 'settings.ini:2: .*bind.calm.* takes a key of .mute.' "$E2E_WORK/game.err" ||
    e2e_fail "the clashing binding was not reported: $(cat "$E2E_WORK/game.err")"
settle
xdotool key --window "$E2E_WINDOW" m
sleep 0.5
sign_gone || e2e_fail "M still showed a sign with mute bound to K"
grep -q '^mute = true' "$settings" && e2e_fail "M muted with mute bound to K"
mutes_with_a_sign k
grep -q '^bind.mute = k$' "$settings" || e2e_fail "the binding was not written back"
e2e_pass
