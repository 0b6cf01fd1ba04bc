#!/usr/bin/env bash
# Settings kept between runs, in a home folder of the test's own: the player mutes, zooms in
# and turns on legible mode, quits, and the next start looks and sounds as it was left; F12
# saves that window as a PNG in the pictures folder user-dirs.dirs names; a garbage settings
# file is reported and played through, and kept aside once a key changes a setting;
# --no-settings leaves the file alone.
E2E_SCREEN=1600x1500x24
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-170}
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_with_sounds
home=$E2E_WORK/player
config=$home/.config
settings=$config/forest-spring/settings.ini
mkdir -p "$config"
# The folder the desktop names for pictures, as xdg-user-dirs-update writes it.
# shellcheck disable=SC2016  # $HOME stays in the file, as the desktop writes it
printf '# written by xdg-user-dirs-update\nXDG_PICTURES_DIR="$HOME/Bilder"\n' >"$config/user-dirs.dirs"
start() { e2e_start_game HOME="$home" XDG_CONFIG_HOME="$config" "$@"; }
key() {
    xdotool key --window "$E2E_WINDOW" "$1" || e2e_fail "xdotool could not press $1"
    e2e_log "pressed $1"
}
quit() {
    xdotool key --window "$E2E_WINDOW" ctrl+q 2>/dev/null || true
    e2e_wait_exit 5 || e2e_fail "Ctrl+Q did not end the game"
    # xdotool gives up once the window is gone, with the keys still down: the next window
    # would find Ctrl+Q held as it comes into focus.
    xdotool keyup ctrl q 2>/dev/null || true
    [ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "exit status $E2E_GAME_STATUS"
}
has() { grep -qx "$1" "$settings"; }

# First run: no settings file yet; M, Ctrl+Plus and L change three settings.
start SDL_AUDIODRIVER=dummy
e2e_wait_board
[ ! -e "$settings" ] || e2e_fail "a settings file was written before any key"
key m
key ctrl+equal
E2E_ZOOM=2
until_ok 20 e2e_size_is 1418x1376 || e2e_fail "Ctrl+Plus: the client area is $(e2e_client_size)"
until_ok 20 e2e_board_still || e2e_fail "the board did not settle at zoom 2"
e2e_shot "$E2E_WORK/plain.png"
key l
# shellcheck disable=SC2317  # called through until_ok
changed() { e2e_shot "$E2E_WORK/now.png" && ! e2e_same "$E2E_WORK/plain.png" "$E2E_WORK/now.png"; }
until_ok 10 changed || e2e_fail "L changed nothing"
until_ok 20 e2e_board_still || e2e_fail "the board did not settle in legible mode"
e2e_shot "$E2E_WORK/left.png"
until_ok 5 has "legible = true" || e2e_fail "legible was not written: $(cat "$settings")"
has "mute = true" && has "zoom = 2" || e2e_fail "the settings written: $(cat "$settings")"
quit
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "the first run wrote to stderr"

# Second run: as it was left. The same pixels, and silent after Start.
audio=$E2E_WORK/audio.raw
start SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
e2e_wait_board
e2e_log "started again at $(e2e_client_size)"
e2e_size_is 1418x1376 || e2e_fail "the next start is $(e2e_client_size), not at zoom 2"
e2e_shot "$E2E_WORK/again.png"
e2e_same "$E2E_WORK/left.png" "$E2E_WORK/again.png" ||
    e2e_fail "the next start looks different: $(e2e_diff_pixels "$E2E_WORK/left.png" "$E2E_WORK/again.png") pixels"
# F12: the window as shown, at its size, in the pictures folder's Screenshots.
key F12
shots=$home/Bilder/Screenshots
# shellcheck disable=SC2317  # called through until_ok
saved() { compgen -G "$shots/forest-spring-*.png" >/dev/null; }
until_ok 10 saved || e2e_fail "F12 saved nothing in $shots"
picture=$(compgen -G "$shots/forest-spring-*.png" | head -n 1)
[[ $(basename "$picture") =~ ^forest-spring-[0-9]{8}-[0-9]{6}\.png$ ]] || e2e_fail "screenshot named $picture"
size=$("$(e2e_magick identify)" -format %wx%h "$picture")
[ "$size" = 1418x1376 ] || e2e_fail "the screenshot is $size, not the window's 1418x1376"
"$IM_CONVERT" "$picture" "png24:$E2E_WORK/f12.png"
e2e_same "$E2E_WORK/again.png" "$E2E_WORK/f12.png" ||
    e2e_fail "the screenshot differs from the window: $(e2e_diff_pixels "$E2E_WORK/again.png" "$E2E_WORK/f12.png") pixels"
e2e_log "F12 saved $(basename "$picture"), $size"
until_ok 20 e2e_audio_at_least "$audio" 4 || e2e_fail "no audio captured"
e2e_click Start
e2e_expect_play "$E2E_WORK/again.png" 5
sleep 6
[ "$(e2e_audio_peak "$audio" 0)" = 0 ] || e2e_fail "sound at the next start, which should be muted"
key m
at_unmute=$(e2e_audio_bytes "$audio")
until_ok 10 e2e_audio_heard "$audio" "$at_unmute" || e2e_fail "no reel stop heard within 10 s of M"
quit
has "mute = false" || e2e_fail "M again was not written: $(cat "$settings")"

e2e_log "muted again, settings written"

# Third run: a garbage file. One line names the file and the line; the game plays at the
# defaults; the file stays as it is until C, which keeps it as settings.ini.bad.
printf 'zoom = 2\n\x01\xfe garbage\nvolume = loud\n' >"$settings"
cp "$settings" "$E2E_WORK/garbage"
start SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_log "stderr: $(cat "$E2E_WORK/game.err")"
grep -qF "forest-spring: $settings:2: '\\x01\\xfe garbage' is not of the form key = value" "$E2E_WORK/game.err" ||
    e2e_fail "line 2 of the garbage file was not reported"
grep -qF "forest-spring: $settings:3: 'volume' takes a whole number from 0 to 100, not 'loud'" "$E2E_WORK/game.err" ||
    e2e_fail "line 3 of the garbage file was not reported"
[ "$(wc -l <"$E2E_WORK/game.err")" = 2 ] || e2e_fail "more than the two bad lines on stderr"
e2e_size_is 1418x1376 || e2e_fail "the good line (zoom = 2) was not used: $(e2e_client_size)"
cmp -s "$settings" "$E2E_WORK/garbage" || e2e_fail "the garbage file was rewritten before any key"
key c
until_ok 5 test -e "$settings.bad" || e2e_fail "C did not keep the garbage file aside"
cmp -s "$settings.bad" "$E2E_WORK/garbage" || e2e_fail "settings.ini.bad is not the garbage file"
has "calm = true" && has "zoom = 2" && has "volume = 100" || e2e_fail "after C: $(cat "$settings")"
quit

# --no-settings: zoom 1 whatever the file says, and L writes nothing.
cp "$settings" "$E2E_WORK/kept"
E2E_GAME_ARGS=(--no-settings)
E2E_ZOOM=1
start SDL_AUDIODRIVER=dummy
e2e_wait_board
e2e_size_is 709x688 || e2e_fail "--no-settings started at $(e2e_client_size)"
key l
sleep 0.5
quit
cmp -s "$settings" "$E2E_WORK/kept" || e2e_fail "--no-settings changed the file"
[ ! -s "$E2E_WORK/game.err" ] || e2e_fail "--no-settings wrote to stderr"
e2e_pass
