#!/usr/bin/env bash
# The simulator compiled to wasm and run under node is the same machine as the native one:
# the same arguments give the same report, trace and board log, byte for byte, and the same
# exit status. Runs every line of the stored catalogue when there is one, and a table of
# runs against the native simulator.
#   sim_matches.sh NATIVE_SIM WASM_SIM_JS CATALOGUE_DIR
set -euo pipefail
native=$(realpath "$1")
wasm=$(realpath "$2")
catalogue=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/forest-web-sim.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0 passed=0

fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

# run_sim PROGRAM... -- ARGS: runs with stdout to out, exit status to status.
wasm_sim() { node "$wasm" "$@"; }
native_sim() { "$native" "$@"; }

# expand NAME ARG...: the arguments with the catalogue's placeholders filled in for NAME.
expand() {
  local name=$1 prefix=$2
  shift 2
  local a
  for a in "$@"; do
    a=${a//@TRACE@/$prefix/$name.trace}
    a=${a//@BOARD@/$prefix/$name.board}
    a=${a//@HERE@/$catalogue}
    printf '%s\n' "$a"
  done
}

# The stored catalogue, through its own comparison, with the wasm simulator in the native one's
# place.
if [ -f "$catalogue/MANIFEST" ]; then
  if FOREST_WASM_SIM=$wasm bash "$catalogue/compare.sh" "$here/node_sim.sh"; then
    passed=$((passed + 1))
  else
    fail "the wasm simulator differs from the stored catalogue"
  fi
fi

# Draws that run out in the middle of play: the scripted path and its exit status.
awk 'BEGIN { x = 12345; for (i = 0; i < 400; i++) { x = (x * 1103515245 + 12345) % 2147483648; printf "%.6f\n", x / 2147483648 } }' >draws.txt

# name|arguments (@TRACE@ is a file the run writes)
cases=(
  "seed1|--spins 300 --seed 1 --json --no-timing --trace @TRACE@"
  "seed2|--spins 300 --seed 2 --json --no-timing --trace @TRACE@"
  "seed3|--spins 300 --seed 3 --json --no-timing --trace @TRACE@"
  "text|--spins 3000 --seed 11 --no-timing"
  "jobs|--spins 2000 --seed 5 --jobs 2 --json --no-timing --trace @TRACE@"
  "draws|--spins 300 --draws draws.txt --json --no-timing --trace @TRACE@"
)
for c in "${cases[@]}"; do
  name=${c%%|*}
  read -ra args <<<"${c#*|}"
  for side in native wasm; do
    mkdir -p "$side-$name"
    mapfile -t expanded < <(expand "$name" "$side-$name" "${args[@]}")
    set +e
    "${side}_sim" "${expanded[@]}" >"$side-$name/$name.out" 2>"$side-$name/err"
    echo $? >"$side-$name/status"
    set -e
  done
  ok=1
  for f in out status trace; do
    [ -f "native-$name/$name.$f" ] || [ -f "native-$name/$f" ] || continue
    a=native-$name/$name.$f b=wasm-$name/$name.$f
    [ "$f" = status ] && a=native-$name/status b=wasm-$name/status
    cmp -s "$a" "$b" || { fail "$name: $f differs from the native simulator's ($a, $b)"; ok=0; }
  done
  [ -s "native-$name/$name.out" ] || { fail "$name: the native simulator printed nothing"; ok=0; }
  [ $ok = 1 ] && passed=$((passed + 1))
done
grep -q '"complete": false' native-draws/draws.out || fail "draws: the draws file did not run out"
[ "$(cat native-draws/status)" = 3 ] || fail "draws: exit status $(cat native-draws/status), not 3"

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
