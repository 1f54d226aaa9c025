#pragma once

#include <ostream>

#include "core/CRectT.h"

namespace Dravon {

// A rectangle with 16-bit coordinates.
class CRectS : public CRectT<short> {
public:
    using CRectT<short>::CRectT;

    static CRectS const kZero;
    static CRectS const kInfinite; // the largest value in every field, left and top included
};

inline constexpr CRectS CRectS::kZero {};
inline constexpr CRectS CRectS::kInfinite { 32767, 32767, 32767, 32767 };

inline void PrintTo(CRectS const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
