#!/usr/bin/env bash
# With another window in front, one click on Start starts the game: the click that brings
# the window forward is not thrown away.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
initial=$E2E_WORK/initial.png
e2e_shot "$initial"

# Another program's window, in front and with the focus, away from the buttons.
# It goes with the X server at the end.
xmessage -geometry +0+0 "another window" >/dev/null 2>&1 &
other_window() { xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1 | grep -q .; }
until_ok 10 other_window || e2e_fail "the other window did not appear"
front=$(xdotool search --onlyvisible --class Xmessage | head -n 1)
xdotool windowactivate --sync "$front" || e2e_fail "the other window could not be brought forward"
[ "$(xdotool getactivewindow)" != "$E2E_WINDOW" ] || e2e_fail "the game still has the focus"

e2e_click Start
e2e_expect_play "$initial" 5
e2e_click End
e2e_wait_exit 2 || e2e_fail "End did not close the game"
e2e_pass
