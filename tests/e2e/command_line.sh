#!/usr/bin/env bash
# The game's command line: --help and --version print on stdout and exit 0 without a window
# (no display is there to open one); a wrong option prints its message and a pointer to --help
# on stderr and exits 2, in every program. --seed and --draws fail as the simulator's do, with
# the same message.
set -uo pipefail
game=${1:?usage: $0 GAME_BINARY [SIMULATOR [DEMO]]}
sim=${2:-}
demo=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
run() { env -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@" >"$work/out" 2>"$work/err"; }
# A wrong command line: status 2, nothing on stdout, the message and one line naming --help.
wrong() {
    local program=$1 name=$2 args=$3
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" $args >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 2 ] || fail "$name '$args' exited $status, not 2"
    [ -s "$work/out" ] && fail "$name '$args' wrote to stdout"
    [ "$(wc -l <"$work/err")" = 2 ] || fail "$name '$args' printed not two lines: $(head -n 4 "$work/err")"
    grep -q "^$name: ." "$work/err" || fail "$name '$args' gave no message"
    tail -n 1 "$work/err" | grep -qx "Try '$name --help' for the options." ||
        fail "$name '$args' does not point to --help"
}

for args in "--help" "-h" "--version" "--mute --help" "--help --volume 5"; do
    # shellcheck disable=SC2086
    run $args
    status=$?
    [ "$status" = 0 ] || fail "'$args' exited $status, not 0: $(head -n 3 "$work/err")"
    [ -s "$work/err" ] && fail "'$args' wrote to stderr: $(head -n 3 "$work/err")"
    case $args in
    *--version*) grep -qx 'forest-spring [0-9][0-9.]*' "$work/out" || fail "'$args' printed: $(cat "$work/out")" ;;
    *) if ! grep -q '^usage: forest-spring' "$work/out" || ! grep -q -- '--version' "$work/out" ||
        ! grep -q 'Keys:' "$work/out"; then
        fail "'$args' printed no usage with options and keys"
    fi ;;
    esac
done

for args in "--bogus" "extra" "--volume" "--volume 101" "--zoom 0" "--help=yes" "--mute=1" \
    "--seed -1"; do
    wrong "$game" forest-spring "$args"
done

if [ -n "$sim" ]; then
    for args in "" "--spins" "--spins 0" "--spins 10 --bogus" "--spins 10 --seed -1"; do
        wrong "$sim" forest-spring-sim "$args"
    done
fi
if [ -n "$demo" ]; then
    for args in "" "--scenario nothing" "--scenario spinning --bogus" "--zoom 9"; do
        wrong "$demo" forest-spring-demo "$args"
    done
    env -u DISPLAY "$demo" --help >"$work/out" 2>&1 || fail "demo --help exited $?"
    grep -q '^usage: forest-spring-demo' "$work/out" || fail "demo --help printed no usage"
fi

if [ -n "$sim" ]; then
    printf '0.5\n0.25\n' >"$work/good.draws"
    printf '0.5\n1.5\n' >"$work/outside.draws"
    printf '0.5\nhalf\n' >"$work/words.draws"
    for args in "--seed 1 --draws $work/good.draws" "--seed -1" "--seed 18446744073709551616" \
        "--draws" "--draws=" "--draws $work/missing.draws" "--draws $work/outside.draws" \
        "--draws $work/words.draws"; do
        # shellcheck disable=SC2086
        run $args
        status=$?
        [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
        game_says=$(head -n 1 "$work/err" | sed 's/^forest-spring: //')
        # shellcheck disable=SC2086
        "$sim" --spins 1 $args >/dev/null 2>"$work/sim-err"
        sim_says=$(head -n 1 "$work/sim-err" | sed 's/^forest-spring-sim: //')
        [ -n "$game_says" ] && [ "$game_says" = "$sim_says" ] ||
            fail "'$args': the game says '$game_says', the simulator '$sim_says'"
    done
fi

[ "$failures" = 0 ] || exit 1
echo "PASS command line"
