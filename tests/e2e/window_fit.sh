#!/usr/bin/env bash
# On a 1920 x 1080 screen a kept zoom of 2 with the data counter shown would not fit: the
# window opens at the largest zoom that does, frame included; Ctrl+Plus keeps it inside; the
# setting keeps the zoom the player asked for, so a larger screen gets it back.
E2E_SCREEN=1920x1080x24
source "$(dirname "$0")/lib.sh"
e2e_init
settings=$E2E_WORK/home/config/forest-spring/settings.ini
mkdir -p "$(dirname "$settings")"
printf 'zoom = 2\ndata_counter = true\n' >"$settings"
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
key() { xdotool key --window "$E2E_WINDOW" "$1" || e2e_fail "xdotool could not press $1"; }

# The window with its frame within the screen.
inside() {
    local x y w h left right top bottom
    read -r x y w h <<<"$(xwininfo -id "$E2E_WINDOW" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')"
    read -r left right top bottom <<<"$(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS |
        sed -n 's/.* = //p' | tr -d ,)"
    [ -n "$bottom" ] && [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
        [ $((x + w + right)) -le 1920 ] && [ $((y + h + bottom)) -le 1080 ]
}
where() { echo "$(xwininfo -id "$E2E_WINDOW" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')" \
    "frame $(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS)"; }

until_ok 10 e2e_size_is 945x688 || e2e_fail "zoom 2 kept: the window is $(e2e_client_size), not 945x688"
until_ok 10 inside || e2e_fail "the window is not inside the screen: $(where)"
e2e_log "opened at zoom 1 with the counter: $(where)"

key ctrl+equal
sleep 1
e2e_size_is 945x688 || e2e_fail "Ctrl+Plus made the window $(e2e_client_size)"
inside || e2e_fail "after Ctrl+Plus the window is not inside the screen: $(where)"

# Without the counter zoom 2 still does not fit 1080 rows; the file keeps what was asked.
key d
until_ok 10 e2e_size_is 709x688 || e2e_fail "D: the window is $(e2e_client_size), not 709x688"
until_ok 10 inside || e2e_fail "without the counter the window is not inside the screen: $(where)"
until_ok 10 grep -qx 'data_counter = false' "$settings" || e2e_fail "D was not kept: $(cat "$settings")"
grep -qx 'zoom = 2' "$settings" || e2e_fail "the zoom asked for was not kept: $(cat "$settings")"

e2e_click End
e2e_wait_exit 2 || e2e_fail "End did not close the game"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr"
e2e_pass
