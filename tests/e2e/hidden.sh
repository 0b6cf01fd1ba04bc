#!/usr/bin/env bash
# Minimised, the game plays on and paints nothing; back on the screen, the whole board is
# there at once. The demo spins from its first moment and reports, four times a second of
# play, how many frames it has painted so far.
source "$(dirname "$0")/lib.sh"
e2e_init
E2E_GAME_ARGS=(--scenario spinning --frames)
e2e_start_game SDL_AUDIODRIVER=dummy
until_ok 20 e2e_find_window || e2e_fail "no window titled 森の湧水SP appeared within 20 s"
until_ok 15 e2e_board_painted || e2e_fail "the board was not painted within 15 s"

# The last count reported, and the number of reports so far.
frames_now() { awk '/^frames-so-far / { n = $2 } END { print n + 0 }' "$E2E_WORK/game.err"; }
reports() { grep -c '^frames-so-far ' "$E2E_WORK/game.err" || true; }
reported_since() { [ "$(reports)" -gt "$1" ]; }

xdotool windowminimize --sync "$E2E_WINDOW" || e2e_fail "xdotool could not minimise the window"
# A frame already on its way may still land: count from the first report after that.
sleep 0.5
seen=$(reports)
until_ok 5 reported_since "$seen" || e2e_fail "the demo stopped reporting while minimised"
hidden_from=$(frames_now)
sleep 4
hidden_to=$(frames_now)
e2e_log "minimised: frames $hidden_from, then $hidden_to four seconds later"
[ "$hidden_to" = "$hidden_from" ] ||
    e2e_fail "$((hidden_to - hidden_from)) frames painted while the window was minimised"

xdotool windowactivate --sync "$E2E_WINDOW" >/dev/null 2>&1 ||
    xdotool windowmap --sync "$E2E_WINDOW" || e2e_fail "xdotool could not restore the window"
until_ok 10 e2e_board_painted || e2e_fail "the board was not repainted after the window came back"
e2e_shot "$E2E_WORK/back.png"
e2e_expect_play "$E2E_WORK/back.png" 5
back=$(frames_now)
e2e_log "restored: frames $back"
[ "$back" -gt "$hidden_to" ] || e2e_fail "no frame painted after the window came back"

xdotool key --window "$E2E_WINDOW" ctrl+q 2>/dev/null || true
e2e_wait_exit 2 || e2e_fail "Ctrl+Q did not close the game within 2 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
e2e_pass
