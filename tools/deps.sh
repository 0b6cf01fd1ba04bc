#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested. Only what is missing.
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev
  fonts-ipafont-gothic fonts-klee fonts-rocknroll fonts-noto-cjk)
test_pkgs=(xvfb xfwm4 dbus-daemon x11-utils desktop-file-utils xdotool imagemagick sox libsox-fmt-mp3 python3 procps
  emscripten nodejs chromium python3-fonttools python3-brotli webp)

want=("${build_pkgs[@]}")
if [ "${1:-}" = "--test" ]; then want+=("${test_pkgs[@]}"); fi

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
