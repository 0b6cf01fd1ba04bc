#!/usr/bin/env bash
# Builds the Debian package and prints its path:
#
#   bash tools/package.sh [BUILD_DIR]        (default build-pkg)
#
# Installs what is missing, builds a hardened Release build installed under /usr, packs it
# with CPack (dependencies from dpkg-shlibdeps plus the font packages that the game's
# fontconfig file maps the board's faces to), then checks the package with lintian and its
# menu entry and AppStream metadata with their validators. Everything but the path goes to
# stderr; the status is not 0 when a check reports an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$(realpath -m "${1:-build-pkg}")
jobs=$(nproc 2>/dev/null || echo 2)
say() { printf '== %s\n' "$*" >&2; }

bash tools/deps.sh --package >&2

# The font package behind each family that fonts.conf prefers for a board face.
font_packages() {
    local family file pkg
    sed -n 's:.*<prefer><family>\([^<]*\)</family></prefer>.*:\1:p
            s:.*<edit name="family"[^>]*><string>\([^<]*\)</string></edit>.*:\1:p' \
        platform/fonts/fonts.conf | sort -u |
        while read -r family; do
            file=$(fc-list ":family=$family" file | head -n 1 | sed 's/: *$//')
            [ -n "$file" ] || {
                echo "no installed font has the family '$family' (tools/deps.sh installs them)" >&2
                return 1
            }
            pkg=$(dpkg -S "$(realpath "$file")" 2>/dev/null | head -n 1 | cut -d: -f1)
            [ -n "$pkg" ] || {
                echo "no package holds $file" >&2
                return 1
            }
            echo "$pkg"
        done | sort -u | paste -sd';'
}
fonts=$(font_packages)
say "font packages: ${fonts//;/, }"

# Debian's hardening flags, as dpkg-buildpackage would set them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

say "configuring $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFOREST_TESTS=OFF -DFOREST_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DFOREST_FONT_PACKAGES="$fonts" \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
say "building"
cmake --build "$build" -j"$jobs" --target forest-spring forest-spring-sim >&2
say "packing"
rm -rf "$build/package"
(cd "$build" && cpack --config CPackConfig.cmake >&2)
debs=("$build"/package/forest-spring_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || {
    echo "cpack made no package" >&2
    exit 1
}

status=0
say "lintian"
lintian --info --display-info --fail-on error "$deb" >&2 || status=1
say "desktop-file-validate"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
desktop-file-validate "$work/usr/share/applications/forest-spring.desktop" >&2 || status=1
say "appstreamcli validate"
appstreamcli validate --no-net "$work"/usr/share/metainfo/*.metainfo.xml >&2 || status=1
say "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "$deb"
exit "$status"
