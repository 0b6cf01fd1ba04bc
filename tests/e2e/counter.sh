#!/usr/bin/env bash
# The data counter in the window. With it shown, the tour's draws play what the simulator
# plays with them (the machine never knows it is watched), and the counter lights the tour's
# jackpot. The next start shows it again from the records: D grows and shrinks the window at
# zoom 1 and 2, fullscreen fits board and counter together (and D there leaves the window
# the right size after it), ← goes to an earlier day of the records and Home back to today,
# and D is kept in the settings.
# Usage: counter.sh GAME SOUNDS_DIR SIMULATOR DRAWS_FILE
E2E_SCREEN=2200x1500x24
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-170}
sim=$(realpath "${3:?usage: $0 GAME SOUNDS_DIR SIMULATOR DRAWS_FILE}")
draws=$(realpath "${4:?usage: $0 GAME SOUNDS_DIR SIMULATOR DRAWS_FILE}")
source "$(dirname "$0")/lib.sh"
e2e_init
records=$E2E_WORK/home/state/forest-spring/records.sqlite3
settings=$E2E_WORK/home/config/forest-spring/settings.ini

key() {
    xdotool key --window "$E2E_WINDOW" "$1" || e2e_fail "xdotool could not press $1"
    e2e_log "pressed $1"
}
expect_size() { until_ok 20 e2e_size_is "$1" || e2e_fail "$2: the client area is $(e2e_client_size), not $1"; }
# The lamp of the newest jackpot in the history, in window pixels at E2E_ZOOM: lit red
# (kakuhen) or blue (normal), or dark when the day has none.
newest_lamp() { e2e_zoomed "$((709 + 106)) 269 44 16"; }
lamp_lit() {
    local red blue
    red=$(e2e_count_colour "$1" "$(newest_lamp)" '#FF3030')
    blue=$(e2e_count_colour "$1" "$(newest_lamp)" '#48C8FF')
    echo $((red + blue))
}
counter_part() { e2e_crop "$1" "$(e2e_zoomed "709 0 236 688")" "$2"; }

# First run: the tour with the counter shown from the start.
"$sim" --spins 3 --draws "$draws" --board-log "$E2E_WORK/sim.board" >/dev/null ||
    e2e_fail "the simulator could not play the draws"
E2E_GAME_ARGS=(--data-counter --draws "$draws" --board-log "$E2E_WORK/game.board")
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
expect_size 945x688 "--data-counter at zoom 1"
e2e_shot "$E2E_WORK/initial.png"
[ "$(lamp_lit "$E2E_WORK/initial.png")" = 0 ] || e2e_fail "a jackpot on the counter before any"
e2e_click Start
e2e_expect_play "$E2E_WORK/initial.png" 5
# The first spin's jackpot round ends 25.6 s after Start, the second spin starts at 27.1 s.
sleep 29
e2e_shot "$E2E_WORK/after-jackpot.png"
lit=$(lamp_lit "$E2E_WORK/after-jackpot.png")
[ "$lit" -gt 300 ] || e2e_fail "the tour's jackpot is not lit on the counter ($lit pixels)"
e2e_click End
e2e_wait_exit 5 || e2e_fail "End did not end the game"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
e2e_same_counters_as_sim "$E2E_WORK/game.board" "$E2E_WORK/sim.board"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr: $(cat "$E2E_WORK/game.err")"

# An earlier day in the records, as an earlier game would have left it: 3 days ago, no jackpot.
python3 - "$records" "$(date -d '3 days ago' +%F)" <<'PY' || e2e_fail "could not add an earlier day"
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
t = int(time.time() * 1000) - 3 * 86400000
db.execute("INSERT INTO sessions (started, ended, updated, spins, points, day) VALUES (?, ?, ?, 40, -440, ?)",
           (t, t + 600000, t + 600000, sys.argv[2]))
db.commit()
PY

# Second run: the counter as the settings have it (off), then D.
E2E_GAME_ARGS=()
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
expect_size 709x688 "no counter in the settings"
key d
expect_size 945x688 "D at zoom 1"
until_ok 10 e2e_board_still || e2e_fail "the counter did not settle"
e2e_shot "$E2E_WORK/today.png"
lit=$(lamp_lit "$E2E_WORK/today.png")
[ "$lit" -gt 300 ] || e2e_fail "today's jackpot from the records is not on the counter ($lit pixels)"
grep -qx "data_counter = true" "$settings" || e2e_fail "D was not kept: $(cat "$settings")"
counter_part "$E2E_WORK/today.png" "$E2E_WORK/today-counter.png"

key Left
# shellcheck disable=SC2317  # called through until_ok
earlier_shown() {
    e2e_shot "$E2E_WORK/earlier.png" && [ "$(lamp_lit "$E2E_WORK/earlier.png")" = 0 ] &&
        counter_part "$E2E_WORK/earlier.png" "$E2E_WORK/earlier-counter.png" &&
        ! e2e_same "$E2E_WORK/today-counter.png" "$E2E_WORK/earlier-counter.png"
}
until_ok 10 earlier_shown || e2e_fail "← did not show the earlier day"
key Home
# shellcheck disable=SC2317  # called through until_ok
today_again() {
    e2e_shot "$E2E_WORK/home.png" && counter_part "$E2E_WORK/home.png" "$E2E_WORK/home-counter.png" &&
        e2e_same "$E2E_WORK/today-counter.png" "$E2E_WORK/home-counter.png"
}
until_ok 10 today_again || e2e_fail "Home did not bring today back"

key ctrl+equal
E2E_ZOOM=2
expect_size 1890x1376 "Ctrl+Plus with the counter"
until_ok 20 e2e_board_still || e2e_fail "the board did not settle at zoom 2"
e2e_shot "$E2E_WORK/zoom2.png"
lit=$(lamp_lit "$E2E_WORK/zoom2.png")
[ "$lit" -gt 1200 ] || e2e_fail "at zoom 2 the jackpot's lamp is not where it belongs ($lit pixels)"

key F11
expect_size 2200x1500 "F11"
until_ok 20 e2e_board_still || e2e_fail "the fullscreen board did not settle"
e2e_shot "$E2E_WORK/fullscreen.png"
# Scale min(2200/945, 1500/688): the board and the counter 2060 wide, centred; black beside.
left=$(e2e_count_colour "$E2E_WORK/fullscreen.png" "0 0 60 1500" '#000000')
[ "$left" = 90000 ] || e2e_fail "fullscreen: only $left of 90000 pixels black left of the board"
face=$(e2e_count_colour "$E2E_WORK/fullscreen.png" "1620 0 510 1500" '#0C0C0C')
[ "$face" -gt 200000 ] || e2e_fail "fullscreen: the counter is not fitted beside the board ($face face pixels)"
# D in fullscreen: the board alone is fitted, and the window comes back without the counter.
key d
# shellcheck disable=SC2317  # called through until_ok
counter_gone() {
    e2e_shot "$E2E_WORK/fullscreen-off.png" &&
        [ "$(e2e_count_colour "$E2E_WORK/fullscreen-off.png" "1620 0 510 1500" '#0C0C0C')" -lt 1000 ]
}
until_ok 10 counter_gone || e2e_fail "D in fullscreen left the counter on the screen"
key Escape
expect_size 1418x1376 "Esc after D in fullscreen"
grep -qx "data_counter = false" "$settings" || e2e_fail "D off was not kept: $(cat "$settings")"
# The window may be gone before xdotool has let go of the keys.
xdotool key --window "$E2E_WINDOW" ctrl+q 2>/dev/null || true
e2e_wait_exit 5 || e2e_fail "Ctrl+Q did not end the game"
xdotool keyup ctrl q 2>/dev/null || true
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr: $(cat "$E2E_WORK/game.err")"
e2e_pass
