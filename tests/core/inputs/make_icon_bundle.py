#!/usr/bin/env python3
"""Writes the icon fixture bundle: IconBundle/Contents/Resources/ with the
icon resource index "IconResources.idx" and its two data files of PNG
images. It knows the index layout and PNG, and shares no code with the
framework; run it again after changing it:

    python3 tests/core/inputs/make_icon_bundle.py

Families (name: images as (resolution, state), sizes, hot spots):
    Alpha_133  (0,0) 16x16 blue, (0,2) 16x16 grey, (1,0) 32x32 blue,
               (1,4) 32x32 dark blue; hot spots (3,4) and (6,8)
    arrow      (0,0) 12x20, (1,0) 24x40; hot spot (1,1) and (2,2)
    Alpha_9    (0,6) 8x8 red
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "IconBundle", "Contents", "Resources")
SIGNATURE = b"Imagrix Icon Resource Index 1.0\n"


def png(width, height, rgb):
    """A truecolour PNG filled with one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height, 9))
            + chunk(b"IEND", b""))


FAMILIES = [
    ("Alpha_133", {"size": {0: (16, 16), 1: (32, 32)}, "hot": {0: (3, 4), 1: (6, 8)},
                   "images": {(0, 0): (0, 0, 255), (0, 2): (128, 128, 128),
                              (1, 0): (0, 0, 255), (1, 4): (0, 0, 96)}}),
    ("arrow", {"size": {0: (12, 20), 1: (24, 40)}, "hot": {0: (1, 1), 1: (2, 2)},
               "images": {(0, 0): (0, 0, 0), (1, 0): (0, 0, 0)}}),
    ("Alpha_9", {"size": {0: (8, 8)}, "hot": {},
                 "images": {(0, 6): (255, 0, 0)}}),
]
DATA_FILES = {0: "Icons.dat", 1: "Icons@2x.dat"}


def main():
    # Offset 0 marks an absent image, so each data file starts with a byte
    # that belongs to no image.
    data = {resolution: bytearray(b"\x00") for resolution in DATA_FILES}
    records = b""
    for name, family in FAMILIES:
        numbers = {"w": [0] * 4, "h": [0] * 4, "x": [0] * 4, "y": [0] * 4,
                   "offset": [0] * 32, "length": [0] * 32}
        for resolution, (w, h) in family["size"].items():
            numbers["w"][resolution], numbers["h"][resolution] = w, h
        for resolution, (x, y) in family["hot"].items():
            numbers["x"][resolution], numbers["y"][resolution] = x, y
        for (resolution, state), rgb in family["images"].items():
            w, h = family["size"][resolution]
            image = png(w, h, rgb)
            numbers["offset"][resolution * 8 + state] = len(data[resolution])
            numbers["length"][resolution * 8 + state] = len(image)
            data[resolution] += image
        metadata = b"".join(struct.pack("<" + "I" * len(numbers[key]), *numbers[key])
                            for key in ("w", "h", "x", "y", "offset", "length"))
        assert len(metadata) == 320
        records += name.encode().ljust(48, b"\x00") + metadata
    header = b"".join(DATA_FILES.get(r, "").encode().ljust(128, b"\x00") for r in range(4))
    os.makedirs(RESOURCES, exist_ok=True)
    with open(os.path.join(RESOURCES, "IconResources.idx"), "wb") as out:
        out.write(SIGNATURE + header + records)
    for resolution, name in DATA_FILES.items():
        with open(os.path.join(RESOURCES, name), "wb") as out:
            out.write(data[resolution])


if __name__ == "__main__":
    main()
