#!/usr/bin/env bash
# The board at zoom 2: the window's size, a board that halved looks like the one at 1×, the
# zoom keys, F11 and Esc, a click that reaches Start, the readable legacy title, Ctrl+Q.
E2E_SCREEN=1600x1500x24
# Screenshots four times the usual size take their time on a busy machine.
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-150}
source "$(dirname "$0")/lib.sh"
e2e_init
E2E_GAME_ARGS=(--zoom 2)
E2E_ZOOM=2
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board

expect_size() {
    until_ok 20 e2e_size_is "$1" || e2e_fail "$2: the client area is $(e2e_client_size), not $1"
    until_ok 20 e2e_board_still || e2e_fail "$2: the board did not settle"
    e2e_log "$2: $1"
}
key() { xdotool key --window "$E2E_WINDOW" "$1" || e2e_fail "xdotool could not press $1"; }

expect_size 1418x1376 "zoom 2"

# Old window managers read WM_NAME: compound text that reads as the title, not raw UTF-8.
wm_name=$(LC_ALL=C.UTF-8 xprop -id "$E2E_WINDOW" WM_NAME)
[ "$wm_name" = 'WM_NAME(COMPOUND_TEXT) = "森の湧水SP"' ] || e2e_fail "legacy title: $wm_name"

e2e_shot "$E2E_WORK/zoom2.png"
key ctrl+minus
E2E_ZOOM=1
expect_size 709x688 "Ctrl+Minus"
e2e_shot "$E2E_WORK/zoom1.png"
# The zoom-2 board shrunk by half against the 1× board. Smoothly scaled both ways the
# photographs soften a little, and text set at twice the size differs at its edges: about
# 0.06. The same board one pixel to the side is 0.11.
"$IM_CONVERT" "$E2E_WORK/zoom2.png" -filter box -resize 50% "png24:$E2E_WORK/zoom2-half.png"
rmse=$("$IM_COMPARE" -metric RMSE "$E2E_WORK/zoom2-half.png" "$E2E_WORK/zoom1.png" null: 2>&1 |
    sed -n 's/.*(\([0-9.e-]*\)).*/\1/p') || true
e2e_log "zoom 2 halved against zoom 1: RMSE $rmse"
awk -v r="$rmse" 'BEGIN { exit !(r != "" && r < 0.075) }' ||
    e2e_fail "the zoom-2 board halved differs from the 1× board: RMSE $rmse"

key ctrl+equal
E2E_ZOOM=2
expect_size 1418x1376 "Ctrl+Plus"

key F11
expect_size 1600x1500 "F11"
e2e_shot "$E2E_WORK/full.png"
# 1500 / 688 of the board, centred: black bars left and right, the board in between.
for bar in "0 0 20 1500" "1580 0 20 1500"; do
    n=$(e2e_count_colour "$E2E_WORK/full.png" "$bar" '#000000')
    [ "$n" = 30000 ] || e2e_fail "fullscreen: only $n of 30000 pixels black at $bar"
done
read -r x y w h <<<"$E2E_LEFT_REEL"
inner=$(awk -v x="$x" -v y="$y" 'BEGIN { s = 1500 / 688; ox = int((1600 - int(709 * s)) / 2)
    printf "%d %d 100 100", ox + int(x * s) + 4, int(y * s) + 4 }')
n=$(e2e_count_colour "$E2E_WORK/full.png" "$inner" '#FFFF80')
[ "$n" -gt 1000 ] || e2e_fail "fullscreen: the left reel window is not where the fitted board puts it"
key Escape
expect_size 1418x1376 "Esc"
e2e_shot "$E2E_WORK/windowed.png"
e2e_same "$E2E_WORK/zoom2.png" "$E2E_WORK/windowed.png" ||
    e2e_fail "the zoom-2 board differs after fullscreen:" \
        "$(e2e_diff_pixels "$E2E_WORK/zoom2.png" "$E2E_WORK/windowed.png") pixels"

# A click in zoomed window pixels reaches the button under it.
e2e_shot "$E2E_WORK/zoom2-again.png"
e2e_click Start
e2e_expect_play "$E2E_WORK/zoom2-again.png" 5

# xdotool may find the window gone before it lets go of the keys.
xdotool key --window "$E2E_WINDOW" ctrl+q 2>/dev/null || true
e2e_wait_exit 1 || e2e_fail "Ctrl+Q did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr"
e2e_pass
