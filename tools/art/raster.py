"""What the artwork scripts share: pictures computed pixel by pixel with
4 x 4 supersampling and written as RGBA PNGs into resources/images/."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "images"))
SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 or None, at a sample point;
    averaged over the supersamples of each pixel (premultiplied)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    c = shade(x, y)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(min(1.0, acc[i] / n / a) * 255)) for i in range(3))
                           + (int(round(a * 255)),))
        rows.append(row)
    return rows


def grey(v, a=1.0):
    return (v / 255.0, v / 255.0, v / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def transpose(rows):
    return [list(col) for col in zip(*rows)]


OUTSIDE, RIM, INSIDE = 0, 1, 2


def rounded_box(x, y, width, height, radius):
    """Where (x, y) lies in a box of the given size with rounded corners and
    a one-pixel rim: OUTSIDE, RIM or INSIDE."""
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    d = math.hypot(x - cx, y - cy)
    if d > radius:
        return OUTSIDE
    if d > radius - 1.0 or x < 1.0 or x > width - 1.0 or y < 1.0 or y > height - 1.0:
        return RIM
    return INSIDE
