#!/usr/bin/env python3
"""Every link and picture of the home page resolves: anchors to ids on the page, relative and
file:// addresses to existing files. The page reaches out to no server, so any other address
is a fault."""
import sys
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import unquote, urlsplit


class Links(HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.targets = set(), []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id":
                self.ids.add(value)
            elif name in ("href", "src") and value is not None:
                self.targets.append((tag, value))


def check(page: Path) -> list[str]:
    links = Links()
    links.feed(page.read_text(encoding="utf-8"))
    faults = []
    if not links.targets:
        faults.append("no links at all")
    for tag, target in links.targets:
        parts = urlsplit(target)
        if parts.scheme in ("", "file") and not parts.netloc:
            if parts.path == "":
                path = page
            elif parts.scheme == "file":
                path = Path(unquote(parts.path))
            else:
                path = page.parent / unquote(parts.path)
            if not path.exists():
                faults.append(f"<{tag}> {target}: {path} does not exist")
            elif parts.fragment and path == page and parts.fragment not in links.ids:
                faults.append(f"<{tag}> {target}: no element has the id {parts.fragment}")
        else:
            faults.append(f"<{tag}> {target}: not a local address")
    return faults


def main() -> int:
    status = 0
    for name in sys.argv[1:]:
        faults = check(Path(name).resolve())
        for fault in faults:
            print(f"FAIL {name}: {fault}")
        status |= bool(faults)
        if not faults:
            print(f"PASS {name}: every link resolves")
    return status


if __name__ == "__main__":
    sys.exit(main())
