#!/usr/bin/python3
"""Reads the game's facts (the JSON that forest-facts prints) for the site's shell scripts.

  facts.py FACTS.json board       the board's width and height
  facts.py FACTS.json pictures    every picture's file, one a line, in id order
  facts.py FACTS.json cues        every cue's file, one a line
  facts.py FACTS.json page-style  the board's and the counter's sizes and the board's face
                                  colour as CSS custom properties, for index.html
  facts.py FACTS.json counter-characters  the characters of the data counter's words beyond
                                          ASCII, which the board's fonts need not carry
"""
import json
import sys


def main(path, what):
    facts = json.load(open(path, encoding="utf-8"))
    if what == "board":
        print(facts["board"]["width"], facts["board"]["height"])
    elif what == "pictures":
        print("\n".join(p["file"] for p in facts["pictures"]))
    elif what == "cues":
        print("\n".join(facts["cues"]))
    elif what == "page-style":
        b, c = facts["board"], facts["counter"]
        print(f"--board-width: {b['width']}; --board-height: {b['height']}; "
              f"--counter-width: {c['width']}; --counter-height: {c['height']}; "
              f"--face: {facts['faceColour']};")
    elif what == "counter-characters":
        print("".join(sorted({c for t in facts["counterTexts"] for c in t if ord(c) > 0x7F})))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
