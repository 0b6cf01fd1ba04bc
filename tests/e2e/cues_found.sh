#!/usr/bin/env bash
# Started from an empty folder, the game built here finds its cues all the same (beside the
# program, installed, or in the sources it was built from) and sounds, with nothing to say.
source "$(dirname "$0")/lib.sh"
e2e_init
audio=$E2E_WORK/audio.raw
e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
e2e_wait_board
[ -z "$(ls -A "$E2E_WORK/run")" ] || e2e_fail "the run folder is not empty: $(ls "$E2E_WORK/run")"
e2e_plays_with_sound "$audio"
e2e_click End
e2e_wait_exit 2 || e2e_fail "End did not close the game"
# SDL's disk driver says what it is on stderr; the game itself says nothing.
! grep -v -e '^CRITICAL' "$E2E_WORK/game.err" | grep -q . ||
    e2e_fail "the game wrote to stderr: $(cat "$E2E_WORK/game.err")"
e2e_pass
