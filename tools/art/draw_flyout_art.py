#!/usr/bin/env python3
"""Draws the flyout button of the menu popups as RGBA PNGs in
resources/images/, pixel by pixel with 4 x 4 supersampling, so that it can
be drawn again after a change:

    python3 tools/art/draw_flyout_art.py

ZUBFlyout (18 x 13, the flyout's default size) and ZUBFlyoutPressed: a
small rounded button with a grey rim, its light face shaded from top to
bottom, and a dark pop-down triangle in its middle; the pressed face is a
shade darker, as a pressed tab box is. The other states (inactive,
disabled) are the normal picture dimmed by the icon set.
"""

import os

from raster import INSIDE, OUT, OUTSIDE, RIM, grey, mix, render, rounded_box, write_png

WIDTH, HEIGHT = 18, 13
RADIUS = 3.5
# The triangle: its base along y = TOP from x = LEFT to RIGHT, its point at
# the middle of the base, y = TIP.
LEFT, RIGHT, TOP, TIP = 5.0, 13.0, 4.0, 8.0


def triangle(x, y):
    if y < TOP or y > TIP:
        return False
    half = (RIGHT - LEFT) / 2.0 * (TIP - y) / (TIP - TOP)
    return abs(x - (LEFT + RIGHT) / 2.0) <= half


def flyout_shade(pressed):
    rim = grey(0x70) if pressed else grey(0x80)
    top, bottom = (grey(0xC4), grey(0xD6)) if pressed else (grey(0xF6), grey(0xDA))
    ink = grey(0x30)

    def shade(x, y):
        where = rounded_box(x, y, WIDTH, HEIGHT, RADIUS)
        if where == OUTSIDE:
            return None
        if where == RIM:
            return rim
        if triangle(x, y):
            return ink
        return mix(top, bottom, y / HEIGHT)

    return shade


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pressed in (("ZUBFlyout", False), ("ZUBFlyoutPressed", True)):
        rows = render(WIDTH, HEIGHT, flyout_shade(pressed))
        write_png(os.path.join(OUT, name + ".png"), WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
