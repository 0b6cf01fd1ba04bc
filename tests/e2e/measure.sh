#!/usr/bin/env bash
# Measures the real game under Xvfb and xfwm4 (not a test: it asserts nothing).
#   - milliseconds from launch to the window being mapped and to the first painted board,
#     over E2E_RUNS launches (default 5);
#   - resident memory right after the first frame and after E2E_PLAY_SECONDS (default 60) of
#     play.
# usage: measure.sh GAME_BINARY SOUNDS_DIR
source "$(dirname "$0")/lib.sh"
runs=${E2E_RUNS:-5}
play=${E2E_PLAY_SECONDS:-60}
E2E_TIME_LIMIT=$((play + 30 * runs + 60))
e2e_init
e2e_with_sounds

rss_kb() { ps -o rss= -p "$E2E_GAME_PID" | tr -d ' '; }

for run in $(seq "$runs"); do
    start=$(e2e_millis)
    e2e_start_game SDL_AUDIODRIVER=dummy
    until e2e_find_window; do sleep 0.01; done
    mapped=$(e2e_millis)
    until e2e_board_painted; do sleep 0.01; done
    painted=$(e2e_millis)
    echo "launch $run: window mapped after $((mapped - start)) ms, board painted after $((painted - start)) ms"
    if [ "$run" -lt "$runs" ]; then
        e2e_click End
        e2e_wait_exit 10 || e2e_fail "the game did not end"
    fi
done

echo "resident after the first frame: $(rss_kb) kB"
e2e_shot "$E2E_WORK/before-start.png"
e2e_click Start
e2e_expect_play "$E2E_WORK/before-start.png" 10
sleep "$play"
e2e_game_running || e2e_fail "the game ended during play"
echo "resident after $play s of play: $(rss_kb) kB"
grep -E '^(VmHWM|VmRSS|RssAnon|RssFile)' "/proc/$E2E_GAME_PID/status" | tr -s ' \t' ' '
e2e_pass
