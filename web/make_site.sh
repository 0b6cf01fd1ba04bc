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
cp "$here/index.html" "$here/page.js" "$here/settings.js" "$build/forest.js" "$build/forest.wasm" "$site/"

# Pictures: background 0 as lossless WebP (the BMP is 2.5 MB) and only the part the board
# shows (its top-left 709 x 688 pixels: the page's board never grows past them); the rest
# as shipped; the bird icon's 32-pixel image as the pointer, its 48-pixel one as the icon.
"$py" "$here/tools/pictures.py" bmp-to-png "$pictures/background0.bmp" "$site/pictures/background0.png" 709 688
cwebp -quiet -lossless -z 9 "$site/pictures/background0.png" -o "$site/pictures/background0.webp"
rm "$site/pictures/background0.png"
for k in 1 2 3 4 5 6 7 8 9; do cp "$pictures/background$k.jpg" "$site/pictures/"; done
for f in fish_right fish_left bird hibiscus butterfly squirrel morning_glories; do
  cp "$pictures/$f.gif" "$site/pictures/"
done
"$py" "$here/tools/pictures.py" ico-to-png "$pictures/bird.ico" 32 "$site/pictures/bird32.png"
"$py" "$here/tools/pictures.py" ico-to-png "$pictures/bird.ico" 48 "$site/pictures/bird48.png"

cp "$root"/assets/sounds/*.mp3 "$site/sounds/"

# Fonts: the four faces, cut down to the characters the board can show and renamed. The
# brush face is only ever asked for in bold: its SemiBold serves, as on the desktop.
"$py" "$here/tools/characters.py" "$root" >"$site/fonts/.characters"
font() { # source font-number output family
  "$py" "$here/tools/fonts.py" "$1" "$2" "$site/fonts/.characters" "$site/fonts/$3" "$4"
}
font /usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf 0 kaisho-bold.woff2 "Forest Kaisho"
font /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc 0 kakugo.woff2 "Forest Kakugo"
font /usr/share/fonts/truetype/rocknroll/RocknRollOne-Regular.ttf 0 pop.woff2 "Forest Pop"
font /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf 0 gothic.woff2 "Forest Gothic"
rm "$site/fonts/.characters"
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
cp "$root/docs/screenshot-initial.png" "$site/home/"
