#!/usr/bin/env python3
"""Writes a sprite GIF from raw RGBA pixels.

usage: gif_sprite.py WIDTH HEIGHT IN.rgba OUT.gif

GIF89a, one image, not interlaced, a 256-entry global colour table. Pixels
with alpha below half become index 255, which a graphic control extension
marks transparent and whose colour is white. The other pixels keep their own
colour (no blending with a background, so no light fringe), quantised to at
most 255 colours; pure white among them is nudged to (254, 254, 254) so that
a loader keying on the colour instead of the index keeps them.
"""
import struct
import sys

from palette import mapper, median_cut, read_rgba

TRANSPARENT = 255


def lzw(indices, min_size=8):
    """GIF LZW data (without the sub-block framing)."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, acc, bits = bytearray(), 0, 0
    size = min_size + 1

    def emit(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    prefix = ()
    for k in indices:
        grown = prefix + (k,)
        if grown in table:
            prefix = grown
            continue
        emit(table[prefix])
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            size = min_size + 1
        prefix = (k,)
    if prefix:
        emit(table[prefix])
    emit(end)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def encode(width, height, pixels):
    opaque = [p[:3] if p[:3] != (255, 255, 255) else (254, 254, 254)
              for p in pixels if p[3] >= 128]
    palette = median_cut(opaque, 255)
    index = mapper(palette)
    indices = [index(p[:3] if p[:3] != (255, 255, 255) else (254, 254, 254))
               if p[3] >= 128 else TRANSPARENT for p in pixels]
    table = palette + [(0, 0, 0)] * (255 - len(palette)) + [(255, 255, 255)]
    data = lzw(indices)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, TRANSPARENT, 0)
            + bytes(c for rgb in table for c in rgb)
            + b"\x21\xF9\x04\x01\x00\x00" + bytes([TRANSPARENT]) + b"\x00"
            + b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
            + b"\x08" + blocks + b"\x00" + b"\x3B")


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    pixels = read_rgba(sys.argv[3], width, height)
    with open(sys.argv[4], "wb") as f:
        f.write(encode(width, height, pixels))


if __name__ == "__main__":
    main()
