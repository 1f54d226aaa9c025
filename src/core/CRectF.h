/*
 * Defines the zero rectangle and prints the four edges in order, as in (0, 0, 10, 5).
 */
#pragma once

#include <ostream>

#include "core/CRectT.h"

namespace Dravon {

// A rectangle with 32-bit float coordinates.
class CRectF : public CRectT<float> {
public:
    using CRectT<float>::CRectT;

    // Defined below, since the class is still incomplete here.
    static CRectF const kZero;
};

inline constexpr CRectF CRectF::kZero {};

inline void PrintTo(CRectF const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
