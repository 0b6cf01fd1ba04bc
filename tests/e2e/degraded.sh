#!/usr/bin/env bash
# Without sound files, without a usable audio driver and without xdg-open the game plays just
# the same, and says nothing about what it lacks.
source "$(dirname "$0")/lib.sh"
e2e_init
# No cues in the run folder, and a PATH that holds no xdg-open.
e2e_start_game SDL_AUDIODRIVER=forest-no-such-driver PATH="$E2E_WORK/bin"
e2e_wait_board

e2e_shot "$E2E_WORK/before-start.png"
e2e_click HP
e2e_click Start
e2e_expect_play "$E2E_WORK/before-start.png" 5
# Past the first reel stops (3.2 s and later after Start), where the cues would sound, play
# goes on.
sleep 4
e2e_shot "$E2E_WORK/later.png"
e2e_expect_play "$E2E_WORK/later.png" 15
e2e_click HP
e2e_game_running || e2e_fail "the game ended"
e2e_no_zombies

e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_GAME_STATUS after End"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr: $(head -n 5 "$E2E_WORK/game.err")"
[ ! -s "$E2E_WORK/game.out" ] || e2e_fail "the game wrote to stdout: $(head -n 5 "$E2E_WORK/game.out")"
e2e_pass
