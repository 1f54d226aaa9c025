#pragma once

#include <ostream>

#include "core/CPointT.h"

namespace Dravon {

// A point with 32-bit float coordinates.
class CPointF : public CPointT<float> {
public:
    using CPointT<float>::CPointT;

    static CPointF const kZero;
};

inline constexpr CPointF CPointF::kZero {};

inline void PrintTo(CPointF const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
