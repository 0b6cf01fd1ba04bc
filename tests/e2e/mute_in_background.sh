#!/usr/bin/env bash
# --mute-in-background: the reel stops sound while the window is in front, are silent while
# another window is, and sound again when the game comes back to the front.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
command -v xmessage >/dev/null || e2e_fail "xmessage is not installed"
E2E_GAME_ARGS=(--mute-in-background --no-settings)
audio=$E2E_WORK/audio.raw
e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
e2e_wait_board
e2e_shot "$E2E_WORK/initial.png"
until_ok 20 e2e_audio_at_least "$audio" 4 || e2e_fail "no audio captured"
at_start=$(e2e_audio_bytes "$audio")
e2e_click Start
e2e_expect_play "$E2E_WORK/initial.png" 5
until_ok 10 e2e_audio_heard "$audio" "$at_start" || e2e_fail "no reel stop heard in front"

# Another window in front.
setsid xmessage -title forest-other-window -geometry 300x100+0+0 "in front" >/dev/null 2>&1 &
other=$!
# shellcheck disable=SC2317  # called through until_ok
other_in_front() {
    local w
    w=$(xdotool search --onlyvisible --name forest-other-window 2>/dev/null | head -n 1) || return 1
    [ -n "$w" ] && xdotool windowactivate --sync "$w" >/dev/null 2>&1
}
until_ok 10 other_in_front || { kill "$other"; e2e_fail "no other window came to the front"; }
e2e_log "another window in front"
sleep 0.3
behind=$(e2e_audio_bytes "$audio")
sleep 6
peak=$(e2e_audio_peak "$audio" "$behind")
kill "$other" 2>/dev/null || true
[ "$peak" = 0 ] || e2e_fail "sound while behind another window: peak $peak"

xdotool windowactivate --sync "$E2E_WINDOW" >/dev/null 2>&1 || true
e2e_log "the game in front again"
again=$(e2e_audio_bytes "$audio")
until_ok 10 e2e_audio_heard "$audio" "$again" || e2e_fail "no sound once in front again"
e2e_game_running || e2e_fail "the game ended"
e2e_pass
