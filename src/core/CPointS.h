#pragma once

#include <ostream>

#include "core/CPointT.h"

namespace Dravon {

// A point with 16-bit coordinates.
class CPointS : public CPointT<short> {
public:
    using CPointT<short>::CPointT;

    static CPointS const kZero;
    static CPointS const kInfinite; // the largest value in both fields
};

inline constexpr CPointS CPointS::kZero {};
inline constexpr CPointS CPointS::kInfinite { 32767, 32767 };

inline void PrintTo(CPointS const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
