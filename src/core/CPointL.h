#pragma once

#include <ostream>

#include "core/CPointT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// An integer point. Scroll messages carry points by value, so the geometry
// types live in the core. Made from a point of another width it converts each
// field as CoordinateCast does.
class CPointL : public CPointT<int> {
public:
    using CPointT<int>::CPointT;
    constexpr CPointL() = default;
    template <class U>
    constexpr CPointL(CPointT<U> const& point)
        : CPointT<int>(CoordinateCast<int>(point.x), CoordinateCast<int>(point.y))
    {
    }
    template <class U>
    constexpr CPointL& operator=(CPointT<U> const& point)
    {
        return *this = CPointL(point);
    }

    static CPointL const kZero;
    static CPointL const kInfinite; // the largest value in both fields
};

inline constexpr CPointL CPointL::kZero {};
inline constexpr CPointL CPointL::kInfinite { 2147483647, 2147483647 };

inline void PrintTo(CPointL const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
