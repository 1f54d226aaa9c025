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
    ]
    for name, width, height, shade in pictures:
        write_png(os.path.join(OUT, name + ".png"), width, height, render(width, height, shade))


if __name__ == "__main__":
    main()
