#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

#include "core/CoordinateCast.h"

namespace Dravon {

// A rectangle over one coordinate type: left, top, right and bottom, in that
// order, with y growing downwards. It covers the half-open ranges
// [left, right) and [top, bottom), and is empty when left >= right or
// top >= bottom. The named widths (CRectS, CRectL, CRectF, CRectD) derive from
// it and inherit its constructors, the converting one included: made from a
// rectangle of another width, a rectangle converts each field as
// CoordinateCast does, and assigning one converts it the same way.
template <class T>
class CRectT {
public:
    constexpr CRectT() = default;
    constexpr CRectT(T left, T top, T right, T bottom) : left(left), top(top), right(right), bottom(bottom) {}
    template <class U>
        requires(!std::same_as<U, T>)
    constexpr CRectT(CRectT<U> const& rect)
        : left(CoordinateCast<T>(rect.left))
        , top(CoordinateCast<T>(rect.top))
        , right(CoordinateCast<T>(rect.right))
        , bottom(CoordinateCast<T>(rect.bottom))
    {
    }

    // Integer sizes are taken modulo the width of T, never by overflowing.
    constexpr T Width() const { return Difference(right, left); }
    constexpr T Height() const { return Difference(bottom, top); }
    constexpr bool IsEmpty() const { return !(left < right) || !(top < bottom); }

    friend constexpr bool operator==(CRectT const&, CRectT const&) = default;

    T left = T();
    T top = T();
    T right = T();
    T bottom = T();

private:
    static constexpr T Difference(T high, T low)
    {
        if constexpr (std::integral<T>)
            return static_cast<T>(static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low));
        else
            return high - low;
    }
};

// The overlap of two rectangles of one width (empty when they do not meet,
// its edges as the two give them) and the smallest rectangle holding both.
template <class R>
    requires std::derived_from<R, CRectT<decltype(R::left)>>
constexpr R Intersection(R const& a, R const& b)
{
    return R(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom));
}

template <class R>
    requires std::derived_from<R, CRectT<decltype(R::left)>>
constexpr R Union(R const& a, R const& b)
{
    return R(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
             std::max(a.bottom, b.bottom));
}

} // namespace Dravon
