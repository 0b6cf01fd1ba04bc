#!/usr/bin/env bash
# A run to watch again: the window given the tour's draws plays what the simulator plays with
# them. Its board log is the simulator's, line for line and to the millisecond from the Start
# click, up to End in the second spin. Draws that run out are told once, and play goes on.
# Usage: replay.sh GAME SOUNDS_DIR SIMULATOR DRAWS_FILE
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-120}
sim=$(realpath "${3:?usage: $0 GAME SOUNDS_DIR SIMULATOR DRAWS_FILE}")
draws=$(realpath "${4:?usage: $0 GAME SOUNDS_DIR SIMULATOR DRAWS_FILE}")
source "$(dirname "$0")/lib.sh"
e2e_init


"$sim" --spins 3 --draws "$draws" --board-log "$E2E_WORK/sim.board" >/dev/null ||
    e2e_fail "the simulator could not play the draws"
E2E_GAME_ARGS=(--no-settings --draws "$draws" --board-log "$E2E_WORK/game.board")
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_shot "$E2E_WORK/initial.png"
e2e_click Start
e2e_expect_play "$E2E_WORK/initial.png" 5
# The first spin's jackpot round ends 25.6 s after Start, the second spin starts at 27.1 s.
sleep 29
e2e_click End
e2e_wait_exit 5 || e2e_fail "End did not end the game"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
e2e_same_counters_as_sim "$E2E_WORK/game.board" "$E2E_WORK/sim.board"
# The whole board through the first jackpot's round and into the second spin, times counted
# from the Start click included.
e2e_same_board_as_sim "$E2E_WORK/game.board" "$E2E_WORK/sim.board" 1700
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr: $(cat "$E2E_WORK/game.err")"

# Two draws, then the seeded generator: said once, and the reels go on.
head -n 2 "$draws" >"$E2E_WORK/short.draws"
E2E_GAME_ARGS=(--no-settings --draws "$E2E_WORK/short.draws")
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_shot "$E2E_WORK/initial2.png"
e2e_click Start
# shellcheck disable=SC2317  # called through until_ok
told() { grep -q "ran out" "$E2E_WORK/game.err"; }
until_ok 10 told || e2e_fail "nothing said when the draws ran out"
e2e_shot "$E2E_WORK/after.png"
e2e_expect_play "$E2E_WORK/after.png" 10
want="forest-spring: the draws in $E2E_WORK/short.draws ran out after 2 draws; the game goes on with seeded draws"
[ "$(cat "$E2E_WORK/game.err")" = "$want" ] || e2e_fail "stderr: $(cat "$E2E_WORK/game.err")"
e2e_click End
e2e_wait_exit 5 || e2e_fail "End did not end the game"
e2e_pass
