#!/usr/bin/env bash
# An installed tree that has been moved still plays with sound when started from the home
# folder: the game finds its cues from where its own binary lies, not from where it was built
# to be installed.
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
(cd "$home" && exec env HOME="$home" PATH="$E2E_WORK/bin:$PATH" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$audio" "$E2E_SETSID" "$E2E_GAME") >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
# shellcheck disable=SC2034  # read by lib.sh
E2E_GAME_PID=$!
e2e_wait_board
initial=$E2E_WORK/initial.png
e2e_shot "$initial"
until_ok 20 e2e_audio_at_least "$audio" 4 || e2e_fail "no audio captured"
at_click=$(e2e_audio_bytes "$audio")
e2e_click Start
e2e_expect_play "$initial" 5
until_ok 20 e2e_audio_heard "$audio" "$at_click" ||
    e2e_fail "still silent 20 s after Start: the moved tree's cues were not found"
e2e_log "cues heard (peak $(e2e_audio_peak "$audio" "$at_click"))"

# HP opens the page installed in the moved tree (its path percent-encoded).
e2e_click HP
# shellcheck disable=SC2317  # called through until_ok
opened() { [ -s "$E2E_WORK/opened" ]; }
until_ok 10 opened || e2e_fail "HP did not run xdg-open"
want="file://${tree// /%20}/moved%20place/share/doc/forest-spring/index.html"
[ "$(cat "$E2E_WORK/opened")" = "$want" ] ||
    e2e_fail "HP opened $(cat "$E2E_WORK/opened"), not $want"

e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_GAME_STATUS after End"
e2e_pass
