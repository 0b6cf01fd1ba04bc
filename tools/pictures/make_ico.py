#!/usr/bin/env python3
"""Writes the window icon: 15 bitmap (DIB) images, none PNG-compressed.

usage: make_ico.py OUT.ico DIR

DIR holds raw 8-bit RGBA renderings named 16.rgba, 24.rgba, 32.rgba,
48.rgba and 256.rgba. The 4- and 8-bit images get their own median-cut
palettes, with black kept at index 0 for the pixels the AND mask clears; the
24-bit ones have the same mask; the 32-bit ones keep the full alpha and carry
a mask too, for readers that ignore alpha.
"""
import os
import struct
import sys

from palette import mapper, median_cut, read_rgba

# (size, bits per pixel) in the order they are stored.
ENTRIES = [(32, 4), (16, 4),
           (48, 8), (32, 8), (24, 8), (16, 8),
           (48, 24), (32, 24), (24, 24), (16, 24),
           (256, 32), (48, 32), (32, 32), (24, 32), (16, 32)]


def pad4(row):
    return row + b"\0" * (-len(row) % 4)


def dib(size, bpp, pixels):
    rows = [pixels[y * size:(y + 1) * size] for y in range(size)]
    opaque = lambda p: p[3] >= 128  # noqa: E731
    palette = b""
    if bpp in (4, 8):
        opaque_rgb = [p[:3] for p in pixels if opaque(p)]
        if bpp == 4:
            # Each distinct colour counts once, so that the few eye pixels
            # get their own entries instead of more shades of green.
            opaque_rgb = sorted(set(opaque_rgb))
        colours = median_cut(opaque_rgb, (1 << bpp) - 1)
        table = [(0, 0, 0)] + colours + [(0, 0, 0)] * ((1 << bpp) - 1 - len(colours))
        index = mapper(colours)
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in table)
    xor = b""
    for row in reversed(rows):
        if bpp == 32:
            line = b"".join(bytes((p[2], p[1], p[0], p[3])) for p in row)
        elif bpp == 24:
            line = b"".join(bytes((p[2], p[1], p[0])) if opaque(p) else b"\0\0\0" for p in row)
        else:
            idx = [index(p[:3]) + 1 if opaque(p) else 0 for p in row]
            if bpp == 8:
                line = bytes(idx)
            else:
                idx += [0] * (len(idx) % 2)
                line = bytes(idx[i] << 4 | idx[i + 1] for i in range(0, len(idx), 2))
        xor += pad4(line)
    mask = b""
    for row in reversed(rows):
        bits = [0 if opaque(p) else 1 for p in row]
        bits += [0] * (-len(bits) % 8)
        mask += pad4(bytes(sum(b << (7 - k) for k, b in enumerate(bits[i:i + 8]))
                           for i in range(0, len(bits), 8)))
    colours_used = (1 << bpp) if bpp <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, colours_used, 0)
    return header + palette + xor + mask


def main():
    out, src = sys.argv[1], sys.argv[2]
    renders = {}
    for size in sorted({s for s, _ in ENTRIES}):
        renders[size] = read_rgba(os.path.join(src, f"{size}.rgba"), size, size)
    images = [dib(size, bpp, renders[size]) for size, bpp in ENTRIES]
    offset = 6 + 16 * len(ENTRIES)
    directory = struct.pack("<HHH", 0, 1, len(ENTRIES))
    for (size, bpp), image in zip(ENTRIES, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if bpp == 4 else 0,
                                 0, 1, bpp, len(image), offset)
        offset += len(image)
    with open(out, "wb") as f:
        f.write(directory + b"".join(images))


if __name__ == "__main__":
    main()
