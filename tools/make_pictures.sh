#!/usr/bin/env bash
# Remakes every picture in assets/pictures/ and the licence texts in
# assets/licences/ from freely licensed Debian and npm packages.
# Needs: apt-get install imagemagick librsvg2-bin python3 npm
# The source packages are pinned to exact versions and every step is
# deterministic, so re-running gives byte-identical files.
# Set PICTURE_SOURCES=DIR to keep the downloads in DIR between runs.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
here="$root/tools/pictures"
out="$root/assets/pictures"
licences="$root/assets/licences"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
src=${PICTURE_SOURCES:-$tmp/src}
mkdir -p "$src" "$out" "$licences"

# A stand-in `convert` may come first on PATH; use ImageMagick's own.
convert=
for c in /usr/bin/convert-im6.q16 /usr/bin/convert "$(command -v convert || true)"; do
  if [[ -x $c ]] && "$c" -version 2>/dev/null | grep -q ImageMagick; then
    convert=$c
    break
  fi
done
[[ -n $convert ]] || { echo "make_pictures: ImageMagick's convert not found" >&2; exit 1; }

DEBS=(
  lomiri-wallpapers-16.04=20.04.0-2
  plasma-workspace-wallpapers=4:5.27.5-2
  scratch=1.4.0.6~dfsg1-6.1
)
NOTO=@iconify-json/noto@1.2.9

# Download and unpack each package once.
for spec in "${DEBS[@]}"; do
  name=${spec%%=*}
  if [[ ! -d $src/$name ]]; then
    (cd "$tmp" && apt-get download -qq "$spec" 2>/dev/null)
    mkdir -p "$src/$name.part"
    dpkg-deb -x "$tmp/${name}"_*.deb "$src/$name.part"
    rm -f "$tmp/${name}"_*.deb
    mv "$src/$name.part" "$src/$name"
  fi
done
if [[ ! -f $src/noto/package/icons.json ]]; then
  mkdir -p "$src/noto"
  (cd "$src/noto" && npm pack --silent "$NOTO" >/dev/null && tar -xzf iconify-json-noto-*.tgz)
fi

lomiri=$src/lomiri-wallpapers-16.04/usr/share/backgrounds
plasma=$src/plasma-workspace-wallpapers/usr/share/wallpapers
scratch=$src/scratch/usr/share/scratch/Media/Backgrounds/Nature
life=$lomiri/life_by_Aitzol_Berasategi.jpg

# jpg OUT SOURCE CROP WIDTH HEIGHT [OPERATIONS...]: the crop has the aspect
# of WIDTH x HEIGHT, so the resize does not distort. Baseline JPEG, 4:2:0.
jpg() {
  local name=$1 source=$2 crop=$3 w=$4 h=$5
  shift 5
  "$convert" "$source" -crop "$crop" +repage -filter Lanczos -resize "${w}x${h}!" "$@" \
    -strip -colorspace sRGB -type TrueColor -interlace none \
    -sampling-factor 2x2,1x1,1x1 -quality 90 "$out/$name"
}

# 24-bit bottom-up BMP with the 40-byte header and no palette.
"$convert" "$life" -crop 2392x2056+560+0 +repage -filter Lanczos -resize '989x850!' \
  -alpha off -type TrueColor BMP3:"$out/background0.bmp"
jpg background1.jpg "$lomiri/aitzgorri_by_Aitzol_Berasategi.jpg" 2907x2056+0+0 991 701
jpg background2.jpg "$plasma/EveningGlow/contents/images/2560x1600.jpg" 2353x1600+0+0 1078 733
# Mirrored, so that it does not look like the window's first background.
jpg background3.jpg "$life" 3088x2052+0+2 1082 719 -flop
jpg background4.jpg "$plasma/summer_1am/contents/images/2560x1600.jpg" 1500x1056+1060+450 996 701
jpg background5.jpg "$life" 1542x1156+100+900 938 703
jpg background6.jpg "$life" 1543x2056+800+0 743 990
# Soft focus and a haze that thins towards the bottom: mist over the cascade.
jpg background7.jpg "$life" 1200x900+1190+400 933 700 \
  \( +clone -blur 0x8 \) -define compose:args=50 -compose blend -composite \
  \( -size 933x700 'gradient:#ffffff60-#ffffff10' \) -compose over -composite
jpg background8.jpg "$lomiri/picosdeeuropa_by_Aitzol_Berasategi.jpg" 3264x2220+0+100 1032 702
jpg background9.jpg "$scratch/water-and-rocks.jpg" 480x342+0+9 983 701 -unsharp 0x1.2+0.6+0

# Sprites: recoloured and extended Noto Emoji drawings, rendered straight to
# the picture size (rsvg stretches them to it), then made into GIFs.
python3 "$here/sprites.py" "$src/noto/package/icons.json" "$tmp/svg"
# raw SVG W H OUT [OPERATIONS...]: 8-bit RGBA pixels with straight alpha.
raw() {
  local svg=$1 w=$2 h=$3 rgba=$4
  shift 4
  rsvg-convert -w "$w" -h "$h" "$svg" -o "$tmp/render.png"
  "$convert" "$tmp/render.png" "$@" -depth 8 "RGBA:$rgba"
}
sprite() { # sprite NAME SVG W H [OPERATIONS...]
  local name=$1 svg=$2 w=$3 h=$4
  shift 4
  raw "$tmp/svg/$svg.svg" "$w" "$h" "$tmp/$name.rgba" "$@"
  python3 "$here/gif_sprite.py" "$w" "$h" "$tmp/$name.rgba" "$out/$name.gif"
}
sprite fish_left fish_left 153 63
sprite fish_right fish_left 153 63 -flop # the exact mirror image
sprite bird bird 62 42
sprite hibiscus hibiscus 63 69
sprite butterfly butterfly 97 120
sprite squirrel squirrel 224 168
sprite morning_glories morning_glories 170 169

# Icon: the bird at five sizes; the small ones with a larger eye.
mkdir -p "$tmp/ico"
for size in 16 24 32 48 256; do
  svg=$tmp/svg/bird_icon.svg
  ((size <= 32)) && svg=$tmp/svg/bird_icon_small.svg
  raw "$svg" "$size" "$size" "$tmp/ico/$size.rgba"
done
python3 "$here/make_ico.py" "$out/bird.ico" "$tmp/ico"

# licence FILE NAME OUT: the text of the "License: NAME" paragraph that has
# one in a Debian copyright file.
licence() {
  awk -v name="License: $2" '
    $0 == name { body = ""; take = 1; next }
    take && /^ / { line = substr($0, 2); body = body (line == "." ? "" : line) "\n"; next }
    take { if (length(body) > length(best)) best = body; take = 0 }
    END { if (take && length(body) > length(best)) best = body; printf "%s", best }
  ' "$1" >"$3"
  [[ -s $3 ]] || { echo "make_pictures: no $2 text in $1" >&2; exit 1; }
}
licence "$src/lomiri-wallpapers-16.04/usr/share/doc/lomiri-wallpapers-16.04/copyright" \
  CC-BY-4.0 "$licences/CC-BY-4.0.txt"
licence "$src/scratch/usr/share/doc/scratch/copyright" CC-BY-SA-3.0 "$licences/CC-BY-SA-3.0.txt"
for name in Apache-2.0 GPL-3 LGPL-3; do
  cp /usr/share/common-licenses/$name "$licences/$name.txt"
done
echo "make_pictures: wrote $(find "$out" -type f | wc -l) pictures to $out"
