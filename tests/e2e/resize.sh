#!/usr/bin/env bash
# A window dragged far wider and taller than the board shows the face colour beyond it, the
# board itself untouched and still, and the board as it was once the window is back to size.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
BOARD="0 0 709 688"
FACE='#F0F0F0'
e2e_shot "$E2E_WORK/initial.png"


# resize_to W H: resizes the client area and waits for the repaint to settle.
resize_to() {
    xdotool windowsize "$E2E_WINDOW" "$1" "$2" || e2e_fail "xdotool could not resize to $1x$2"
    until_ok 10 e2e_size_is "$1x$2" || e2e_fail "the window is $(e2e_client_size), not $1x$2"
    until_ok 10 e2e_board_still || e2e_fail "the board did not settle at $1x$2"
    e2e_log "resized to $1x$2"
}

# Wider than the widest part of the first background (989 x 850), kept on the 1024 x 768
# screen with its frame so the screenshot holds all of it.
xdotool windowmove "$E2E_WINDOW" 0 0 || e2e_fail "xdotool could not move the window"
resize_to 1010 700
e2e_shot "$E2E_WORK/wide.png"
[ "$("$IM_CONVERT" "$E2E_WORK/wide.png" -format %wx%h info:)" = 1010x700 ] ||
    e2e_fail "the wide window is not all on the screen: $(xwininfo -id "$E2E_WINDOW" | grep Absolute)"
e2e_crop "$E2E_WORK/initial.png" "$BOARD" "$E2E_WORK/board-initial.png"
e2e_crop "$E2E_WORK/wide.png" "$BOARD" "$E2E_WORK/board-wide.png"
e2e_same "$E2E_WORK/board-initial.png" "$E2E_WORK/board-wide.png" ||
    e2e_fail "the board changed in the wide window:" \
        "$(e2e_diff_pixels "$E2E_WORK/board-initial.png" "$E2E_WORK/board-wide.png") pixels differ"
# Right of the board the first background goes on, under the face-coloured cover label
# (776 146 483 273); the first fish peeks out left of the cover (774 250, two columns), so
# that strip is blanked in both pictures. Right of the background, the face colour.
blank_fish='rectangle 65,250 66,308'
"$IM_CONVERT" "$E2E_WORK/wide.png" -crop 280x700+709+0 +repage -fill black -draw "$blank_fish" \
    "png24:$E2E_WORK/beyond-wide.png"
"$IM_CONVERT" "$(dirname "$0")/../../assets/pictures/background0.bmp" -crop 280x700+709+0 +repage \
    -fill "$FACE" -draw 'rectangle 67,146 279,418' -fill black -draw "$blank_fish" \
    "png24:$E2E_WORK/beyond-expected.png"
e2e_same "$E2E_WORK/beyond-wide.png" "$E2E_WORK/beyond-expected.png" ||
    e2e_fail "right of the board the window does not show the background and the cover:" \
        "$(e2e_diff_pixels "$E2E_WORK/beyond-wide.png" "$E2E_WORK/beyond-expected.png") pixels differ"
n=$(e2e_count_colour "$E2E_WORK/wide.png" "989 0 21 700" "$FACE")
[ "$n" = $((21 * 700)) ] || e2e_fail "only $n of $((21 * 700)) pixels right of the picture are $FACE"
sleep 1
e2e_shot "$E2E_WORK/wide-later.png"
e2e_same "$E2E_WORK/wide.png" "$E2E_WORK/wide-later.png" || e2e_fail "the wide window changed by itself"

resize_to 709 688
e2e_shot "$E2E_WORK/back.png"
e2e_same "$E2E_WORK/initial.png" "$E2E_WORK/back.png" ||
    e2e_fail "the board differs after resizing back:" \
        "$(e2e_diff_pixels "$E2E_WORK/initial.png" "$E2E_WORK/back.png") pixels"

# Play goes on in the restored window.
e2e_click Start
e2e_expect_play "$E2E_WORK/back.png" 5
e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr"
e2e_pass
