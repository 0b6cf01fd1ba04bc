#!/usr/bin/env bash
# The simulator's command line: repeatable output, exit statuses, files it writes.
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The same seed and jobs give the same bytes: report, JSON and trace; another seed does not.
"$sim" --spins 400 --seed 42 --jobs 2 --no-timing --trace "$work/t1" >"$work/r1" || fail "run 1"
"$sim" --spins 400 --seed 42 --jobs 2 --no-timing --trace "$work/t2" >"$work/r2" || fail "run 2"
"$sim" --spins 400 --seed 43 --jobs 2 --no-timing >"$work/r3" || fail "run 3"
cmp -s "$work/r1" "$work/r2" || fail "same seed, different report"
cmp -s "$work/t1" "$work/t2" || fail "same seed, different trace"
cmp -s "$work/r1" "$work/r3" && fail "another seed, same report"
"$sim" --spins 400 --seed 42 --jobs 2 --json --no-timing >"$work/j1" || fail "json 1"
"$sim" --spins 400 --seed 42 --jobs 2 --json --no-timing >"$work/j2" || fail "json 2"
cmp -s "$work/j1" "$work/j2" || fail "same seed, different JSON"
# What the JSON holds is tested in sim_tests (SimJson); the catalogue pins --json --no-timing.
head -1 "$work/t1" | grep -qx '0 click Start' || fail "trace does not start with the click"

# Without a seed the run picks one and says which.
"$sim" --spins 5 >"$work/r4" 2>"$work/e4" || fail "entropy run"
seed=$(sed -n 's/.*repeat with --seed \([0-9]*\).*/\1/p' "$work/e4")
[ -n "$seed" ] || fail "no seed printed"
grep -q "seed $seed," "$work/r4" || fail "report does not name the seed"

# Bad arguments: usage on stderr, exit 2.
for args in "" "--spins" "--spins 0" "--spins 10 --jobs 0" "--spins 10 --bogus" \
  "--spins 10 --seed 1 --draws $work/d"; do
  # shellcheck disable=SC2086
  "$sim" $args >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  grep -q '^usage: forest-spring-sim' "$work/err" || fail "'$args' printed no usage"
  [ -s "$work/out" ] && fail "'$args' wrote to stdout"
done

# A draws file that runs out: the report so far, a message, exit 3.
printf '0.47\n0.1\n0.05\n0.01\n0.47\n' >"$work/d"
"$sim" --spins 2 --draws "$work/d" --no-timing >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 3 ] || fail "exhausted draws exited $status, not 3"
grep -q 'ran out after 5 draws' "$work/err" || fail "no message on exhausted draws"
grep -q 'STOPPED EARLY' "$work/out" || fail "no report after exhausted draws"
grep -q '群スーパーＲ当たり *1$' "$work/out" || fail "forced group super jackpot not counted"

# A malformed draws file is named with its line.
printf '0.5\n0.5\n2\n' >"$work/bad"
"$sim" --spins 1 --draws "$work/bad" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "bad draws exited $status, not 2"
grep -q "$work/bad:3: '2' is outside \[0, 1)" "$work/err" || fail "bad draws line not named"

# The slump graph is a complete SVG document.
"$sim" --spins 300 --seed 1 --graph "$work/g.svg" >/dev/null || fail "graph run"
head -c 4 "$work/g.svg" | grep -q '<svg' || fail "graph is not SVG"
tail -1 "$work/g.svg" | grep -qx '</svg>' || fail "graph is not closed"
grep -q '<polyline' "$work/g.svg" || fail "graph has no line"

# The outcome engine keeps no timers and no board: asking for their records is refused.
for args in "--engine outcome --trace $work/t" "--engine outcome --board-log $work/b" \
  "--sessions 3 --trace $work/t" "--sessions 3 --draws $work/d" "--engine fast" \
  "--sessions 2 --jobs 3"; do
  # shellcheck disable=SC2086
  "$sim" --spins 10 $args >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  grep -q '^forest-spring-sim: ' "$work/err" || fail "'$args' gave no message"
  [ -e "$work/t" ] || [ -e "$work/b" ] && fail "'$args' wrote a record"
done

# Sessions: the same report whatever the jobs, and a histogram of their end points.
"$sim" --sessions 60 --spins 300 --seed 8 --no-timing >"$work/s1" || fail "sessions, 1 job"
"$sim" --sessions 60 --spins 300 --seed 8 --jobs 2 --no-timing --graph "$work/h.svg" \
  | sed 's/, 2 jobs,/, 1 job,/' >"$work/s2" || fail "sessions, 2 jobs"
cmp -s "$work/s1" "$work/s2" || fail "sessions report depends on --jobs"
grep -q 'exact expectation' "$work/s1" || fail "sessions report has no exact expectation"
tail -1 "$work/h.svg" | grep -qx '</svg>' || fail "histogram is not a closed SVG"
grep -q '<rect x=' "$work/h.svg" || fail "histogram has no bars"

# The exact day: worked out, so the same bytes every time; alone it takes no seed or run options.
"$sim" --exact --spins 300 --json --no-timing >"$work/x1" || fail "exact json"
"$sim" --exact --spins 300 --json --no-timing >"$work/x2" || fail "exact json again"
cmp -s "$work/x1" "$work/x2" || fail "exact day differs between runs"
for key in '"exact"' '"p_ahead"' '"percentiles"' '"longest_dry_run"' '"kakuhen_at_end"'; do
  grep -q "$key" "$work/x1" || fail "exact JSON has no $key"
done
"$sim" --exact --spins 300 --graph "$work/x.svg" >"$work/x3" || fail "exact graph"
grep -q '^Points at the end of the day$' "$work/x3" || fail "exact text has no end points"
grep -q '<polyline' "$work/x.svg" || fail "exact graph has no line"
tail -1 "$work/x.svg" | grep -qx '</svg>' || fail "exact graph is not a closed SVG"
"$sim" --exact --sessions 30 --spins 300 --seed 3 --no-timing --graph "$work/xs.svg" \
  >"$work/x4" || fail "exact beside sessions"
grep -q 'exact *sampled *z$' "$work/x4" || fail "exact and sampled not side by side"
grep -q '<polyline' "$work/xs.svg" && grep -q '<rect x=' "$work/xs.svg" \
  || fail "exact line over the sessions' histogram missing"
for args in "--seed 1" "--jobs 2" "--engine outcome" "--trace $work/t" "--draws $work/d"; do
  # shellcheck disable=SC2086
  "$sim" --exact --spins 10 $args >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'--exact $args' exited $status, not 2"
  grep -q '^forest-spring-sim: --exact alone' "$work/err" || fail "'--exact $args' gave no reason"
done
"$sim" --exact --spins 100001 >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && grep -q 'up to 100000 spins' "$work/err" || fail "too long an exact day accepted"
"$sim" --exact=yes --spins 10 >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "--exact took a value"

if [ "$failures" -eq 0 ]; then echo "all simulator command-line checks passed"; fi
exit $((failures > 0))
