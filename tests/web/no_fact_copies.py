#!/usr/bin/python3
"""Fails if the page or a tool keeps its own copy of a fact the game's tables own.

  no_fact_copies.py FACTS ROOT    FACTS: the forest-facts program of a build

The page's script, its HTML and the site's tools take the board's size, its face colour, the
pictures by id and the cue names from forest-facts (web/facts.h). A copy typed again goes
wrong silently when the C++ side changes (an enum reordered, a picture renamed): this finds
the copy by the values it would repeat.
"""
import json
import pathlib
import re
import subprocess
import sys


def main(program, root):
    facts = json.loads(subprocess.run([program], check=True, capture_output=True,
                                      text=True).stdout)
    root = pathlib.Path(root)
    # Every script of the page (the service worker's too), its HTML and the site's tools.
    readers = [*sorted((root / "web").glob("*.js")), root / "web" / "index.html",
               root / "web" / "make_site.sh",
               root / "tools" / "check_pictures.py", *sorted((root / "web" / "tools").glob("*.py"))]
    patterns = {
        "the board's width": rf"\b{facts['board']['width']}\b",
        "the board's height": rf"\b{facts['board']['height']}\b",
        "the face colour": re.escape(facts["faceColour"].lstrip("#")),
    }
    # A picture by its file, its quoted name, or two names listed together (a word alone may
    # be prose: the bird icon is no picture of the board).
    stems = [p["file"].rsplit(".", 1)[0] for p in facts["pictures"]]
    for p, stem in zip(facts["pictures"], stems):
        patterns[f"picture {p['id']}"] = (rf"\b{re.escape(stem)}\.(bmp|jpg|gif|webp|png)\b"
                                          rf"|[\"'`]{re.escape(stem)}[\"'`]")
    listed = [re.compile(rf"\b{re.escape(stem)}\b", re.IGNORECASE) for stem in stems]
    for cue in facts["cues"]:
        patterns[f"cue {cue}"] = rf"\b{re.escape(cue)}\b"
    copies = []
    for path in readers:
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            found = [what for what, pattern in patterns.items()
                     if re.search(pattern, line, re.IGNORECASE)]
            if sum(1 for stem in listed if stem.search(line)) >= 2:
                found.append("a list of pictures")
            for what in found:
                copies.append(f"{path.relative_to(root)}:{number}: {what}: {line.strip()}")
    for c in copies:
        print(c)
    print(f"no_fact_copies: {len(readers)} files read, {len(copies)} copies")
    return 1 if copies else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
