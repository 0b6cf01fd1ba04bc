#!/usr/bin/env bash
# A game killed outright (SIGKILL) in the middle of a jackpot round leaves its records whole:
# the file passes SQLite's integrity check and the export holds the session and its jackpot.
# Uses the demo, whose scripted opening wins a group super reach on the first spin.
# Usage: records_kill.sh DEMO_BINARY SOUNDS_DIR GAME_BINARY
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-120}
source "$(dirname "$0")/lib.sh"
GAME=$(realpath "${3:?usage: $0 DEMO_BINARY SOUNDS_DIR GAME_BINARY}")
e2e_init
e2e_with_sounds
E2E_GAME_ARGS=(--scenario super-group --phases --records)
records=$E2E_WORK/home/state/forest-spring/records.sqlite3

phase_begun() { grep -q "^phase $1 " "$E2E_WORK/game.err"; }

e2e_start_game SDL_AUDIODRIVER=dummy
until_ok 20 e2e_find_window || e2e_fail "no window appeared within 20 s"
until_ok 60 phase_begun jackpot-round || e2e_fail "no jackpot round within 60 s"
sleep 1
kill -KILL "$E2E_GAME_PID"
wait "$E2E_GAME_PID" 2>/dev/null || true
e2e_log "killed in the jackpot round"

[ -f "$records" ] || e2e_fail "no records file at $records"
check=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("PRAGMA integrity_check").fetchone()[0])' "$records") ||
    e2e_fail "the records file could not be opened"
[ "$check" = ok ] || e2e_fail "integrity check: $check"

HOME=$E2E_WORK/home XDG_CONFIG_HOME=$E2E_WORK/home/config XDG_STATE_HOME=$E2E_WORK/home/state \
    "$GAME" --export-records "$E2E_WORK/records.json" ||
    e2e_fail "the export failed"
python3 - "$E2E_WORK/records.json" <<'PY' || e2e_fail "the export does not hold the killed session"
import json, sys
sessions = json.load(open(sys.argv[1]))["sessions"]
assert len(sessions) == 1, sessions
s = sessions[0]
assert s["ended"] is None, s
assert s["spins"] == 1, s
assert len(s["jackpots"]) == 1, s
j = s["jackpots"][0]
assert j["spin"] == 1 and j["presentation"] == "group_super" and j["notice"] == "group", j
PY
e2e_pass
