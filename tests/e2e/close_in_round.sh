#!/usr/bin/env bash
# End during a super reach and during the jackpot round ends the game at once with status 0.
# Uses the demo build, whose scripted opening makes the first spin a super reach that wins.
# Usage: close_in_round.sh DEMO_BINARY SOUNDS_DIR
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-150}
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
E2E_GAME_ARGS=(--scenario super-group --phases)

phase_begun() { grep -q "^phase $1 " "$E2E_WORK/game.err"; }

# end_in PHASE: clicks End once the demo reports that PHASE has begun.
end_in() {
    e2e_start_game SDL_AUDIODRIVER=dummy
    e2e_wait_board
    until_ok 60 phase_begun "$1" || e2e_fail "no $1 within 60 s: $(tail -n 3 "$E2E_WORK/game.err")"
    e2e_click End
    e2e_wait_exit 1 || e2e_fail "End during $1 did not close the game within 1 s"
    [ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "End during $1: exit status $E2E_GAME_STATUS"
    # The demo's own phase and statistics lines only.
    ! grep -Ev '^(phase [a-z-]+ [0-9]+|frames [0-9]+ .*)$' "$E2E_WORK/game.err" ||
        e2e_fail "End during $1: the game wrote the lines above to stderr"
}

end_in super-reach
end_in jackpot-round
e2e_pass
