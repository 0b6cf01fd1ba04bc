#!/usr/bin/env bash
# The same run at any speed and on a busy computer: the window given a seed plays, with its
# times counted from the Start click, the simulator's board for that seed, at 8x and at 1x
# beside two busy loops. Then S skips the rest of a jackpot round and the log is still the same.
# Usage: speed.sh GAME SOUNDS_DIR SIMULATOR DRAWS_FILE
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-150}
sim=$(realpath "${3:?usage: $0 GAME SOUNDS_DIR SIMULATOR DRAWS_FILE}")
draws=$(realpath "${4:?usage: $0 GAME SOUNDS_DIR SIMULATOR DRAWS_FILE}")
source "$(dirname "$0")/lib.sh"
e2e_init
busy=()
# shellcheck disable=SC2317  # the trap's
stop_busy() { for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap 'status=$?; stop_busy; (exit "$status"); e2e_cleanup' EXIT

"$sim" --spins 400 --seed 4242 --board-log "$E2E_WORK/sim.board" >/dev/null ||
    e2e_fail "the simulator could not play seed 4242"
"$sim" --spins 11 --draws "$draws" --board-log "$E2E_WORK/tour.board" >/dev/null ||
    e2e_fail "the simulator could not play the tour"

# play SECONDS ARGS...: starts the game, clicks Start, lets it play, clicks End.
play() {
    local seconds=$1
    shift
    E2E_GAME_ARGS=(--no-settings --no-records --board-log "$E2E_WORK/game.board" "$@")
    e2e_start_game SDL_AUDIODRIVER=dummy
    e2e_wait_board
    e2e_shot "$E2E_WORK/initial.png"
    e2e_click Start
    e2e_expect_play "$E2E_WORK/initial.png" 5
    sleep "$seconds"
    e2e_click End
    e2e_wait_exit 10 || e2e_fail "End did not end the game"
    [ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
    [ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the game wrote to stderr: $(cat "$E2E_WORK/game.err")"
}

# E2E_SPEED_SECONDS of play each (15 s at 8x: two minutes of the machine, jackpots among them).
seconds=${E2E_SPEED_SECONDS:-15}
play "$seconds" --seed 4242 --speed 8
e2e_same_board_as_sim "$E2E_WORK/game.board" "$E2E_WORK/sim.board" 10000

# 1x beside two busy loops on a two-core machine.
yes >/dev/null &
busy+=($!)
yes >/dev/null &
busy+=($!)
play "$seconds" --seed 4242 --speed 1
stop_busy
e2e_same_board_as_sim "$E2E_WORK/game.board" "$E2E_WORK/sim.board" 1000

# The tour at 4x, its first jackpot round (machine 17 to 26 s) skipped with S as it begins.
E2E_GAME_ARGS=(--no-settings --no-records --board-log "$E2E_WORK/game.board" --draws "$draws"
    --speed 4)
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_click Start
sleep 4.6
xdotool key --window "$E2E_WINDOW" s
sleep 4
e2e_click End
e2e_wait_exit 10 || e2e_fail "End did not end the game"
e2e_same_board_as_sim "$E2E_WORK/game.board" "$E2E_WORK/tour.board" 1500
# 9 s at 4x reach about 36 s of the machine; with the round skipped (to the next spin at
# 28.1 s), over 44 s.
last=$(tail -n 1 "$E2E_WORK/game.from-start" | cut -d ' ' -f 1)
[ "$last" -gt 40000 ] || e2e_fail "S did not skip the round: the log ends at $last ms"
e2e_pass
