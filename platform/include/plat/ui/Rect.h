#pragma once

#include "plat/ui/Point.h"

namespace plat::ui {

// A rectangle in the platform's coordinates: its origin is the corner with
// the smallest x and y (the bottom left on the screen, where y grows
// upwards).
struct Rect {
    Point origin;
    double width { 0.0 };
    double height { 0.0 };

    // The right and top edges are outside.
    bool contains(Point p) const
    {
        return p.x >= origin.x && p.x < origin.x + width && p.y >= origin.y && p.y < origin.y + height;
    }

    friend bool operator==(Rect const&, Rect const&) = default;
};

} // namespace plat::ui
