#!/usr/bin/python3
"""Reads the game's facts (the JSON that forest-facts prints) for the site's shell scripts.

  facts.py FACTS.json board       the board's width and height
  facts.py FACTS.json pictures    every picture's file, one a line, in id order
  facts.py FACTS.json cues        every cue's file, one a line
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
    elif what == "counter-characters":
        print("".join(sorted({c for t in facts["counterTexts"] for c in t if ord(c) > 0x7F})))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
