#!/usr/bin/env python3
"""Checks the shipped pictures byte by byte: format, layout and pixel size.

usage: check_pictures.py FACTS [DIR]   (default: assets/pictures beside tools/)

FACTS is the forest-facts program of a build: the game's own table of pictures, by id, with
their files and sizes.

Exits 1 and names every file and field that does not match.
"""
import json
import os
import struct
import subprocess
import sys

# (width, bits per pixel) of the icon's images; all are square.
ICON_IMAGES = sorted([(32, 4), (16, 4), (48, 8), (32, 8), (24, 8), (16, 8),
                      (48, 24), (32, 24), (24, 24), (16, 24),
                      (256, 32), (48, 32), (32, 32), (24, 32), (16, 32)])


class Bad(Exception):
    pass


def expect(what, got, want):
    if got != want:
        raise Bad(f"{what} is {got!r}, expected {want!r}")


def check_bmp(data, size):
    w, h = size
    expect("signature", data[:2], b"BM")
    file_size, reserved, offset = struct.unpack_from("<III", data, 2)
    expect("file size field", file_size, len(data))
    expect("reserved field", reserved, 0)
    (header, width, height, planes, bpp, compression, _, _, _,
     colours, _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    expect("info header size", header, 40)
    expect("width", width, w)
    expect("height (positive: bottom-up)", height, h)
    expect("planes", planes, 1)
    expect("bits per pixel", bpp, 24)
    expect("compression", compression, 0)
    expect("palette colours", colours, 0)
    expect("pixel data offset (no palette)", offset, 14 + 40)
    row = (w * 3 + 3) // 4 * 4
    expect("file length", len(data), offset + row * h)


def check_jpeg(data, size):
    expect("start marker", data[:2], b"\xff\xd8")
    i, frames, jfif = 2, [], False
    while True:
        if i + 4 > len(data) or data[i] != 0xFF:
            raise Bad(f"bad marker structure at byte {i}")
        marker = data[i + 1]
        length = struct.unpack_from(">H", data, i + 2)[0]
        if marker == 0xE0 and data[i + 4:i + 9] == b"JFIF\0":
            jfif = True
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            frames.append((marker, data[i + 4:i + 2 + length]))
        if marker == 0xDA:
            break
        i += 2 + length
    if not jfif:
        raise Bad("no JFIF APP0 segment")
    expect("frame markers", [hex(m) for m, _ in frames], ["0xc0"])
    frame = frames[0][1]
    precision, height, width, count = struct.unpack_from(">BHHB", frame)
    expect("sample precision", precision, 8)
    expect("size", (width, height), size)
    expect("components", count, 3)
    comps = [(frame[6 + 3 * k], f"{frame[7 + 3 * k] >> 4}x{frame[7 + 3 * k] & 15}")
             for k in range(3)]
    expect("component ids and sampling", comps, [(1, "2x2"), (2, "1x1"), (3, "1x1")])
    if b"\xff\xee" in data[:i] and b"Adobe" in data[:i]:
        raise Bad("Adobe segment (colour transform may not be YCbCr)")
    expect("end marker", data[-2:], b"\xff\xd9")


def lzw_decode(min_size, data, count):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = [(k,) for k in range(clear)] + [None, None]
    size, acc, bits, prev, out = min_size + 1, 0, 0, None, []
    for byte in data:
        acc |= byte << bits
        bits += 8
        while bits >= size:
            code = acc & ((1 << size) - 1)
            acc >>= size
            bits -= size
            if code == clear:
                table = table[:end + 1]
                size, prev = min_size + 1, None
                continue
            if code == end:
                return out
            if code < len(table):
                entry = table[code]
            elif code == len(table) and prev is not None:
                entry = prev + prev[:1]
            else:
                raise Bad(f"LZW code {code} out of range")
            out.extend(entry)
            if prev is not None and len(table) < 4096:
                table.append(prev + entry[:1])
                if len(table) == 1 << size and size < 12:
                    size += 1
            prev = entry
    if len(out) < count:
        raise Bad("LZW data ends early")
    return out


def check_gif(data, size):
    expect("header", data[:6], b"GIF89a")
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    expect("screen size", (width, height), size)
    expect("global colour table flag", packed >> 7, 1)
    expect("global colour table entries", 2 << (packed & 7), 256)
    table = data[13:13 + 768]
    expect("palette entry 255", tuple(table[765:768]), (255, 255, 255))
    i, images, transparent = 13 + 768, 0, None
    pixels = None
    while True:
        block = data[i]
        if block == 0x3B:
            break
        if block == 0x21:
            label = data[i + 1]
            if label == 0xF9:
                flags, _, index = struct.unpack_from("<BHB", data, i + 3)
                expect("graphic control transparency flag", flags & 1, 1)
                transparent = index
            i += 2
            while data[i]:
                i += 1 + data[i]
            i += 1
        elif block == 0x2C:
            images += 1
            x, y, w, h, flags = struct.unpack_from("<HHHHB", data, i + 1)
            expect("image rectangle", (x, y, w, h), (0, 0) + size)
            expect("local colour table flag", flags >> 7, 0)
            expect("interlace flag", (flags >> 6) & 1, 0)
            min_size = data[i + 10]
            i += 11
            chunks = []
            while data[i]:
                chunks.append(data[i + 1:i + 1 + data[i]])
                i += 1 + data[i]
            i += 1
            pixels = lzw_decode(min_size, b"".join(chunks), w * h)
        else:
            raise Bad(f"unknown block 0x{block:02x} at byte {i}")
    expect("images", images, 1)
    expect("transparent index", transparent, 255)
    expect("pixel count", len(pixels), size[0] * size[1])
    if 255 not in pixels or all(p == 255 for p in pixels):
        raise Bad("needs both transparent and opaque pixels")
    white = [p for p in set(pixels) - {255} if table[3 * p:3 * p + 3] == b"\xff\xff\xff"]
    if white:
        raise Bad(f"opaque indices {white} are white too, like the transparent one")


def check_ico(data, _size):
    reserved, kind, count = struct.unpack_from("<HHH", data)
    expect("icon header", (reserved, kind), (0, 1))
    expect("image count", count, 15)
    found = []
    for k in range(count):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * k)
        w, h = w or 256, h or 256
        image = data[offset:offset + length]
        where = f"image {k} ({w}x{h}, {bpp} bpp)"
        if len(image) != length:
            raise Bad(f"{where}: data runs past the end of the file")
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            raise Bad(f"{where}: stored as PNG")
        (header, dw, dh, dplanes, dbpp, compression, _, _, _, used, _) = struct.unpack_from("<IiiHHIIiiII", image)
        expect(f"{where}: size", (w, h), (w, w))
        expect(f"{where}: planes", (planes, dplanes), (1, 1))
        expect(f"{where}: DIB header size", header, 40)
        expect(f"{where}: DIB size (height doubled for the mask)", (dw, dh), (w, 2 * h))
        expect(f"{where}: DIB bits per pixel", dbpp, bpp)
        expect(f"{where}: compression", compression, 0)
        expect(f"{where}: directory colour count", colours, 16 if bpp == 4 else 0)
        entries = (used or 1 << bpp) if bpp <= 8 else 0
        xor_row = (w * bpp + 31) // 32 * 4
        and_row = (w + 31) // 32 * 4
        expect(f"{where}: data length", length, 40 + 4 * entries + (xor_row + and_row) * h)
        if bpp == 32:
            alpha = {image[40 + 4 * p + 3] for p in range(w * h)}
            if not (0 in alpha and 255 in alpha):
                raise Bad(f"{where}: alpha channel lacks transparent or opaque pixels")
        found.append((w, bpp))
    expect("images (size, bpp)", sorted(found), ICON_IMAGES)


BY_EXTENSION = {".bmp": check_bmp, ".jpg": check_jpeg, ".gif": check_gif}


def checks(facts_program):
    facts = json.loads(subprocess.run([facts_program], check=True, capture_output=True,
                                      text=True).stdout)
    out = [(p["file"], BY_EXTENSION[os.path.splitext(p["file"])[1]], (p["width"], p["height"]))
           for p in facts["pictures"]]
    return out + [("bird.ico", check_ico, None)]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "assets", "pictures")
    passed, failed = 0, 0
    shipped = checks(sys.argv[1])
    for name, check, size in shipped:
        try:
            with open(os.path.join(folder, name), "rb") as f:
                check(f.read(), size)
            passed += 1
        except (Bad, OSError, struct.error, IndexError) as e:
            print(f"FAIL {name}: {e}")
            failed += 1
    extra = sorted(set(os.listdir(folder)) - {n for n, _, _ in shipped}) if os.path.isdir(folder) else []
    for name in extra:
        print(f"FAIL {name}: not a shipped picture")
        failed += 1
    print(f"check_pictures: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
