#!/usr/bin/env python3
"""Draws the slider artwork of the bundle: the groove images of the three
slider looks and the indicator button sets, as RGBA PNGs in
resources/images/. The pictures are computed here, pixel by pixel with 4 x 4
supersampling, so that they can be drawn again after a change:

    python3 tools/art/draw_slider_art.py

Grooves: a start cap, a middle piece (stretched along the track) and an end
cap for each orientation, cut from one rounded channel, darker on the side
the light does not reach. Buttons: a normal and a pressed picture of each
indicator, pointing up, down, left or right.
"""

import math
import os

from raster import OUT, OUTSIDE, RIM, grey, mix, render, rounded_box, transpose, write_png


# -- Grooves

def groove_shade(length, thickness):
    """A channel `length` long, `thickness` across, with round ends; along x,
    across y (0 the top)."""
    r = thickness / 2.0

    def shade(x, y):
        # Distance outside the rounded rectangle's core segment.
        cx = min(max(x, r), length - r)
        d = math.hypot(x - cx, y - r)
        if d > r:
            return None
        t = y / thickness
        # An inset channel: a dark rim above, lit below.
        if d > r - 1.0 and t < 0.5:
            return grey(0x80)
        if d > r - 1.0:
            return grey(0xB4)
        return mix(grey(0x9C), grey(0xD2), t)

    return shade


def draw_groove(prefix, cap, thickness):
    middle = 4
    total = 2 * cap + middle
    full = render(total, thickness, groove_shade(total, thickness))
    pieces = {
        "Left": [row[:cap] for row in full],
        "HMid": [row[cap:cap + middle] for row in full],
        "Right": [row[cap + middle:] for row in full],
    }
    for name, rows in pieces.items():
        write_png(os.path.join(OUT, f"{prefix}Groove{name}.png"), len(rows[0]), len(rows), rows)
    # The vertical pieces: the channel turned so that the rim lies left.
    for name, source in (("Top", "Left"), ("VMid", "HMid"), ("Bottom", "Right")):
        rows = transpose(pieces[source])
        write_png(os.path.join(OUT, f"{prefix}Groove{name}.png"), len(rows[0]), len(rows), rows)


# -- Buttons, each drawn pointing up, then turned

def inside_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def distance_to_polygon(points, x, y):
    best = 1e9
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def pointer_shade(width, height, pressed):
    """A thumb with a point at the top: shoulders at 45 % of the height."""
    shoulder = height * 0.45
    pts = [(width / 2.0, 0.3), (width - 0.3, shoulder), (width - 0.3, height - 0.3), (0.3, height - 0.3),
           (0.3, shoulder)]
    top = grey(0xD8 if pressed else 0xFC)
    bottom = grey(0xB0 if pressed else 0xDC)
    rim = grey(0x5E if pressed else 0x80)

    def shade(x, y):
        if not inside_polygon(pts, x, y):
            return None
        if distance_to_polygon(pts, x, y) < 1.0:
            return rim
        return mix(top, bottom, y / height)

    return shade


def block_shade(width, height, pressed):
    """A block with a slot down its middle, where a fill colour may show."""
    radius = 2.0
    face_top = grey(0xD4 if pressed else 0xF6)
    face_bottom = grey(0xB4 if pressed else 0xD8)
    rim = grey(0x5E if pressed else 0x80)
    slot = grey(0x9A if pressed else 0xB0)

    def shade(x, y):
        where = rounded_box(x, y, width, height, radius)
        if where == OUTSIDE:
            return None
        if where == RIM:
            return rim
        # The slot: three pixels wide in the middle, four to fourteen from
        # the bottom edge.
        if 3.0 <= x < 6.0 and height - 14.0 <= y < height - 4.0:
            return slot
        return mix(face_top, face_bottom, y / height)

    return shade


def knob_shade(width, height, pressed):
    """A round knob lit from above, with a mark where it points."""
    cx, cy = width / 2.0, height / 2.0
    rx, ry = width / 2.0 - 0.3, height / 2.0 - 0.3
    rim = grey(0x5E if pressed else 0x7A)
    light = grey(0xE0 if pressed else 0xFF)
    dark = grey(0xA8 if pressed else 0xC4)

    def shade(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        d = math.hypot(u, v)
        if d > 1.0:
            return None
        if d > 1.0 - 1.0 / min(rx, ry):
            return rim
        if abs(x - cx) < 1.0 and y < cy - 1.0 and y > 2.0:
            return grey(0x60)
        return mix(light, dark, (v + 1.0) / 2.0)

    return shade


def turned(rows, direction):
    """rows drawn pointing up, turned to point `direction`."""
    if direction == "Up":
        return rows
    if direction == "Dn":
        return [list(reversed(row)) for row in reversed(rows)]
    if direction == "Lf":
        return transpose(rows)
    # Right: the left picture mirrored.
    return [list(reversed(row)) for row in transpose(rows)]


def draw_buttons(name_of, width, height, shade_of):
    for pressed in (False, True):
        rows = render(width, height, shade_of(width, height, pressed))
        for direction in ("Up", "Dn", "Lf", "Rt"):
            picture = turned(rows, direction)
            suffix = "Pressed" if pressed else ""
            write_png(os.path.join(OUT, name_of(direction) + suffix + ".png"), len(picture[0]), len(picture),
                      picture)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Caps span the track's inset to the cap length; thickness the track's
    # across extent (standard 7 - 2, block 10 - 6, third look 9 - 3).
    draw_groove("Slider", 4, 5)
    draw_groove("Slider2", 1, 4)
    draw_groove("Slider3", 3, 6)
    # Along x across: standard 4 + 5 by 11 - 1, large 6 + 7 by 15 - 1,
    # block 4 + 5 by 16, third look 6 + 7 by 12.
    draw_buttons(lambda d: f"Slider{d}ButtonSm", 9, 10, pointer_shade)
    draw_buttons(lambda d: f"Slider{d}ButtonLg", 13, 14, pointer_shade)
    draw_buttons(lambda d: f"Slider2{d}Button", 9, 16, block_shade)
    draw_buttons(lambda d: f"Slider3{d}Button", 13, 12, knob_shade)


if __name__ == "__main__":
    main()
