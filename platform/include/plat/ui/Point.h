#pragma once

namespace plat::ui {

// A point in the platform's coordinates: on the screen the origin is at the
// bottom left of the primary screen and y grows upwards.
struct Point {
    double x { 0.0 };
    double y { 0.0 };

    friend bool operator==(Point const&, Point const&) = default;
};

} // namespace plat::ui
