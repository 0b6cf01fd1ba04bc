#!/usr/bin/env bash
# With none of the board's mapped fonts installed the game still starts, draws its captions
# in whatever font fontconfig has, plays, and ends cleanly on End.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
FALLBACK_DIR=/usr/share/fonts/truetype/droid
[ -d "$FALLBACK_DIR" ] || e2e_fail "no fallback font in $FALLBACK_DIR (fonts-droid-fallback)"

# A fontconfig set-up that knows one folder only. It replaces the system's, so the game's own
# rules still load on top but find none of the faces they map to.
conf=$E2E_WORK/fonts.conf
cat >"$conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$FALLBACK_DIR</dir>
  <cachedir>$E2E_WORK/fc-cache</cachedir>
</fontconfig>
EOF
families=$(FONTCONFIG_FILE=$conf fc-list : family | sort -u)
[ "$families" = "Droid Sans Fallback" ] || e2e_fail "the fallback set-up offers: $families"

# Each reel window (x y w h inside its border) and its light yellow ground.
REELS=("181 237 87 91" "311 237 87 91" "441 237 87 91")
glyph_pixels() { echo $((87 * 91 - $(e2e_count_colour "$1" "$2" '#FFFF80'))); }

# The reels as the installed fonts draw them, for comparison.
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_shot "$E2E_WORK/mapped.png"
e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game with the mapped fonts"

e2e_start_game SDL_AUDIODRIVER=dummy FONTCONFIG_FILE="$conf"
e2e_wait_board
e2e_shot "$E2E_WORK/fallback.png"
for reel in "${REELS[@]}"; do
    n=$(glyph_pixels "$E2E_WORK/fallback.png" "$reel")
    [ "$n" -gt 300 ] || e2e_fail "the reel window at $reel holds only $n glyph pixels"
done
e2e_crop "$E2E_WORK/mapped.png" "$E2E_REEL_ROW" "$E2E_WORK/row-mapped.png"
e2e_crop "$E2E_WORK/fallback.png" "$E2E_REEL_ROW" "$E2E_WORK/row-fallback.png"
! e2e_same "$E2E_WORK/row-mapped.png" "$E2E_WORK/row-fallback.png" ||
    e2e_fail "the reels look the same as with the mapped fonts: the fonts were not taken away"

e2e_click Start
e2e_expect_play "$E2E_WORK/fallback.png" 5
sleep 4
e2e_game_running || e2e_fail "the game ended during play"
e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr"
e2e_pass
