#!/usr/bin/env python3
"""Draws the filter About box's picture as an RGBA PNG in resources/images/,
pixel by pixel with 4 x 4 supersampling, so that it can be drawn again after
a change:

    python3 tools/art/draw_about_art.py

About: 400 x 350, the whole window. The upper part, down to y = 180, is a
banner: a deep blue that lightens towards the bottom, with a fan of three
overlapping frames (the frames of a picture sequence) leaning to the right
and a soft glow behind them. Below a thin rule lies a calm charcoal panel,
the dark of the user interface's theme, where the box writes its version
(from y = 190), its title (y = 220 to 240) and its lines (y = 250 to 342)
in the theme's light text.
"""

import math
import os

from raster import OUT, grey, mix, render, rounded_box, INSIDE, RIM, write_png

WIDTH = 400
HEIGHT = 350
BANNER = 180.0

TOP = (0x16 / 255.0, 0x2B / 255.0, 0x55 / 255.0, 1.0)
HORIZON = (0x3A / 255.0, 0x6E / 255.0, 0xB0 / 255.0, 1.0)
PANEL = grey(0x30)
RULE = grey(0x5A)

# The frames: centre, size, lean (degrees), fill.
FRAMES = [
    ((168.0, 92.0), (118.0, 84.0), -10.0, (0xE8 / 255.0, 0x9A / 255.0, 0x3C / 255.0)),
    ((200.0, 88.0), (118.0, 84.0), 0.0, (0x52 / 255.0, 0xB4 / 255.0, 0xA8 / 255.0)),
    ((232.0, 84.0), (118.0, 84.0), 10.0, (0x9C / 255.0, 0xC4 / 255.0, 0xF0 / 255.0)),
]


def over(base, top, alpha):
    return tuple(base[i] * (1 - alpha) + top[i] * alpha for i in range(3)) + (1.0,)


def frame_at(x, y, centre, size, lean):
    """Where (x, y) lies in a leaning frame with rounded corners."""
    cx, cy = centre
    a = math.radians(lean)
    dx, dy = x - cx, y - cy
    u = dx * math.cos(a) + dy * math.sin(a) + size[0] / 2.0
    v = -dx * math.sin(a) + dy * math.cos(a) + size[1] / 2.0
    return rounded_box(u, v, size[0], size[1], 6.0), u, v


def banner_shade(x, y):
    colour = mix(TOP, HORIZON, (y / BANNER) ** 1.4)
    # The glow behind the frames.
    glow = math.exp(-(((x - 200.0) / 120.0) ** 2 + ((y - 92.0) / 60.0) ** 2))
    colour = over(colour, (0.75, 0.85, 1.0), 0.35 * glow)
    for centre, size, lean, fill in FRAMES:
        # A soft shadow below and right of each frame.
        where, _, _ = frame_at(x - 3.0, y - 4.0, centre, size, lean)
        if where != 0:
            colour = over(colour, (0.0, 0.0, 0.1), 0.28)
        where, u, v = frame_at(x, y, centre, size, lean)
        if where == RIM:
            colour = over(colour, (1.0, 1.0, 1.0), 0.95)
        elif where == INSIDE:
            # A picture frame: a white mount round a window that shades
            # from the frame's colour at the top to a deeper one below.
            if 7.0 <= u <= size[0] - 7.0 and 7.0 <= v <= size[1] - 7.0:
                t = (v - 7.0) / (size[1] - 14.0)
                deep = tuple(c * 0.62 for c in fill)
                colour = mix(fill + (1.0,), deep + (1.0,), t)
            else:
                colour = over(colour, (0.97, 0.97, 0.99), 0.92)
    return colour


def about_shade(x, y):
    if y < BANNER:
        return banner_shade(x, y)
    if y < BANNER + 1.0:
        return RULE
    # The panel, a touch darker at its very bottom.
    return mix(PANEL, grey(0x26), max(0.0, (y - 300.0) / 50.0))


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = render(WIDTH, HEIGHT, about_shade)
    write_png(os.path.join(OUT, "About.png"), WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
