#pragma once

// The host rectangles the preview computes with: top, left, bottom, right,
// bottom and right exclusive, in 32 bits (VRect) or as the record keeps
// them in 16 bits (Rect).

#include <algorithm>
#include <cstdint>

#include "host/HostInterface.h"

namespace Project::preview {

inline std::int32_t FloorDiv(std::int32_t a, std::int32_t b)
{
    std::int32_t const q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

inline std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return -FloorDiv(-a, b); }

inline std::int16_t Narrow(std::int64_t value)
{
    return std::int16_t(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
}

inline std::int32_t Clamp32(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

inline VRect Widen(Rect const& r) { return VRect {r.top, r.left, r.bottom, r.right}; }

inline Rect Narrow(VRect const& r) { return Rect {Narrow(r.top), Narrow(r.left), Narrow(r.bottom), Narrow(r.right)}; }

inline std::int32_t Width(VRect const& r) { return r.right - r.left; }
inline std::int32_t Height(VRect const& r) { return r.bottom - r.top; }
inline bool IsEmpty(VRect const& r) { return r.left >= r.right || r.top >= r.bottom; }

// Every pixel of the inner rectangle is one of the outer's.
inline bool Contains(VRect const& outer, VRect const& inner)
{
    return outer.top <= inner.top && outer.left <= inner.left && outer.bottom >= inner.bottom
        && outer.right >= inner.right;
}

inline VRect Intersection(VRect const& a, VRect const& b)
{
    return VRect {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                  std::min(a.right, b.right)};
}

// Divided by the step, the top and left rounding down and the bottom and
// right up: the reduced rectangle covers every pixel of the rectangle.
inline VRect Reduced(VRect const& r, std::int32_t step)
{
    return VRect {FloorDiv(r.top, step), FloorDiv(r.left, step), CeilDiv(r.bottom, step), CeilDiv(r.right, step)};
}

// Edge by edge.
inline VRect Offset(VRect const& r, VRect const& by)
{
    return VRect {Clamp32(std::int64_t(r.top) + by.top), Clamp32(std::int64_t(r.left) + by.left),
                  Clamp32(std::int64_t(r.bottom) + by.bottom), Clamp32(std::int64_t(r.right) + by.right)};
}

} // namespace Project::preview
