#!/usr/bin/env bash
# HP hands the home page's address to xdg-open on every click, before and after Start, and play
# goes on undisturbed.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
e2e_with_recording_browser
opened=$E2E_WORK/opened
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_wait_board

# shellcheck disable=SC2317  # called through until_ok
opened_lines() { [ -f "$opened" ] && [ "$(wc -l <"$opened")" -ge "$1" ]; }

e2e_click HP
until_ok 10 opened_lines 1 || e2e_fail "HP before Start did not run xdg-open"

e2e_shot "$E2E_WORK/before-start.png"
e2e_click Start
e2e_expect_play "$E2E_WORK/before-start.png" 5
e2e_click HP
until_ok 10 opened_lines 2 || e2e_fail "HP during play did not run xdg-open"

# Play goes on after the click.
e2e_shot "$E2E_WORK/after-hp.png"
e2e_expect_play "$E2E_WORK/after-hp.png" 15
e2e_game_running || e2e_fail "the game ended after HP"

# One request per click, each a single address: the home page shipped with the game (here
# the one in the build tree), or a web address set at build time.
lines=$(wc -l <"$opened")
[ "$lines" = 2 ] || e2e_fail "two HP clicks ran xdg-open $lines times: $(cat "$opened")"
while read -r address; do
    if [[ $address =~ ^file://(/[^[:space:]]+/index\.html)$ ]]; then
        page=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))' \
            "${BASH_REMATCH[1]}")
        [ -f "$page" ] || e2e_fail "HP opened $address, but there is no page at $page"
    else
        [[ $address =~ ^https?://[^[:space:]]+$ ]] ||
            e2e_fail "xdg-open was given '$address', not the home page nor one web address"
    fi
done <"$opened"
[ "$(sort -u "$opened" | wc -l)" = 1 ] || e2e_fail "the two clicks opened different addresses"
e2e_log "opened $(head -n 1 "$opened")"
e2e_no_zombies

e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_GAME_STATUS after End"
e2e_pass
