#pragma once

#include <concepts>

#include "core/CoordinateCast.h"

namespace Dravon {

// A point over one coordinate type, x (horizontal) then y (vertical). The
// named widths (CPointS, CPointL, CPointF, CPointD) derive from it and
// inherit its constructors, the converting one included: made from a point
// of another width, a point converts each field as CoordinateCast does, and
// assigning one converts it the same way.
template <class T>
class CPointT {
public:
    constexpr CPointT() = default;
    constexpr CPointT(T x, T y) : x(x), y(y) {}
    template <class U>
        requires(!std::same_as<U, T>)
    constexpr CPointT(CPointT<U> const& point) : x(CoordinateCast<T>(point.x)), y(CoordinateCast<T>(point.y))
    {
    }

    friend constexpr bool operator==(CPointT const&, CPointT const&) = default;

    T x = T();
    T y = T();
};

} // namespace Dravon
