#!/usr/bin/env bash
# cmake --install lays out everything the package holds, under any prefix: the programs in
# games/, the cues and the font mapping in the data folder the game finds from its own binary,
# a menu entry, icons, AppStream metadata, manual pages and the home page with its links.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR SOUNDS_DIR DATA_FROM_BIN}
sounds=${2:?usage: $0 BUILD_DIR SOUNDS_DIR DATA_FROM_BIN}
data_from_bin=${3:?usage: $0 BUILD_DIR SOUNDS_DIR DATA_FROM_BIN}
here=$(dirname "$0")
fail() {
    echo "FAIL install: $*" >&2
    exit 1
}
stage=$(mktemp -d "${TMPDIR:-/tmp}/forest-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /opt/forest >"$stage/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$stage/install.log")"
root=$stage/opt/forest

for program in games/forest-spring games/forest-spring-sim; do
    [ -x "$root/$program" ] || fail "$program is not installed as a program"
done
"$root/games/forest-spring" --version | grep -q '^forest-spring [0-9]' ||
    fail "the installed game does not tell its version"

# The game looks for its data at this path from its own folder, and the install put it there.
data=$root/games/$data_from_bin
for cue in atari ri1 ri2 sai sto; do
    cmp -s "$sounds/$cue.mp3" "$data/$cue.mp3" ||
        fail "$cue.mp3 is not installed in games/$data_from_bin"
done
[ -f "$data/fonts.conf" ] || fail "fonts.conf is not installed beside the cues"
[ "$(realpath "$data")" = "$(realpath "$root/share/games/forest-spring")" ] ||
    fail "the data folder is $(realpath "$data"), not share/games/forest-spring"

desktop=$root/share/applications/forest-spring.desktop
[ -f "$desktop" ] || fail "no menu entry"
grep -qx 'Exec=/opt/forest/games/forest-spring' "$desktop" ||
    fail "the menu entry does not start the installed game: $(grep '^Exec' "$desktop")"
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

metainfo=$(find "$root/share/metainfo" -name '*.metainfo.xml')
[ -n "$metainfo" ] || fail "no AppStream metadata"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$stage/as.log" 2>&1 ||
        fail "appstreamcli rejects the metadata: $(cat "$stage/as.log")"
fi

for page in forest-spring forest-spring-sim; do
    man=$root/share/man/man6/$page.6.gz
    gzip -t "$man" 2>/dev/null || fail "no compressed manual page $page.6"
    if command -v man >/dev/null; then
        warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null) ||
            fail "man cannot show $page.6"
        [ -z "$warnings" ] || fail "man warns about $page.6: $warnings"
    fi
done

doc=$root/share/doc/forest-spring
for file in index.html copyright changelog.gz screenshot-initial.png; do
    [ -f "$doc/$file" ] || fail "$file is not installed in share/doc/forest-spring"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright" || fail "the copyright file is not machine-readable"
python3 "$here/home_page_links.py" "$doc/index.html" || fail "the installed home page has broken links"
echo "PASS install"
