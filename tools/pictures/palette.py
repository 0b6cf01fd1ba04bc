"""Raw RGBA input and a deterministic median-cut palette, shared by the GIF
and ICO writers (standard library only)."""


def read_rgba(path, width, height):
    """Pixels of a raw 8-bit RGBA file as a list of (r, g, b, a) tuples."""
    data = open(path, "rb").read()
    if len(data) != width * height * 4:
        raise SystemExit(f"{path}: {len(data)} bytes, not {width}x{height} RGBA")
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]


def median_cut(colours, count):
    """Up to `count` palette colours for the given list of RGB tuples.

    Boxes are split at the median of their widest channel, the box with the
    most pixels (weighted by its range) first; each box gives its mean colour.
    """
    distinct = sorted(set(colours))
    if len(distinct) <= count:
        return distinct
    boxes = [sorted(colours)]

    def score(box):
        spans = [max(c[i] for c in box) - min(c[i] for c in box) for i in range(3)]
        return max(spans) * len(box), spans

    while len(boxes) < count:
        best = max(range(len(boxes)), key=lambda i: (score(boxes[i])[0], -i))
        box = boxes[best]
        value, spans = score(box)
        if value == 0:
            break
        channel = spans.index(max(spans))
        box.sort(key=lambda c: (c[channel], c))
        mid = len(box) // 2
        # Never split a run of equal values across both halves.
        while 0 < mid < len(box) and box[mid - 1][channel] == box[mid][channel]:
            mid += 1
        if mid >= len(box):
            mid = len(box) // 2
            while mid > 0 and box[mid - 1][channel] == box[mid][channel]:
                mid -= 1
        if mid == 0:
            break
        boxes[best:best + 1] = [box[:mid], box[mid:]]
    palette = []
    for box in boxes:
        n = len(box)
        palette.append(tuple((sum(c[i] for c in box) + n // 2) // n for i in range(3)))
    return palette


def mapper(palette):
    """Returns a function giving the index of the nearest palette colour."""
    cache = {}

    def index(rgb):
        i = cache.get(rgb)
        if i is None:
            i = min(range(len(palette)),
                    key=lambda k: sum((a - b) ** 2 for a, b in zip(palette[k], rgb)))
            cache[rgb] = i
        return i
    return index
