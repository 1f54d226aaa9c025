#!/usr/bin/env python3
"""Draws the zoom panel's artwork of the bundle as RGBA PNGs in
resources/images/, pixel by pixel with 4 x 4 supersampling, so that it can
be drawn again after a change:

    python3 tools/art/draw_zoom_art.py

ZoomMinus and ZoomPlus: round badges with a minus and a plus, for the
panel's two buttons (19 wide, 15 to 18 high), a normal and a pressed
picture each; mid-grey with a white sign, so that they read on a light and
on a dark face. ZoomBack: the backdrop of the two buttons side by side, a
rounded face with a divider between them. Each also at twice the size
(NAME2x.png), for screens of double resolution.
"""

import math
import os

from raster import OUT, OUTSIDE, RIM, grey, mix, render, rounded_box, write_png

BADGE = 12


def badge_shade(size, sign, pressed):
    """A disc `size` across with a rim, lit from above, and a sign: a bar
    across, and for a plus one down as well."""
    c = size / 2.0
    radius = c - 0.25
    rim = grey(0x4A if pressed else 0x62)
    top = grey(0x6E if pressed else 0x9C)
    bottom = grey(0x56 if pressed else 0x80)
    ink = grey(0xE6 if pressed else 0xFF)
    # The sign on whole pixels: 8 long, 2 thick, about the centre.
    arm = 4.0
    half = 1.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > radius:
            return None
        across = abs(y - c) <= half and abs(x - c) <= arm
        down = sign == "+" and abs(x - c) <= half and abs(y - c) <= arm
        if across or down:
            return ink
        if d > radius - 1.0:
            return rim
        return mix(top, bottom, y / size)

    return shade


def back_shade(width, height):
    """Two button faces side by side in one rounded shape, a divider between
    them."""
    radius = 4.0
    rim = grey(0x8C)
    face_top = grey(0xF4)
    face_bottom = grey(0xD6)
    divider = width / 2.0

    def shade(x, y):
        where = rounded_box(x, y, width, height, radius)
        if where == OUTSIDE:
            return None
        if where == RIM:
            return rim
        if abs(x - divider) < 0.5:
            return rim
        return mix(face_top, face_bottom, y / height)

    return shade


def draw(name, width, height, shade):
    """The picture at its size, and at twice its size (the same shapes
    sampled twice as finely) as NAME2x.png for double-resolution screens."""
    write_png(os.path.join(OUT, name + ".png"), width, height, render(width, height, shade))
    rows = render(2 * width, 2 * height, lambda x, y: shade(x / 2.0, y / 2.0))
    write_png(os.path.join(OUT, name + "2x.png"), 2 * width, 2 * height, rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, sign in (("ZoomMinus", "-"), ("ZoomPlus", "+")):
        for pressed in (False, True):
            suffix = "Pressed" if pressed else ""
            draw(name + suffix, BADGE, BADGE, badge_shade(BADGE, sign, pressed))
    # The two buttons: 19 wide each, the panel's 18 high.
    draw("ZoomBack", 38, 18, back_shade(38, 18))


if __name__ == "__main__":
    main()
