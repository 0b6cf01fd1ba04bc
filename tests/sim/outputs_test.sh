#!/usr/bin/env bash
# Every output of the simulator fails loudly: a path that cannot be opened is refused before
# the run (status 2), a write that fails during or after it is named with its reason (status 5).
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR_PATTERN ARGS... : runs the simulator with stdout to $work/out.
expect() {
    local want=$1 pattern=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq "$want" ] || fail "'$*' exited $status, not $want"
    grep -q -- "$pattern" "$work/err" || fail "'$*' did not say '$pattern': $(head -c 300 "$work/err")"
}

run=(--spins 3 --seed 1)
# Refused before the run: nothing is played, nothing reported.
for opt in --trace --board-log --graph; do
    expect 2 "cannot write $work/none/x: No such file or directory" "$sim" "${run[@]}" "$opt" "$work/none/x"
    [ -s "$work/out" ] && fail "$opt to a missing folder still ran"
    expect 2 "cannot write $work: Is a directory" "$sim" "${run[@]}" "$opt" "$work"
done
expect 2 "cannot read $work/none: No such file or directory" "$sim" --spins 3 --draws "$work/none"

# Failing during or after the run: named, with the reason, status 5.
for opt in --trace --board-log --graph; do
    expect 5 "writing /dev/full failed: No space left on device" "$sim" "${run[@]}" "$opt" /dev/full
done
expect 5 "writing standard output failed: No space left on device" sh -c '"$0" --spins 3 --seed 1 >/dev/full' "$sim"
expect 5 "writing standard output failed: No space left on device" sh -c '"$0" --spins 3 --seed 1 --json >/dev/full' "$sim"
# A pipe whose reader has gone: the write fails with EPIPE instead of a silent death.
python3 - "$sim" >"$work/pipe" 2>&1 <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run([sys.argv[1], "--spins", "3", "--seed", "1"], stdout=w, stderr=subprocess.PIPE)
print(p.returncode, p.stderr.decode().strip())
PY
grep -qx "5 forest-spring-sim: writing standard output failed: Broken pipe" "$work/pipe" ||
    fail "closed pipe: $(cat "$work/pipe")"
# A failed output wins over other statuses: the draws ran out (3) and the trace failed (5).
printf '0.5\n' >"$work/d"
expect 5 "writing /dev/full failed" "$sim" --spins 3 --draws "$work/d" --trace /dev/full

# --version and --help, both status 0; help names every option and exit status.
"$sim" --version >"$work/v" || fail "--version exited $?"
grep -Eqx 'forest-spring-sim [0-9]+\.[0-9]+(\.[0-9]+)?' "$work/v" || fail "--version printed $(cat "$work/v")"
"$sim" --help >"$work/h" || fail "--help exited $?"
for word in --spins --seed --draws --jobs --json --trace --board-log --graph --no-timing \
    --no-sleep-polls --help --version "  0 " "  2 " "  3 " "  4 " "  5 "; do
    grep -q -- "$word" "$work/h" || fail "--help does not mention '$word'"
done

if [ "$failures" -eq 0 ]; then echo "all simulator output checks passed"; fi
exit $((failures > 0))
