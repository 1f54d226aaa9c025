#pragma once

#include <ostream>

#include "core/CPointT.h"

namespace Dravon {

// An integer point. Scroll messages carry points by value, so the geometry
// types live in the core.
class CPointL : public CPointT<int> {
public:
    using CPointT<int>::CPointT;

    static CPointL const kZero;
    static CPointL const kInfinite; // the largest value in both fields
};

inline constexpr CPointL CPointL::kZero {};
inline constexpr CPointL CPointL::kInfinite { 2147483647, 2147483647 };

inline void PrintTo(CPointL const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
