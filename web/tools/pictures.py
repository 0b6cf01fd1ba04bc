#!/usr/bin/python3
"""Pictures for the page that browsers cannot take as shipped.

  pictures.py bmp-to-png IN.bmp OUT.png [W H]    a 24-bit BMP as a lossless PNG, or its
                                                 top-left W x H pixels
  pictures.py ico-to-png IN.ico SIZE OUT.png    the 32-bit SIZE x SIZE image of an icon
"""
import struct
import sys
import zlib


def write_png(path, width, height, rows, colour_type):
    # rows: raw scanlines (RGB or RGBA bytes), top first.
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def bmp_to_png(src, dst, keep_width=None, keep_height=None):
    data = open(src, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{src}: not a BMP")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits != 24 or compression != 0:
        sys.exit(f"{src}: {bits}-bit BMP, compression {compression}: only plain 24-bit is taken")
    stride = (width * 3 + 3) & ~3
    bottom_up = height > 0
    height = abs(height)
    rows = []
    for y in range(height):
        row_index = height - 1 - y if bottom_up else y
        start = offset + row_index * stride
        bgr = data[start:start + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    if keep_width:
        rows = [r[:keep_width * 3] for r in rows[:keep_height]]
        width, height = min(width, keep_width), min(height, keep_height)
    write_png(dst, width, height, rows, 2)


def ico_to_png(src, size, dst):
    data = open(src, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        sys.exit(f"{src}: not an icon")
    for i in range(count):
        w, h = data[6 + i * 16], data[7 + i * 16]
        length, offset = struct.unpack_from("<II", data, 6 + i * 16 + 8)
        w, h = w or 256, h or 256
        image = data[offset:offset + length]
        if w != size or h != size or image[:4] == b"\x89PNG":
            continue
        header, bits, compression = struct.unpack_from("<I", image, 0)[0], *struct.unpack_from("<HI", image, 14)
        if bits != 32 or compression != 0:
            continue
        rows = []
        for y in range(size):
            start = header + (size - 1 - y) * size * 4  # bottom-up, B G R A
            bgra = image[start:start + size * 4]
            rgba = bytearray(len(bgra))
            rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = bgra[2::4], bgra[1::4], bgra[0::4], bgra[3::4]
            rows.append(bytes(rgba))
        write_png(dst, size, size, rows, 6)
        return
    sys.exit(f"{src}: no 32-bit {size}x{size} image")


if __name__ == "__main__":
    if len(sys.argv) in (4, 6) and sys.argv[1] == "bmp-to-png":
        bmp_to_png(sys.argv[2], sys.argv[3], *(int(a) for a in sys.argv[4:]))
    elif len(sys.argv) == 5 and sys.argv[1] == "ico-to-png":
        ico_to_png(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    else:
        sys.exit(__doc__)
