#!/usr/bin/env bash
# Assembles the static folder of the page from the built module and the shipped assets.
#   make_site.sh GAME_BUILD_DIR SITE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$1
site=$2
py=/usr/bin/python3  # Debian's, which has fontTools and brotli
pictures=$root/assets/pictures

rm -rf "$site"
mkdir -p "$site/pictures" "$site/sounds" "$site/fonts" "$site/licences" "$site/home"
# Every script of the page; the service worker is written last, below.
cp "$here/index.html" "$here/manifest.webmanifest" "$build/forest.js" "$build/forest.wasm" \
  "$build/forest-counter.js" "$build/forest-counter.wasm" "$site/"
for script in "$here"/*.js; do
  [ "$(basename "$script")" = sw.js ] || cp "$script" "$site/"
done
# The page's background, also the installed app's theme and splash colour.
theme=$(sed -n 's/.*"theme_color": *"\(#[0-9a-f]*\)".*/\1/p' "$here/manifest.webmanifest")

# What the game's tables say (web/facts.h): the pictures by id, the cues, the board's size.
node "$build/core/forest-facts.js" >"$site/.facts.json"
fact() { "$py" "$here/tools/facts.py" "$site/.facts.json" "$@"; }

# Pictures, as small as the eye allows (compared side by side at 1:1 and enlarged): each
# background only as far as the board shows it (its top-left corner of the board's size:
# the page's board never grows past it). The BMP one, the first board's, near-lossless
# WebP (every channel within 4 levels of the BMP, which is 2.5 MB); the JPEG ones, needed
# only after the first board, lossy WebP at quality 80 (0.78 MB in all, the JPEGs 2.1 MB);
# the sprites as shipped.
im=/usr/bin/convert  # ImageMagick's own: another convert earlier on PATH may be a stand-in
board=$(fact board)
picture_files=$(fact pictures)
# The page lays the board out from its first byte: its style sheet gets the sizes and the
# face colour in place of its marker.
style=$(fact page-style)
sed -i "s|/\* the game's facts \*/|$style|" "$site/index.html"
grep -q -- "--board-width" "$site/index.html"
cue_files=$(fact cues)
read -r board_width board_height <<<"$board"
for f in $picture_files; do
  png=$site/pictures/${f%.*}.png
  case "$f" in
    *.bmp)
      "$py" "$here/tools/pictures.py" bmp-to-png "$pictures/$f" "$png" "$board_width" "$board_height"
      cwebp -quiet -lossless -z 9 -near_lossless 40 "$png" -o "${png%.png}.webp"
      rm "$png"
      ;;
    *.jpg)
      "$im" "$pictures/$f" -crop "${board_width}x${board_height}+0+0" +repage "$png"
      cwebp -quiet -q 80 -m 6 -sharp_yuv "$png" -o "${png%.png}.webp"
      rm "$png"
      ;;
    *) cp "$pictures/$f" "$site/pictures/" ;;
  esac
done
# The bird icon: its 32-pixel image as the pointer, its 48-pixel one as the tab's icon, its
# 256-pixel one for the app's icons at 192 and 512 pixels, and a maskable one whose bird
# stays inside the circle a launcher may cut it to.
"$py" "$here/tools/pictures.py" ico-to-png "$pictures/bird.ico" 32 "$site/pictures/bird32.png"
"$py" "$here/tools/pictures.py" ico-to-png "$pictures/bird.ico" 48 "$site/pictures/bird48.png"
"$py" "$here/tools/pictures.py" ico-to-png "$pictures/bird.ico" 256 "$site/pictures/bird256.png"
"$im" "$site/pictures/bird256.png" -filter Lanczos -resize 192x192 -strip "$site/pictures/icon-192.png"
"$im" "$site/pictures/bird256.png" -filter Lanczos -resize 512x512 -strip "$site/pictures/icon-512.png"
"$im" -size 512x512 xc:"$theme" \( "$site/pictures/bird256.png" -trim +repage -filter Lanczos \
  -resize 300x300 \) -gravity center -composite -depth 8 -strip "$site/pictures/icon-maskable-512.png"
rm "$site/pictures/bird256.png"

for f in $cue_files; do cp "$root/assets/sounds/$f" "$site/sounds/"; done
fact counter-characters >"$site/fonts/.counter-characters"
rm "$site/.facts.json"

# Fonts: the four faces, cut down to the characters the board can show and renamed. The
# brush face is only ever asked for in bold: its SemiBold serves, as on the desktop. Beside
# each, NAME-counter.woff2 with the data counter's words the board never shows: the page
# loads those with the counter, after the first board.
"$py" "$here/tools/characters.py" "$root" >"$site/fonts/.characters"
font() { # source font-number output family
  "$py" "$here/tools/fonts.py" "$1" "$2" "$site/fonts/.characters" "$site/fonts/$3" "$4"
  "$py" "$here/tools/fonts.py" "$1" "$2" "$site/fonts/.counter-characters" \
    "$site/fonts/${3%.woff2}-counter.woff2" "$4"
}
font /usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf 0 kaisho-bold.woff2 "Forest Kaisho"
font /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc 0 kakugo.woff2 "Forest Kakugo"
font /usr/share/fonts/truetype/rocknroll/RocknRollOne-Regular.ttf 0 pop.woff2 "Forest Pop"
font /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf 0 gothic.woff2 "Forest Gothic"
rm "$site/fonts/.characters" "$site/fonts/.counter-characters"
cp /usr/share/doc/fonts-klee/copyright "$site/licences/font-klee-one.txt"
cp /usr/share/doc/fonts-noto-cjk/copyright "$site/licences/font-noto-sans-cjk.txt"
cp /usr/share/doc/fonts-rocknroll/copyright "$site/licences/font-rocknroll-one.txt"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site/licences/font-ipa-pgothic.txt"
cp "$here/licences/fonts.txt" "$site/licences/"
cp "$root"/assets/licences/* "$site/licences/"
# What each picture and sound was made from, as text a browser shows.
cat "$root"/assets/CREDITS-pictures.md "$root"/assets/CREDITS-sounds.md >"$site/licences/credits.txt"

# The home page HP opens: the game's own, told for the browser.
"$py" "$here/tools/home_page.py" "$root/packaging/home/index.html.in" "$root/CMakeLists.txt" \
  "$site/home/index.html"
# The desktop's screenshot, lossy: 1.1 MB as PNG.
cwebp -quiet -q 85 -m 6 "$root/docs/screenshot-initial.png" -o "$site/home/screenshot-initial.webp"

# Last, when every other file is in place: the service worker, with the list of the site's
# files and the hash of their contents that names its cache.
"$py" "$here/tools/service_worker.py" "$here/sw.js" "$site"
