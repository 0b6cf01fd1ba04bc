#!/usr/bin/env bash
# An installed tree that has been moved still plays with sound when started from the home
# folder: the game finds its cues from where its own binary lies, not from where it was built
# to be installed. Without its cues it says once where it looked.
#
#   moved_install.sh BUILD_DIR SOUNDS_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR SOUNDS_DIR}")
sounds=${2:?usage: $0 BUILD_DIR SOUNDS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d "${TMPDIR:-/tmp}/forest-moved.XXXXXX")

cmake --install "$build" --prefix "$tree/first" >"$tree/install.log" 2>&1 || {
    tail -n 5 "$tree/install.log"
    echo "FAIL moved_install: cmake --install failed"
    rm -rf "$tree"
    exit 1
}
mv "$tree/first" "$tree/moved place"
set -- "$tree/moved place/games/forest-spring" "$sounds"
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$here/lib.sh"
eval "lib_cleanup() $(declare -f e2e_cleanup | tail -n +2)"
# shellcheck disable=SC2317  # called by the EXIT trap
e2e_cleanup() {
    local status=$?
    rm -rf "$tree"
    (exit "$status")
    lib_cleanup
}
e2e_init

home=$E2E_WORK/home
audio=$E2E_WORK/audio.raw
e2e_with_recording_browser
(cd "$home" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" PATH="$E2E_WORK/bin:$PATH" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$audio" "$E2E_SETSID" "$E2E_GAME") >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
# shellcheck disable=SC2034  # read by lib.sh
E2E_GAME_PID=$!
e2e_wait_board
# Start plays with the moved tree's cues; HP opens the page installed in the moved tree (its
# path percent-encoded).
e2e_plays_with_sound_and_opens "$audio" "file://${tree// /%20}/moved%20place/share/doc/forest-spring/index.html"

e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_GAME_STATUS after End"

# The cues gone from the tree: one line names every folder looked in, and play goes on.
rm "$tree/moved place/share/games/forest-spring/"*.mp3
(cd "$home" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" PATH="$E2E_WORK/bin:$PATH" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$audio" "$E2E_SETSID" "$E2E_GAME") >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
E2E_GAME_PID=$!
e2e_wait_board
said() { grep -q 'not found in' "$E2E_WORK/game.err"; }
until_ok 10 said || e2e_fail "no word of the missing cues: $(cat "$E2E_WORK/game.err")"
# SDL's disk driver says what it is on stderr; the game says one line.
[ "$(grep -vc '^CRITICAL' "$E2E_WORK/game.err")" = 1 ] || e2e_fail "not one line: $(cat "$E2E_WORK/game.err")"
for folder in "$home (the working folder)" "$tree/moved place/games" \
    "$tree/moved place/share/games/forest-spring"; do
    grep -qF "$folder" "$E2E_WORK/game.err" || e2e_fail "'$folder' not named: $(cat "$E2E_WORK/game.err")"
done
grep -q 'the game is silent$' "$E2E_WORK/game.err" || e2e_fail "not said silent: $(cat "$E2E_WORK/game.err")"
e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the silent game within 1 s"
e2e_pass
