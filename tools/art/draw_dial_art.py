#!/usr/bin/env python3
"""Draws the filter preview's dial cursor as an RGBA PNG in
resources/images/, pixel by pixel with 4 x 4 supersampling, so that it can
be drawn again after a change:

    python3 tools/art/draw_dial_art.py

Dial: a 16 x 16 knob seen from above, its hot spot the centre (8, 8): a
light face lit from above inside a dark rim, a white halo around the rim so
that it reads on a dark picture as on a light one, and a dark pointer from
the centre towards the upper right with a dot at the centre.
"""

import math
import os

from raster import OUT, grey, mix, render, write_png

SIZE = 16


def dial_shade(x, y):
    c = SIZE / 2.0
    d = math.hypot(x - c, y - c)
    if d > 7.9:
        return None
    if d > 7.0:
        return grey(0xFF)
    if d > 6.0:
        return grey(0x30)
    ink = grey(0x20)
    # The pointer: from the centre towards 45 degrees up and right, 1.4
    # pixels thick, reaching into the rim's edge.
    ux, uy = math.sqrt(0.5), -math.sqrt(0.5)
    along = (x - c) * ux + (y - c) * uy
    across = abs(-(x - c) * uy + (y - c) * ux)
    if 0.0 <= along <= 5.2 and across <= 0.7:
        return ink
    if d <= 1.3:
        return ink
    return mix(grey(0xF2), grey(0xB8), y / SIZE)


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = render(SIZE, SIZE, dial_shade)
    write_png(os.path.join(OUT, "Dial.png"), SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
