#pragma once

#include <ostream>

#include "core/CPointT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// A point with 16-bit coordinates. Made from a point of another width it
// converts each field as CoordinateCast does.
class CPointS : public CPointT<short> {
public:
    using CPointT<short>::CPointT;
    constexpr CPointS() = default;
    template <class U>
    constexpr CPointS(CPointT<U> const& point)
        : CPointT<short>(CoordinateCast<short>(point.x), CoordinateCast<short>(point.y))
    {
    }
    template <class U>
    constexpr CPointS& operator=(CPointT<U> const& point)
    {
        return *this = CPointS(point);
    }

    static CPointS const kZero;
    static CPointS const kInfinite; // the largest value in both fields
};

inline constexpr CPointS CPointS::kZero {};
inline constexpr CPointS CPointS::kInfinite { 32767, 32767 };

inline void PrintTo(CPointS const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
