#!/usr/bin/python3
"""Makes the page's home page from the game's own: the desktop-only blocks out, the web ones
in, the version filled in, and the licence links pointed at the site's licences folder.
    home_page.py TEMPLATE CMAKELISTS OUTPUT"""
import re
import sys
from pathlib import Path

# Where the desktop page's links go on the site, seen from the home page's folder.
Links = {
    "copyright": "../licences/credits.txt",
    "fonts": "../licences/fonts.txt",
    "file:///usr/share/common-licenses/GPL-3": "../licences/GPL-3.txt",
    "file:///usr/share/common-licenses/LGPL-3": "../licences/LGPL-3.txt",
    "file:///usr/share/common-licenses/Apache-2.0": "../licences/Apache-2.0.txt",
    "screenshot-initial.png": "screenshot-initial.webp",  # the site's is a lighter copy
}


def main() -> int:
    template, cmakelists, output = (Path(a) for a in sys.argv[1:4])
    text = template.read_text(encoding="utf-8")
    version = re.search(r"project\(\w+ VERSION ([0-9.]+)", cmakelists.read_text(encoding="utf-8"))
    if not version:
        sys.exit(f"{cmakelists}: no project version")
    text = re.sub(r"<!-- desktop -->\n.*?<!-- /desktop -->\n", "", text, flags=re.S)
    text = re.sub(r"<!-- web\n(.*?)/web -->\n", r"\1", text, flags=re.S)
    text = text.replace("@PROJECT_VERSION@", version.group(1))

    # A licence named beside a link to the copyright file links to that licence's text.
    text = re.sub(r'<a href="copyright">(CC-BY(?:-SA)?-[0-9.]+)</a>',
                  r'<a href="../licences/\1.txt">\1</a>', text)

    def link(m: re.Match) -> str:
        target = m.group(2)
        return m.group(1) + Links.get(target, target) + '"'

    text = re.sub(r'((?:href|src)=")([^"]*)"', link, text)
    left = re.findall(r'(?:href|src)="(file:[^"]*)"', text)
    if left or "<!--" in text or re.search(r"@[A-Z_]+@", text):
        sys.exit(f"{template}: left over for the web: {left or 'a block marker or placeholder'}")
    output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
