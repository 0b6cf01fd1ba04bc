#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested. Only what is missing.
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev
  libsqlite3-dev
  fonts-ipafont-gothic fonts-klee fonts-rocknroll fonts-noto-cjk)
# The Debian package (tools/package.sh) and its checks.
package_pkgs=(dpkg-dev file imagemagick fontconfig lintian appstream desktop-file-utils)
# The browser build (tools/web_build.sh) and its tests in headless Chromium.
web_pkgs=(emscripten nodejs chromium python3-fonttools python3-brotli webp imagemagick)
test_pkgs=(xvfb xfwm4 dbus-daemon x11-utils desktop-file-utils xdotool imagemagick sox libsox-fmt-mp3 python3 procps
  fonts-droid-fallback clang-format-14 clang-14 libclang-rt-14-dev
  "${package_pkgs[@]}" "${web_pkgs[@]}")
# tools/sound_cost.sh runs a PulseAudio server of its own.
measure_pkgs=(pulseaudio pulseaudio-utils)

want=("${build_pkgs[@]}")
case "${1:-}" in
--test) want+=("${test_pkgs[@]}") ;;
--package) want+=("${package_pkgs[@]}") ;;
--measure) want+=("${test_pkgs[@]}" "${measure_pkgs[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
