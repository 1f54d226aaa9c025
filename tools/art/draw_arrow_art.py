#!/usr/bin/env python3
"""Draws the pop-down arrows of the drawing tools as RGBA PNGs in
resources/images/, pixel by pixel with 4 x 4 supersampling, so that they
can be drawn again after a change:

    python3 tools/art/draw_arrow_art.py

PopupDnArrowLg, PopupDnArrowMd and PopupDnArrowSm: a downward triangle,
9, 7 and 5 wide, in a mid grey that reads on a light and on a dark
face; drop-down buttons show one beside or instead of their icon.
"""

import os

from raster import OUT, grey, render, write_png

SIZES = (("PopupDnArrowLg", 9, 6), ("PopupDnArrowMd", 7, 5), ("PopupDnArrowSm", 5, 4))


def arrow_shade(width, height):
    """A triangle with its base along the top rows and its point at the
    bottom centre, a row of clear space below."""
    ink = grey(0xA6)
    tip = height - 1.0
    c = width / 2.0

    def shade(x, y):
        if y < 0.5 or y > tip:
            return None
        half = c * (tip - y) / (tip - 0.5)
        if abs(x - c) <= half:
            return ink
        return None

    return shade


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, width, height in SIZES:
        rows = render(width, height, arrow_shade(width, height))
        write_png(os.path.join(OUT, name + ".png"), width, height, rows)


if __name__ == "__main__":
    main()
