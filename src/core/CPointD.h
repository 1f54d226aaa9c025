#pragma once

#include <iosfwd>

namespace Dravon {

// A point with double coordinates, x then y: mouse locations and the
// geometry of zooming.
class CPointD {
public:
    constexpr CPointD() = default;
    constexpr CPointD(double x, double y) : x(x), y(y) {}

    friend constexpr bool operator==(CPointD const&, CPointD const&) = default;

    double x = 0.0;
    double y = 0.0;
};

void PrintTo(CPointD const& point, std::ostream* out);

} // namespace Dravon
