# shellcheck disable=SC2034  # E2E_GAME_STATUS and others are read by the scripts
# Shared by the end-to-end scripts: a private X server with a window manager, the real game
# started from a folder of its own, clicks on its buttons, and looks at its pixels and sound.
#
# A script sources this file with the game binary and the folder of shipped cues as $1 and $2,
# calls e2e_init, and ends with e2e_pass. Everything it started is stopped on exit. Set
# E2E_KEEP=1 to keep the work folder (screenshots, captured audio, logs) after a pass too.

set -euo pipefail

E2E_GAME=$(realpath "${1:?usage: $0 GAME_BINARY SOUNDS_DIR}")
E2E_SOUNDS=$(realpath "${2:?usage: $0 GAME_BINARY SOUNDS_DIR}")
E2E_NAME=$(basename "$0" .sh)
E2E_WORK=""
E2E_XVFB=""
E2E_WM=""
E2E_GAME_PID=""
E2E_GAME_STATUS=""
E2E_WINDOW=""
E2E_WATCHDOG=""
E2E_GAME_ARGS=()          # the game's command-line arguments
E2E_SCREEN=${E2E_SCREEN:-1024x768x24}
E2E_ZOOM=1                # the board's zoom in the window: client-area rectangles scale by it

# Client-area rectangles (x y w h) of what the scripts look at.
E2E_LEFT_REEL="180 236 89 93"
E2E_REEL_ROW="180 236 349 93" # the three reel windows and the background between them
declare -A E2E_BUTTON=([HP]="652 128 45 25" [Start]="652 164 45 25" [End]="652 196 45 25")

# ImageMagick's own tools: an earlier `convert` on PATH may be something else.
e2e_magick() {
    local tool=$1 c
    for c in "$tool-im6.q16" "$tool-im6" "$tool"; do
        if command -v "$c" >/dev/null && "$c" -version 2>/dev/null | grep -q ImageMagick; then
            command -v "$c"
            return
        fi
    done
    echo "ImageMagick's $tool is not installed" >&2
    return 1
}

e2e_log() { printf '[%s %s] %s\n' "$E2E_NAME" "$(date +%T.%3N)" "$*"; }

e2e_fail() {
    printf 'FAIL %s: %s\n' "$E2E_NAME" "$*" >&2
    if [ -n "$E2E_WORK" ]; then
        printf 'FAIL %s: screenshots, audio and logs kept in %s\n' "$E2E_NAME" "$E2E_WORK" >&2
        E2E_KEEP=1
        if [ -s "$E2E_WORK/game.err" ]; then
            echo "--- game stderr:" >&2
            tail -n 20 "$E2E_WORK/game.err" >&2
        fi
    fi
    exit 1
}

e2e_pass() {
    e2e_log "PASS"
    exit 0
}

# Whether a process group still has a member that has not finished.
e2e_group_alive() { ps -eo pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { f = 1 } END { exit !f }'; }

# Stops a process group we started, politely first.
e2e_stop_group() {
    local pgid=$1 _
    [ -n "$pgid" ] || return 0
    kill -TERM -- "-$pgid" 2>/dev/null || return 0
    for _ in $(seq 30); do
        e2e_group_alive "$pgid" || return 0
        sleep 0.1
    done
    kill -KILL -- "-$pgid" 2>/dev/null || true
}

e2e_cleanup() {
    local status=$?
    set +e
    e2e_stop_group "$E2E_WATCHDOG"
    e2e_stop_group "$E2E_GAME_PID"
    e2e_stop_group "$E2E_WM"
    e2e_stop_group "$E2E_XVFB"
    if [ -n "$E2E_WORK" ] && [ "${E2E_KEEP:-0}" != 1 ]; then rm -rf "$E2E_WORK"; fi
    exit "$status"
}

e2e_init() {
    [ -x "$E2E_GAME" ] || e2e_fail "no game binary at $E2E_GAME"
    for tool in Xvfb xfwm4 dbus-run-session xdotool xprop sox setsid; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
    done
    E2E_SETSID=$(command -v setsid)
    IM_IMPORT=$(e2e_magick import) || e2e_fail "ImageMagick is not installed"
    IM_CONVERT=$(e2e_magick convert) || e2e_fail "ImageMagick is not installed"
    IM_COMPARE=$(e2e_magick compare) || e2e_fail "ImageMagick is not installed"
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/forest-e2e-$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
    E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-75}
    trap 'e2e_fail "stopped by a signal (the time limit is $E2E_TIME_LIMIT s)"' INT TERM
    # Ends the script, with cleanup, well before ctest would kill it outright.
    # shellcheck disable=SC2016  # expanded by the watchdog's own shell
    "$E2E_SETSID" bash -c 'sleep "$1" && kill -TERM "$2"' watchdog "$E2E_TIME_LIMIT" $$ \
        >/dev/null 2>&1 &
    E2E_WATCHDOG=$!
    mkdir -p "$E2E_WORK/run" "$E2E_WORK/home" "$E2E_WORK/bin"
    e2e_start_display
}

# until TIMEOUT_SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after the
# timeout. Timeouts are generous: a loaded 2-core machine is slow, not wrong.
until_ok() {
    local timeout=$1 deadline
    shift
    deadline=$(($(date +%s%N) + timeout * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

e2e_millis() { echo $(($(date +%s%N) / 1000000)); }

# A private X server on a display number it picks itself, and xfwm4 on it. Each runs in a
# session of its own so cleanup reaches everything they spawn (dbus, xfconfd).
e2e_start_display() {
    local fd_file=$E2E_WORK/display
    : >"$fd_file"
    # E2E_DISPLAY=N asks for display :N (a range of one's own on a shared machine).
    # shellcheck disable=SC2086  # the display number is one word or none
    setsid Xvfb ${E2E_DISPLAY:+":$E2E_DISPLAY"} -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp \
        -noreset 3>"$fd_file" >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    until_ok 20 test -s "$fd_file" || e2e_fail "Xvfb did not start: $(tail -n 3 "$E2E_WORK/xvfb.log")"
    DISPLAY=":$(head -n 1 "$fd_file")"
    export DISPLAY
    # The window manager's helpers keep their settings in the work folder, not in $HOME.
    XDG_CONFIG_HOME=$E2E_WORK/home/config XDG_CACHE_HOME=$E2E_WORK/home/cache \
        XDG_DATA_HOME=$E2E_WORK/home/data NO_AT_BRIDGE=1 \
        setsid dbus-run-session -- xfwm4 --compositor=off >"$E2E_WORK/wm.log" 2>&1 &
    E2E_WM=$!
    until_ok 30 e2e_wm_ready || e2e_fail "xfwm4 did not manage the display: $(tail -n 3 "$E2E_WORK/wm.log")"
    e2e_log "display $DISPLAY with xfwm4"
}

e2e_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Copies the shipped cues into the folder the game runs in.
e2e_with_sounds() { cp "$E2E_SOUNDS"/*.mp3 "$E2E_WORK/run/"; }

# A stand-in xdg-open first on the game's PATH: it appends its arguments to $E2E_WORK/opened.
e2e_with_recording_browser() {
    cat >"$E2E_WORK/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$E2E_WORK/opened"
EOF
    chmod +x "$E2E_WORK/bin/xdg-open"
}

# e2e_start_game [NAME=VALUE...]: starts the game in $E2E_WORK/run with extra environment
# (a PATH given here replaces the game's PATH). Its home, settings, records, caches and pictures
# folder are in the work folder, never the user's, unless HOME or an XDG_* is given here.
# Its own session makes it the leader of a group that cleanup can stop whole.
e2e_start_game() {
    (cd "$E2E_WORK/run" &&
        exec env PATH="$E2E_WORK/bin:$PATH" HOME="$E2E_WORK/home" \
            XDG_CONFIG_HOME="$E2E_WORK/home/config" XDG_STATE_HOME="$E2E_WORK/home/state" \
            XDG_CACHE_HOME="$E2E_WORK/home/cache" XDG_DATA_HOME="$E2E_WORK/home/data" "$@" \
            "$E2E_SETSID" "$E2E_GAME" "${E2E_GAME_ARGS[@]}") \
        >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
    E2E_GAME_PID=$!
}

e2e_game_running() {
    local state
    state=$(ps -o stat= -p "$E2E_GAME_PID" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# Waits for the window, for the board to be painted, and for it to stand still (two equal
# screenshots): only Start sets anything going.
e2e_wait_board() {
    until_ok 20 e2e_find_window || e2e_fail "no window titled 森の湧水SP appeared within 20 s"
    xdotool windowactivate --sync "$E2E_WINDOW" >/dev/null 2>&1 || true
    until_ok 15 e2e_board_painted ||
        e2e_fail "the board was not painted within 15 s (the left reel window is not light yellow)"
    until_ok 10 e2e_board_still || e2e_fail "the board did not stand still before Start"
}

# The game's visible window whose title is the game's name, read from _NET_WM_NAME.
e2e_find_window() {
    e2e_game_running || e2e_fail "the game exited before showing its window"
    local w
    for w in $(xdotool search --onlyvisible --pid "$E2E_GAME_PID" 2>/dev/null); do
        if [ "$(e2e_window_title "$w")" = 森の湧水SP ]; then
            E2E_WINDOW=$w
            return 0
        fi
    done
    return 1
}

e2e_window_title() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

e2e_board_painted() {
    e2e_shot "$E2E_WORK/painted.png" &&
        [ "$(e2e_count_colour "$E2E_WORK/painted.png" "$(e2e_zoomed "$E2E_LEFT_REEL")" '#FFFF80')" -gt 1000 ]
}

e2e_board_still() {
    e2e_shot "$E2E_WORK/still-a.png" && sleep 0.3 && e2e_shot "$E2E_WORK/still-b.png" &&
        e2e_same "$E2E_WORK/still-a.png" "$E2E_WORK/still-b.png"
}

# e2e_shot FILE: the window's client area as a PNG.
e2e_shot() { "$IM_IMPORT" -silent -window "$E2E_WINDOW" "png24:$1" 2>>"$E2E_WORK/import.log"; }

# e2e_crop FILE "x y w h" OUT
e2e_crop() {
    local x y w h
    read -r x y w h <<<"$2"
    "$IM_CONVERT" "$1" -crop "${w}x${h}+${x}+${y}" +repage "png24:$3"
}

# Number of pixels that differ between two pictures (or two same-sized crops of them).
e2e_diff_pixels() {
    local n
    n=$("$IM_COMPARE" -metric AE "$1" "$2" null: 2>&1) || true
    echo "${n%% *}"
}

e2e_same() { [ "$(e2e_diff_pixels "$1" "$2")" = 0 ]; }

# e2e_count_colour FILE "x y w h" '#RRGGBB': pixels of exactly that colour in the region.
e2e_count_colour() {
    local x y w h
    read -r x y w h <<<"$2"
    "$IM_CONVERT" "$1" -crop "${w}x${h}+${x}+${y}" +repage -format %c histogram:info:- |
        awk -v want="$3" 'toupper($0) ~ toupper(want) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# e2e_zoomed "x y w h": a board rectangle in window pixels at the zoom E2E_ZOOM.
e2e_zoomed() {
    local v out=()
    for v in $1; do out+=($((v * E2E_ZOOM))); done
    echo "${out[*]}"
}

# The window's client area as WIDTHxHEIGHT, and whether it is that.
e2e_client_size() { xwininfo -id "$E2E_WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
e2e_size_is() { [ "$(e2e_client_size)" = "$1" ]; }

# e2e_same_counters_as_sim GAME_BOARD_LOG SIM_BOARD_LOG: the panel's counters (Date1 captions)
# changed in the game's board log exactly as in the simulator's, in order and without the
# times, up to the game's last change; at least 10 changes (the tour's second spin).
e2e_same_counters_as_sim() {
    # shellcheck disable=SC2016  # an awk program
    local counters='$2 ~ /^Date1\(/ && $3 == "Caption" { $1 = ""; print substr($0, 2) }' n
    awk "$counters" "$1" >"$E2E_WORK/game.counters"
    awk "$counters" "$2" >"$E2E_WORK/sim.counters"
    n=$(wc -l <"$E2E_WORK/game.counters")
    e2e_log "the window's panel changed $n times before End; last: $(tail -n 1 "$E2E_WORK/game.counters")"
    [ "$n" -ge 10 ] || e2e_fail "only $n counter changes: the window did not reach the second spin"
    head -n "$n" "$E2E_WORK/sim.counters" | cmp -s - "$E2E_WORK/game.counters" ||
        e2e_fail "the window's counters differ from the simulator's: $(head -n "$n" "$E2E_WORK/sim.counters" |
            diff - "$E2E_WORK/game.counters" | head -n 6)"
}

# e2e_same_board_as_sim GAME_BOARD_LOG SIM_BOARD_LOG MIN_LINES: the game's board log, its times
# counted from the Start click, is the start of the simulator's, line for line, times and order
# included; at least MIN_LINES long.
e2e_same_board_as_sim() {
    local n
    # shellcheck disable=SC2016  # an awk program
    awk '!s && $2 == "Start" && $3 == "Enabled" && $4 == "False" { s = $1; f = 1 }
         f { t = $1 - s; sub(/^[0-9]+/, t); print }' "$1" >"$E2E_WORK/game.from-start"
    n=$(wc -l <"$E2E_WORK/game.from-start")
    e2e_log "the game's board changed $n times from Start; last: $(tail -n 1 "$E2E_WORK/game.from-start")"
    [ "$n" -ge "$3" ] || e2e_fail "only $n board changes from Start, fewer than $3"
    head -n "$n" "$2" | cmp -s - "$E2E_WORK/game.from-start" ||
        e2e_fail "the game's board log leaves the simulator's: $(head -n "$n" "$2" |
            diff - "$E2E_WORK/game.from-start" | head -n 6)"
}

# e2e_click NAME: clicks the centre of a button.
e2e_click() {
    local x y w h
    read -r x y w h <<<"$(e2e_zoomed "${E2E_BUTTON[$1]}")"
    xdotool mousemove --window "$E2E_WINDOW" $((x + w / 2)) $((y + h / 2)) click 1 ||
        e2e_fail "xdotool could not click $1"
    e2e_log "clicked $1"
}

# e2e_reels_moved REFERENCE: whether the reel row now shows something else than in the
# reference shot. Between Start and the first reach only the reels change there.
e2e_reels_moved() {
    local ref now=$E2E_WORK/reel-row-now.png x y w h
    ref=$E2E_WORK/reel-row-$(basename "$1")
    [ -f "$ref" ] || e2e_crop "$1" "$(e2e_zoomed "$E2E_REEL_ROW")" "$ref"
    read -r x y w h <<<"$(e2e_zoomed "$E2E_REEL_ROW")"
    "$IM_IMPORT" -silent -window "$E2E_WINDOW" -crop "${w}x${h}+${x}+${y}" +repage "png24:$now" \
        2>>"$E2E_WORK/import.log" || return 1
    ! e2e_same "$ref" "$now"
}

# e2e_expect_play REFERENCE TIMEOUT: the reels show something else than in REFERENCE.
e2e_expect_play() {
    until_ok "$2" e2e_reels_moved "$1" ||
        e2e_fail "the reels still show what $(basename "$1") shows after $2 s"
}

# e2e_wait_exit TIMEOUT_SECONDS: waits for the game to end; sets E2E_GAME_STATUS.
e2e_wait_exit() {
    local from
    from=$(e2e_millis)
    until_ok "$1" eval '! e2e_game_running' || return 1
    E2E_GAME_STATUS=0
    wait "$E2E_GAME_PID" || E2E_GAME_STATUS=$?
    E2E_GAME_PID=""
    e2e_log "game ended $(($(e2e_millis) - from)) ms later, status $E2E_GAME_STATUS"
}

# e2e_audio_peak FILE FROM_BYTE [BYTES]: the largest sample magnitude (0 to 1) in a stretch of
# the audio captured by SDL's disk driver: 44100 Hz, signed 16-bit, two channels.
e2e_audio_peak() {
    local file=$1 from=$(($2 / 4 * 4)) count=${3:-} size
    size=$(e2e_audio_bytes "$file")
    if [ -z "$count" ] || [ "$count" -gt $((size - from)) ]; then count=$((size - from)); fi
    count=$((count / 4 * 4))
    if [ "$count" -lt 4 ]; then
        echo 0
        return
    fi
    dd if="$file" iflag=skip_bytes,count_bytes skip="$from" count="$count" bs=65536 status=none |
        sox -t raw -r 44100 -e signed -b 16 -c 2 - -n stat 2>&1 |
        awk '/^Maximum amplitude/ { m = $3 } /^Minimum amplitude/ { n = -$3 }
             END { print (m > n ? m : n) + 0 }'
}

e2e_audio_bytes() { stat -c %s "$1" 2>/dev/null || echo 0; }

# e2e_no_zombies: the game has left no finished child behind.
e2e_no_zombies() {
    local z
    z=$(ps -o pid=,stat=,comm= --ppid "$E2E_GAME_PID" 2>/dev/null | awk '$2 ~ /^Z/') || true
    [ -z "$z" ] || e2e_fail "the game left zombie children: $z"
}

# Conditions to poll with until_ok (its arguments are expanded once, so no "$(...)" there).
e2e_audio_at_least() { [ "$(e2e_audio_bytes "$1")" -ge "$2" ]; }
e2e_audio_heard() { [ "$(e2e_audio_peak "$1" "$2")" != 0 ]; }

# For a game whose audio goes to the disk file $1: Start makes the board move and the cues sound.
e2e_plays_with_sound() {
    local audio=$1 initial=$E2E_WORK/initial.png at_click
    e2e_shot "$initial"
    until_ok 20 e2e_audio_at_least "$audio" 4 || e2e_fail "no audio captured"
    at_click=$(e2e_audio_bytes "$audio")
    e2e_click Start
    e2e_expect_play "$initial" 5
    until_ok 20 e2e_audio_heard "$audio" "$at_click" ||
        e2e_fail "still silent 20 s after Start: the cues were not found"
    e2e_log "cues heard (peak $(e2e_audio_peak "$audio" "$at_click"))"
}

# The same, and HP opens the address $2 through the xdg-open stand-in that writes to
# $E2E_WORK/opened.
e2e_plays_with_sound_and_opens() {
    local audio=$1 want=$2
    e2e_plays_with_sound "$audio"
    e2e_click HP
    # shellcheck disable=SC2317  # called through until_ok
    opened() { [ -s "$E2E_WORK/opened" ]; }
    until_ok 10 opened || e2e_fail "HP did not run xdg-open"
    [ "$(cat "$E2E_WORK/opened")" = "$want" ] ||
        e2e_fail "HP opened $(cat "$E2E_WORK/opened"), not $want"
}
