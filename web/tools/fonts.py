#!/usr/bin/python3
"""Cuts a font down to the given characters as WOFF2 and gives it a name of its own: a font
changed this way may not carry its original's name under the licences of the faces we use.
The copyright and licence records stay.
    fonts.py SOURCE FONT_NUMBER CHARACTERS_FILE OUTPUT FAMILY"""
import sys

from fontTools import subset


def rename(font, family: str) -> None:
    # The subsetter keeps only name records 0-6, 13 and 14: of these, 1, 3, 4 and 6 show the
    # font's name (family, unique, full, PostScript).
    style = font["name"].getDebugName(2) or "Regular"
    postscript = f"{family.replace(' ', '')}-{style.replace(' ', '')}"
    names = {1: family, 3: f"{family} {style}", 4: f"{family} {style}", 6: postscript}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    if "CFF " in font:
        cff = font["CFF "].cff
        top = cff[cff.fontNames[0]]
        cff.fontNames = [postscript]
        for key in ("FullName", "FamilyName"):
            if hasattr(top, key):
                setattr(top, key, family)


def main() -> int:
    source, number, chars_file, output, family = sys.argv[1:6]
    with open(chars_file, encoding="utf-8") as f:
        chars = f.read()
    options = subset.Options()
    options.flavor = "woff2"
    options.font_number = int(number)
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.name_languages = ["*"]
    font = subset.load_font(source, options, dontLoadGlyphNames=True)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    rename(font, family)
    subset.save_font(font, output, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
