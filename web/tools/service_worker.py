#!/usr/bin/python3
"""Writes the site's service worker: the worker's source with the list of every file of the
site and a hash of their names and contents filled in. Run it last, on the finished site.

  service_worker.py SW_SOURCE SITE_DIR      writes SITE_DIR/sw.js
"""
import hashlib
import json
import sys
from pathlib import Path

Marker = "const Build = { hash: \"\", files: [] };"


def main() -> int:
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, site = Path(sys.argv[1]), Path(sys.argv[2])
    text = source.read_text(encoding="utf-8")
    if text.count(Marker) != 1:
        sys.exit(f"{source}: no single line '{Marker}' to fill in")
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                   if p.is_file() and p.name != "sw.js" and not p.name.startswith("."))
    digest = hashlib.sha256(text.encode())  # a change of the worker alone is a new build too
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    build = {"hash": digest.hexdigest()[:16], "files": files}
    filled = "const Build = " + json.dumps(build, indent=1, ensure_ascii=False) + ";"
    (site / "sw.js").write_text(text.replace(Marker, filled), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
