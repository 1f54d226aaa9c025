#pragma once

#include <ostream>

namespace Dravon {

// An integer point, x then y. Scroll messages carry points by value, so the
// type lives in the core; the rest of the geometry belongs to the drawing
// library.
class CPointL {
public:
    constexpr CPointL() = default;
    constexpr CPointL(int x, int y) : x(x), y(y) {}

    friend constexpr bool operator==(CPointL const&, CPointL const&) = default;

    int x = 0;
    int y = 0;
};

inline void PrintTo(CPointL const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
