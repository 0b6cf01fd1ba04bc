#!/usr/bin/env bash
# Leaks and memory growth over a long session of real play. Two games play side by side, each
# on a private X server (tests/e2e/lib.sh): the sanitizer build reports leaks when End closes
# it, and the plain build's resident memory is sampled every minute.
# Usage: bash tools/leak_check.sh [SECONDS]    (default 600)
#   ASAN_BUILD  build folder configured with -DFOREST_SANITIZE=ON   (default build-asan)
#   PLAIN_BUILD build folder of a plain build                       (default build)
#   LEAK_OUT    folder for the reports                              (default a new temporary one)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# One game: leak_check.sh --one asan|plain GAME SECONDS OUT
if [ "${1:-}" = --one ]; then
    kind=$2 game=$3 seconds=$4 out=$5
    E2E_TIME_LIMIT=$((seconds + 240))
    set -- "$game" "$root/assets/sounds"
    # shellcheck source=../tests/e2e/lib.sh
    source "$root/tests/e2e/lib.sh"
    E2E_NAME=leak-$kind
    e2e_init
    e2e_with_sounds
    # Suppressions name third-party libraries only; the game's own leaks always show.
    e2e_start_game SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
        LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=1" \
        UBSAN_OPTIONS=print_stacktrace=1
    e2e_wait_board
    e2e_shot "$E2E_WORK/before-start.png"
    e2e_click Start
    e2e_expect_play "$E2E_WORK/before-start.png" 10
    rss() { ps -o rss= -p "$E2E_GAME_PID" | tr -d ' '; }
    start=$(date +%s)
    echo "minute 0: $(rss) KiB" >"$out/rss-$kind.txt"
    for ((m = 1; m * 60 <= seconds; m++)); do
        sleep $((start + m * 60 - $(date +%s)))
        e2e_game_running || e2e_fail "the game ended during play"
        echo "minute $m: $(rss) KiB" >>"$out/rss-$kind.txt"
    done
    sleep $((start + seconds - $(date +%s) > 0 ? start + seconds - $(date +%s) : 0))
    e2e_click End
    # The leak check runs as the process exits and takes its time.
    e2e_wait_exit 120 || e2e_fail "End did not close the game"
    cp "$E2E_WORK/game.err" "$out/stderr-$kind.txt"
    echo "$E2E_GAME_STATUS" >"$out/status-$kind.txt"
    e2e_pass
fi

seconds=${1:-600}
asan=${ASAN_BUILD:-$root/build-asan}/app/game/forest-spring
plain=${PLAIN_BUILD:-$root/build}/app/game/forest-spring
out=${LEAK_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/forest-leaks.XXXXXX")}
mkdir -p "$out"
for g in "$asan" "$plain"; do [ -x "$g" ] || { echo "no game at $g" >&2; exit 1; }; done

bash "$0" --one asan "$asan" "$seconds" "$out" >"$out/log-asan.txt" 2>&1 &
a=$!
bash "$0" --one plain "$plain" "$seconds" "$out" >"$out/log-plain.txt" 2>&1 &
p=$!
ok=0
wait "$a" || ok=1
wait "$p" || ok=1

echo "reports in $out"
for kind in asan plain; do
    echo "== $kind: exit status $(cat "$out/status-$kind.txt" 2>/dev/null || echo '?')"
    tail -n 2 "$out/log-$kind.txt"
done
echo "== plain build, resident memory:"
cat "$out/rss-plain.txt" 2>/dev/null || true
echo "== sanitizer report:"
grep -E 'SUMMARY|ERROR|runtime error|Suppressions used|^ *[0-9]+ +[0-9]+ ' "$out/stderr-asan.txt" || echo "(nothing)"
# Used suppressions are listed on stderr too: only errors fail the check.
[ "$ok" = 0 ] && [ "$(cat "$out/status-asan.txt")" = 0 ] &&
    ! grep -qE 'ERROR|runtime error' "$out/stderr-asan.txt"
