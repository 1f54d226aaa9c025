#pragma once

#include <ostream>

#include "core/CPointT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// A point with 32-bit float coordinates. Made from a point of another width it
// converts each field as CoordinateCast does.
class CPointF : public CPointT<float> {
public:
    using CPointT<float>::CPointT;
    constexpr CPointF() = default;
    template <class U>
    constexpr CPointF(CPointT<U> const& point)
        : CPointT<float>(CoordinateCast<float>(point.x), CoordinateCast<float>(point.y))
    {
    }
    template <class U>
    constexpr CPointF& operator=(CPointT<U> const& point)
    {
        return *this = CPointF(point);
    }

    static CPointF const kZero;
};

inline constexpr CPointF CPointF::kZero {};

inline void PrintTo(CPointF const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
