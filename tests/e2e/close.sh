#!/usr/bin/env bash
# End before Start, and the window's close box during play, each end the game at once with
# status 0.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds

e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_click End
e2e_wait_exit 1 || e2e_fail "End before Start did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "End before Start: exit status $E2E_GAME_STATUS"

e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_shot "$E2E_WORK/before-start.png"
e2e_click Start
e2e_expect_play "$E2E_WORK/before-start.png" 5
# xfwm4 closes the focused window on Alt+F4 as on its close box: WM_DELETE_WINDOW.
xdotool windowactivate --sync "$E2E_WINDOW" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
e2e_log "pressed Alt+F4"
e2e_wait_exit 1 || e2e_fail "the close box did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "close box: exit status $E2E_GAME_STATUS"
e2e_pass
