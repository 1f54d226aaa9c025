#pragma once

namespace Dravon {

// A point over one coordinate type, x (horizontal) then y (vertical). The
// named widths (CPointS, CPointL, CPointF, CPointD) derive from it and add the
// conversions between one another.
template <class T>
class CPointT {
public:
    constexpr CPointT() = default;
    constexpr CPointT(T x, T y) : x(x), y(y) {}

    friend constexpr bool operator==(CPointT const&, CPointT const&) = default;

    T x = T();
    T y = T();
};

} // namespace Dravon
