#pragma once

#include <cmath>
#include <iosfwd>

#include "core/CPointL.h"
#include "core/CPointT.h"

namespace Dravon {

// A point with double coordinates: mouse locations and the geometry of
// zooming.
class CPointD : public CPointT<double> {
public:
    using CPointT<double>::CPointT;

    // The pixel that holds the point: both fields rounded down (-0.5 gives
    // -1).
    CPointL ToLPointForRectContainment() const
    {
        return CPointL(TruncToInt32(std::floor(x)), TruncToInt32(std::floor(y)));
    }
    // The nearest integer point, halves rounding towards plus infinity (2.5
    // gives 3, -2.5 gives -2).
    CPointL RoundLPoint() const { return CPointL(TruncToInt32(std::floor(x + 0.5)), TruncToInt32(std::floor(y + 0.5))); }

    static CPointD const kZero;
};

inline constexpr CPointD CPointD::kZero {};

void PrintTo(CPointD const& point, std::ostream* out);

} // namespace Dravon
