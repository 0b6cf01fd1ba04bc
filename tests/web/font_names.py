#!/usr/bin/python3
"""The page's fonts carry names of their own, not their originals' (a changed font may not
use them), and keep their copyright and licence records.
    font_names.py SITE_DIR"""
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

Originals = ("klee", "noto", "rocknroll", "ipa", "source han")
ShownNames = (1, 3, 4, 6, 16, 18, 21)


def faults_of(path: Path) -> list[str]:
    font = TTFont(path)
    names = font["name"].names
    faults = [f"name {n.nameID}: {n.toUnicode()!r}" for n in names
              if n.nameID in ShownNames and any(o in n.toUnicode().lower() for o in Originals)]
    if "CFF " in font:
        cff = font["CFF "].cff
        faults += [f"CFF name {n!r}" for n in cff.fontNames
                   if any(o in n.lower() for o in Originals)]
    for kept in (0, 14):
        if not any(n.nameID == kept for n in names):
            faults.append(f"name {kept} (copyright or licence) is gone")
    if not any(n.nameID == 1 and n.toUnicode().startswith("Forest ") for n in names):
        faults.append("no family name of its own")
    return faults


def main() -> int:
    fonts = sorted(Path(sys.argv[1], "fonts").glob("*.woff2"))
    # Four faces, each also cut to the data counter's own words.
    status = 0 if len(fonts) == 8 else 1
    if status:
        print(f"FAIL expected 8 fonts, found {len(fonts)}")
    for path in fonts:
        faults = faults_of(path)
        for fault in faults:
            print(f"FAIL {path.name}: {fault}")
        status |= bool(faults)
    if not status:
        print("PASS every font has a name of its own")
    return status


if __name__ == "__main__":
    sys.exit(main())
