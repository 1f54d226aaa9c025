#pragma once

#include <ostream>

#include "core/CRectT.h"

namespace Dravon {

// An integer rectangle.
class CRectL : public CRectT<int> {
public:
    using CRectT<int>::CRectT;

    static CRectL const kZero;
    static CRectL const kInfinite; // the largest value in every field, left and top included
};

inline constexpr CRectL CRectL::kZero {};
inline constexpr CRectL CRectL::kInfinite { 2147483647, 2147483647, 2147483647, 2147483647 };

inline void PrintTo(CRectL const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
