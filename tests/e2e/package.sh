#!/usr/bin/env bash
# The Debian package as a player gets it: built by the README's package command, installed
# with apt, started as /usr/games/forest-spring from the home folder (no cues there), heard,
# seen, HP opening the installed home page, ended with End, and purged without a trace.
#
#   package.sh BUILD_DIR SOUNDS_DIR        (needs root: exits 77, a skip, without it)
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR SOUNDS_DIR}
sounds=${2:?usage: $0 BUILD_DIR SOUNDS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=/usr/games/forest-spring

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP e2e_package: installing and purging a package needs root; run this test as root" \
        "(for example: sudo ctest --test-dir BUILD_DIR -R e2e_package)"
    exit 77
fi
if dpkg-query -W -f='${Status}' forest-spring 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIP e2e_package: forest-spring is already installed here; the test would replace" \
        "and purge it (apt-get purge forest-spring first)"
    exit 77
fi

log() { printf '[package %s] %s\n' "$(date +%T)" "$*"; }
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"
}

log "building the package"
deb=$(bash "$root/tools/package.sh" "$build" 2>"$build.log" | tail -n 1) || {
    tail -n 40 "$build.log"
    echo "FAIL package: tools/package.sh failed (its checks included)"
    exit 1
}
log "built $deb"

# The shared end-to-end helpers run the installed game; their cleanup purges it too.
set -- "$game" "$sounds"
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$here/lib.sh"
installed=""
purge() {
    [ -n "$installed" ] || return 0
    installed=""
    apt_get purge forest-spring >/dev/null 2>&1 || true
}
eval "lib_cleanup() $(declare -f e2e_cleanup | tail -n +2)"
# shellcheck disable=SC2317  # called by the EXIT trap
e2e_cleanup() {
    local status=$?
    purge
    (exit "$status")
    lib_cleanup
}
trap e2e_cleanup EXIT

# Recommends (xdg-utils) are left out: the test stands in its own xdg-open.
installed=yes
apt_get install --no-install-recommends "$deb" >"$build.apt.log" 2>&1 || {
    tail -n 20 "$build.apt.log"
    echo "FAIL package: apt-get install failed"
    exit 1
}
files=$(mktemp)
dpkg -L forest-spring >"$files"
log "installed: $(wc -l <"$files") paths"

# shellcheck disable=SC2034  # read by lib.sh
E2E_TIME_LIMIT=120
e2e_init

for f in /usr/games/forest-spring-sim /usr/share/games/forest-spring/sto.mp3 \
    /usr/share/games/forest-spring/fonts.conf /usr/share/applications/forest-spring.desktop \
    /usr/share/icons/hicolor/48x48/apps/forest-spring.png /usr/share/man/man6/forest-spring.6.gz \
    /usr/share/doc/forest-spring/index.html /usr/share/doc/forest-spring/copyright; do
    [ -e "$f" ] || e2e_fail "$f is not installed"
done
"$game" --version | grep -q '^forest-spring ' || e2e_fail "$game --version says nothing"
/usr/games/forest-spring-sim --spins 20 --seed 1 --no-timing >"$E2E_WORK/sim.txt" ||
    e2e_fail "the installed simulator failed"
if command -v man >/dev/null; then
    [ "$(man -w forest-spring 2>/dev/null)" = /usr/share/man/man6/forest-spring.6.gz ] ||
        e2e_fail "man does not find forest-spring(6)"
fi

# The home folder holds no cue: the game must find the installed ones.
home=$E2E_WORK/home
! compgen -G "$home/*.mp3" >/dev/null || e2e_fail "cues in the home folder would spoil the test"
e2e_with_recording_browser
audio=$E2E_WORK/audio.raw
(cd "$home" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" PATH="$E2E_WORK/bin:$PATH" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$audio" "$E2E_SETSID" "$game") >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
# shellcheck disable=SC2034  # read by lib.sh
E2E_GAME_PID=$!
e2e_wait_board
e2e_log "board painted"

# The window as the menu entry expects it: its class, the client size, an icon.
xprop -id "$E2E_WINDOW" WM_CLASS | grep -q '"forest-spring"' ||
    e2e_fail "the window's class is not forest-spring: $(xprop -id "$E2E_WINDOW" WM_CLASS)"
grep -qx 'StartupWMClass=forest-spring' /usr/share/applications/forest-spring.desktop ||
    e2e_fail "the menu entry names another window class"
size=$(xwininfo -id "$E2E_WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 709x688 ] || e2e_fail "the window's client area is $size, not 709x688"
xprop -id "$E2E_WINDOW" _NET_WM_ICON | grep -q 'Icon (' || e2e_fail "the window has no icon"

# Start plays with the installed cues; HP opens the page installed with the game.
e2e_plays_with_sound_and_opens "$audio" file:///usr/share/doc/forest-spring/index.html

e2e_click End
e2e_wait_exit 1 || e2e_fail "End did not close the game within 1 s"
[ "$E2E_GAME_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_GAME_STATUS after End"

# Purged, nothing of the package is left: no file, no folder of its own, no dpkg record.
purge
dpkg-query -W -f='${Status}\n' forest-spring 2>/dev/null | grep -q 'installed\|config-files' &&
    e2e_fail "dpkg still knows forest-spring: $(dpkg-query -W -f='${Status}' forest-spring)"
left=""
while read -r path; do
    [ -e "$path" ] || continue
    # Folders shared with other packages (/usr/games, the icon theme) stay.
    if [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
    left+="$path "
done <"$files"
rm -f "$files"
[ -z "$left" ] || e2e_fail "apt-get purge left behind: $left"
for dir in /usr/share/games/forest-spring /usr/share/doc/forest-spring; do
    [ ! -e "$dir" ] || e2e_fail "apt-get purge left $dir behind"
done
e2e_log "purged without a trace"
e2e_pass
