#!/usr/bin/env bash
# cmake --install lays the game out so that its menu entry starts it from the folder of its
# cues, wherever the tree is put.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR SOUNDS_DIR}
sounds=${2:?usage: $0 BUILD_DIR SOUNDS_DIR}
fail() {
    echo "FAIL install: $*" >&2
    exit 1
}
stage=$(mktemp -d "${TMPDIR:-/tmp}/forest-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /opt/forest >"$stage.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$stage.log")"
rm -f "$stage.log"
root=$stage/opt/forest

for program in bin/forest-spring bin/forest-spring-launch; do
    [ -x "$root/$program" ] || fail "$program is not installed as a program"
done
for cue in atari ri1 ri2 sai sto; do
    cmp -s "$sounds/$cue.mp3" "$root/share/forest-spring/sounds/$cue.mp3" ||
        fail "$cue.mp3 is not installed in share/forest-spring/sounds"
done

desktop=$root/share/applications/forest-spring.desktop
[ -f "$desktop" ] || fail "no menu entry"
grep -qx 'Exec=/opt/forest/bin/forest-spring-launch' "$desktop" ||
    fail "the menu entry does not start the installed launcher: $(grep '^Exec' "$desktop")"
grep -qx 'Icon=forest-spring' "$desktop" || fail "the menu entry names no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
fi
icons=$(find "$root/share" -path '*/icons/hicolor/*' -name forest-spring.png -o -path '*/pixmaps/*' -name 'forest-spring.*')
[ -n "$icons" ] || fail "no icon installed"
for png in $(echo "$icons" | grep '/hicolor/.*\.png$' || true); do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "$size/apps/forest-spring.png is not a PNG"
done

# The launcher runs the game in the folder of the cues, also when called through a link
# and after the whole tree has moved: a stand-in game reports where it was started.
printf '#!/bin/sh\npwd -P\n' >"$root/bin/forest-spring"
mv "$stage/opt" "$stage/moved"
root=$stage/moved/forest
ln -s "$root/bin/forest-spring-launch" "$stage/link"
want=$(cd "$root/share/forest-spring/sounds" && pwd -P)
for launcher in "$root/bin/forest-spring-launch" "$stage/link"; do
    got=$(cd / && "$launcher")
    [ "$got" = "$want" ] || fail "$(basename "$launcher") started the game in $got, not $want"
done
echo "PASS install"
