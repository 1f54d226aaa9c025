#pragma once

#include <ostream>

namespace Dravon {

// A point with 16-bit coordinates, x then y.
class CPointS {
public:
    constexpr CPointS() = default;
    constexpr CPointS(short x, short y) : x(x), y(y) {}

    friend constexpr bool operator==(CPointS const&, CPointS const&) = default;

    short x = 0;
    short y = 0;
};

inline void PrintTo(CPointS const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
