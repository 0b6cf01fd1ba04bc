#!/usr/bin/env bash
# End ends the game at once, status 0 and silent, while the reels spin and after a minute of
# play (by then often in a reach or a round, whatever the draw gave).
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-130}
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds

# end_after SECONDS: starts a game, plays, and clicks End once SECONDS have passed.
end_after() {
    e2e_start_game SDL_AUDIODRIVER=dummy
    e2e_wait_board
    e2e_shot "$E2E_WORK/before-start.png"
    e2e_click Start
    e2e_expect_play "$E2E_WORK/before-start.png" 5
    sleep "$1"
    e2e_game_running || e2e_fail "the game ended by itself within $1 s of play"
    e2e_click End
    e2e_wait_exit 1 || e2e_fail "End after $1 s of play did not close the game within 1 s"
    [ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "End after $1 s of play: exit status $E2E_GAME_STATUS"
    [ ! -s "$E2E_WORK/game.err" ] || e2e_fail "End after $1 s of play: the game wrote to stderr"
}

end_after 0
end_after 60
e2e_pass
