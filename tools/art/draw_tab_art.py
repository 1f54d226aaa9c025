#!/usr/bin/env python3
"""Draws the docking tabs' artwork of the bundle as RGBA PNGs in
resources/images/, pixel by pixel with 4 x 4 supersampling, so that it can
be drawn again after a change:

    python3 tools/art/draw_tab_art.py

A tab box is drawn from three pieces stretched to the box: a left piece 17
wide with a rounded top-left corner, a centre piece, and a right piece 28
wide whose edge slants down and out from 14 to 22 (the tab's clickable
shape ends 6 before the box). Each piece comes twice: a fill mask (opaque
where the tab is, stamped with the face colour) and an outline drawn over
it. The front (selected) tab has a darker rim and a highlight inside it;
the back tabs a lighter rim. The popup box of a dock: a rounded square
mask and outline, and a small arrow pointing down, darker in its rollover
picture.
"""

import os

from raster import OUT, OUTSIDE, RIM, grey, render, rounded_box, write_png

HEIGHT = 18
LEFT = 17
CENTRE = 4
RIGHT = 28
RADIUS = 3.0
SLANT_TOP = 14.0
SLANT_BOTTOM = 22.0


def left_inside(x, y):
    """Inside the left piece: a rounded top-left corner."""
    if x < RADIUS and y < RADIUS:
        return (x - RADIUS) ** 2 + (y - RADIUS) ** 2 <= RADIUS ** 2
    return True


def left_rim(x, y):
    if not left_inside(x, y):
        return False
    if x < RADIUS and y < RADIUS:
        return (x - RADIUS) ** 2 + (y - RADIUS) ** 2 > (RADIUS - 1.0) ** 2
    return x < 1.0 or y < 1.0


def slant(y):
    return SLANT_TOP + (SLANT_BOTTOM - SLANT_TOP) * y / HEIGHT


def right_inside(x, y):
    return x <= slant(y)


def right_rim(x, y):
    return right_inside(x, y) and (x > slant(y) - 1.2 or y < 1.0)


def piece(inside, rim, fill, front):
    """The mask (fill) or the outline of a piece."""
    edge = grey(0x6E if front else 0x9A)
    light = grey(0xFF, 0.7)

    def shade(x, y):
        if not inside(x, y):
            return None
        if fill:
            return grey(0xFF)
        if rim(x, y):
            return edge
        if front and (y < 2.0 or rim(x - 1.0, y) and x >= 1.0):
            return light
        return None

    return shade


def centre_inside(x, y):
    return True


def centre_rim(x, y):
    return y < 1.0


def popup_shade(kind, rollover=False):
    size = 16

    def shade(x, y):
        where = rounded_box(x - 1, y - 1, size, size, 3.0)
        if kind == "fill":
            return None if where == OUTSIDE else grey(0xFF)
        if kind == "outline":
            return grey(0x8C) if where == RIM else None
        # A small arrow pointing down in the middle.
        cx, top = 9.0, 7.0
        if top <= y <= top + 4.0 and abs(x - cx) <= (top + 4.0 - y):
            return grey(0x20 if rollover else 0x50)
        return None

    return shade


def main():
    os.makedirs(OUT, exist_ok=True)
    pieces = {
        "Left": (LEFT, left_inside, left_rim),
        "Center": (CENTRE, centre_inside, centre_rim),
        "Right": (RIGHT, right_inside, right_rim),
    }
    for side in ("Front", "Back"):
        for name, (width, inside, rim) in pieces.items():
            front = side == "Front"
            outline = "Tb2%s%s%s.png" % (side, name, "NoGrip" if front and name == "Left" else "")
            fill = "Tb2%s%sFill.png" % (side, name)
            write_png(os.path.join(OUT, fill), width, HEIGHT, render(width, HEIGHT, piece(inside, rim, True, front)))
            write_png(os.path.join(OUT, outline), width, HEIGHT,
                      render(width, HEIGHT, piece(inside, rim, False, front)))
    write_png(os.path.join(OUT, "Tb2FlyoutShapeFill.png"), 18, 18, render(18, 18, popup_shade("fill")))
    write_png(os.path.join(OUT, "Tb2FlyoutShape.png"), 18, 18, render(18, 18, popup_shade("outline")))
    write_png(os.path.join(OUT, "Tb2OptionFlyout.png"), 18, 18, render(18, 18, popup_shade("arrow")))
    write_png(os.path.join(OUT, "Tb2OptionFlyoutRollover.png"), 18, 18, render(18, 18, popup_shade("arrow", True)))


if __name__ == "__main__":
    main()
