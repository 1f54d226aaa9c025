#!/usr/bin/env python3
"""Draws the tabbed frame's artwork of the bundle as RGBA PNGs in
resources/images/, pixel by pixel with 4 x 4 supersampling, so that it can
be drawn again after a change:

    python3 tools/art/draw_tab_art.py

The icon bar (light, for its dark title ink and grey lines):
- IconTabFillTop and IconTabFillBottom: the fills of the row of icon tabs
  (25 high) and of the title band under it, stretched across the bar;
- IconTabFillTopFront: the flat fill of a selected tab, and of the whole bar
  while the frame is disabled or inactive;
- IconTabBox: the box around a tab's icon (26 x 23): nothing for a tab that
  is neither pressed nor selected, a sunken rounded box for one that is
  (the pressed picture);
- IconTabFlyout: the arrow of the selected tab's flyout menu, under the bar.

The docking tabs' boxes, drawn from three pieces stretched to the box: a
left piece 17 wide with a rounded top-left corner, a centre piece, and a
right piece 28 wide whose edge slants down and out from 14 to 22 (a tab's
clickable shape ends 6 before its box). Each piece comes twice: a fill mask
(Tb2<Side><Piece>Fill, opaque where the tab is, stamped with the face) and
an outline over it (Tb2FrontLeftNoGrip, Tb2FrontCenter, ...). The front
(selected) tab has a darker rim and a highlight inside it, the back tabs a
lighter rim.

Text tabs' flyout box: Tb2FlyoutShapeFill, the mask of a small tab that the
frame stamps with its face, Tb2FlyoutShape its outline, and Tb2OptionFlyout
the arrow drawn in it, a normal and a pressed picture.
"""

import os

from raster import INSIDE, OUT, OUTSIDE, RIM, grey, mix, render, rounded_box, write_png


def gradient(top, bottom, height):
    return lambda x, y: mix(grey(top), grey(bottom), y / height)


def flat(value):
    return lambda x, y: grey(value)


def tab_box(width, height, pressed):
    """A rounded box with a darker rim, sunken when pressed; nothing when
    not."""
    if not pressed:
        return lambda x, y: None
    rim = grey(0x8A)
    top = grey(0xC4)
    bottom = grey(0xD6)

    def shade(x, y):
        where = rounded_box(x, y, width, height, 4.0)
        if where == OUTSIDE:
            return None
        if where == RIM:
            return rim
        return mix(top, bottom, y / height)

    return shade


def arrow(width, height, ink):
    """A triangle pointing down, filling the picture's width at its top."""

    def shade(x, y):
        if y < 0.5 or y > height - 0.5:
            return None
        half = (width / 2.0) * (1.0 - (y - 0.5) / (height - 1.0))
        return ink if abs(x - width / 2.0) <= half else None

    return shade


def flyout_shape(width, height, outline):
    """A small tab with rounded top corners: its outline, or its inside as
    a mask."""

    def shade(x, y):
        # Taller than the picture, so that only the top corners round.
        where = rounded_box(x, y, width, height + 6, 3.0)
        if where == OUTSIDE:
            return None
        if outline:
            return grey(0x70) if where == RIM and y < height - 1 else None
        return grey(0xFF) if where in (RIM, INSIDE) else None

    return shade


DOCK_TAB_HEIGHT = 18
DOCK_TAB_RADIUS = 3.0
DOCK_TAB_SLANT = (14.0, 22.0)


def dock_left_inside(x, y):
    """Inside the left piece: a rounded top-left corner."""
    r = DOCK_TAB_RADIUS
    if x < r and y < r:
        return (x - r) ** 2 + (y - r) ** 2 <= r ** 2
    return True


def dock_left_rim(x, y):
    r = DOCK_TAB_RADIUS
    if not dock_left_inside(x, y):
        return False
    if x < r and y < r:
        return (x - r) ** 2 + (y - r) ** 2 > (r - 1.0) ** 2
    return x < 1.0 or y < 1.0


def dock_slant(y):
    top, bottom = DOCK_TAB_SLANT
    return top + (bottom - top) * y / DOCK_TAB_HEIGHT


def dock_right_inside(x, y):
    return x <= dock_slant(y)


def dock_right_rim(x, y):
    return dock_right_inside(x, y) and (x > dock_slant(y) - 1.2 or y < 1.0)


def dock_centre_inside(x, y):
    return True


def dock_centre_rim(x, y):
    return y < 1.0


def dock_piece(inside, rim, fill, front):
    """The mask (fill) or the outline of a piece of a docking tab."""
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


def dock_tab_pictures():
    pieces = (
        ("Left", 17, dock_left_inside, dock_left_rim),
        ("Center", 4, dock_centre_inside, dock_centre_rim),
        ("Right", 28, dock_right_inside, dock_right_rim),
    )
    pictures = []
    for side in ("Front", "Back"):
        front = side == "Front"
        for name, width, inside, rim in pieces:
            outline = "Tb2%s%s%s" % (side, name, "NoGrip" if front and name == "Left" else "")
            pictures.append(("Tb2%s%sFill" % (side, name), width, DOCK_TAB_HEIGHT,
                             dock_piece(inside, rim, True, front)))
            pictures.append((outline, width, DOCK_TAB_HEIGHT, dock_piece(inside, rim, False, front)))
    return pictures


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = [
        ("IconTabFillTop", 8, 25, gradient(0xEE, 0xD2, 25)),
        ("IconTabFillBottom", 8, 18, gradient(0xF2, 0xE8, 18)),
        ("IconTabFillTopFront", 8, 25, flat(0xF6)),
        ("IconTabBox", 26, 23, tab_box(26, 23, False)),
        ("IconTabBoxPressed", 26, 23, tab_box(26, 23, True)),
        ("IconTabFlyout", 9, 6, arrow(9, 6, grey(0x40))),
        ("Tb2FlyoutShapeFill", 18, 15, flyout_shape(18, 15, False)),
        ("Tb2FlyoutShape", 18, 15, flyout_shape(18, 15, True)),
        ("Tb2OptionFlyout", 9, 6, arrow(9, 6, grey(0x9A))),
        ("Tb2OptionFlyoutPressed", 9, 6, arrow(9, 6, grey(0xE0))),
    ] + dock_tab_pictures()
    for name, width, height, shade in pictures:
        write_png(os.path.join(OUT, name + ".png"), width, height, render(width, height, shade))


if __name__ == "__main__":
    main()
