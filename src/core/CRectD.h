/*
 * Defines the zero rectangle and prints the four edges in order, as in (0, 0, 10, 5).
 */
#pragma once

#include <ostream>

#include "core/CRectT.h"

namespace Dravon {

// A rectangle with double coordinates.
class CRectD : public CRectT<double> {
public:
    using CRectT<double>::CRectT;

    // Defined below, since the class is still incomplete here.
    static CRectD const kZero;
};

inline constexpr CRectD CRectD::kZero {};

inline void PrintTo(CRectD const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
