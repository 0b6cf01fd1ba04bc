#!/usr/bin/env bash
# Without a display the game says so in one line and exits 1, rather than running unseen.
set -uo pipefail
game=$1
for driver in "" dummy offscreen; do
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" "$game" 2>&1 >/dev/null)
  rc=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [[ $rc -ne 1 || $lines -ne 1 ]]; then
    echo "driver '${driver}': exit $rc, stderr: $err"
    exit 1
  fi
done
echo "without a display: exit 1 with one line"
