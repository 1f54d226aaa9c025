#!/usr/bin/env python3
"""Draws the skin images of the check boxes and radio buttons, as RGBA PNGs
in resources/images/, with the shared raster helpers (raster.py):

    python3 tools/art/draw_button_art.py

CheckBoxes.png: six 16 x 16 cells in a row: unchecked, checked and mixed,
then the same pressed. RadioButtons.png: four cells: off and on, then the
same pressed. A light rounded box (a circle) with a grey rim; the mark in
the theme's selection blue; pressed faces a shade darker.
"""

import math
import os

from raster import OUT, grey, mix, render, write_png

CELL = 16
BLUE = (0x1E / 255.0, 0x76 / 255.0, 0xE3 / 255.0, 1.0)


def rounded_box_distance(x, y, left, top, size, radius):
    """Distance outside a rounded square (negative inside)."""
    cx = min(max(x, left + radius), left + size - radius)
    cy = min(max(y, top + radius), top + size - radius)
    return math.hypot(x - cx, y - cy) - radius


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def face(pressed, t):
    top, bottom = (0xE6, 0xF8) if not pressed else (0xC8, 0xDC)
    return mix(grey(top), grey(bottom), t)


def check_shade(state, pressed):
    def shade(x, y):
        d = rounded_box_distance(x, y, 1.5, 1.5, 13.0, 3.0)
        if d > 0.5:
            return None
        if d > -0.8:
            return grey(0x80)
        if state == "checked" and min(segment_distance(x, y, 4.5, 8.0, 7.0, 10.8),
                                      segment_distance(x, y, 7.0, 10.8, 11.8, 4.8)) < 1.1:
            return BLUE
        if state == "mixed" and segment_distance(x, y, 4.5, 8.0, 11.5, 8.0) < 1.1:
            return BLUE
        return face(pressed, (y - 2) / 12.0)
    return shade


def radio_shade(on, pressed):
    def shade(x, y):
        d = math.hypot(x - 8.0, y - 8.0)
        if d > 7.0:
            return None
        if d > 6.0:
            return grey(0x80)
        if on and d < 2.8:
            return BLUE
        return face(pressed, (y - 2) / 12.0)
    return shade


def strip(shades):
    cells = [render(CELL, CELL, s) for s in shades]
    return [sum((cell[row] for cell in cells), []) for row in range(CELL)]


def main():
    os.makedirs(OUT, exist_ok=True)
    checks = [check_shade(s, p) for p in (False, True) for s in ("unchecked", "checked", "mixed")]
    write_png(os.path.join(OUT, "CheckBoxes.png"), CELL * len(checks), CELL, strip(checks))
    radios = [radio_shade(on, p) for p in (False, True) for on in (False, True)]
    write_png(os.path.join(OUT, "RadioButtons.png"), CELL * len(radios), CELL, strip(radios))


if __name__ == "__main__":
    main()
