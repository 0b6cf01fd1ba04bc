#!/usr/bin/python3
"""Prints every character the board can show: those in the string literals of the game's
sources and of the page, and printable ASCII (counters, signs)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7F)}
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
for folder in ("board", "reels", "reach", "notices", "machine"):
    for path in sorted((root / folder).glob("*.[ch]*")):
        for text in literal.findall(path.read_text(encoding="utf-8")):
            chars.update(text)
# The page's own words (the ended notice, the button to start again): its body's, as the
# head's (the title, the description) are the browser's to show.
page = (root / "web" / "index.html").read_text(encoding="utf-8")
page = page[page.index("<body"):]
chars.update(c for c in page if ord(c) > 0x7F)
sys.stdout.write("".join(sorted(chars)))
