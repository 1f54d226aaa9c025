#pragma once

#include <ostream>

#include "core/CRectT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// An integer rectangle. Made from a rectangle of another width it converts
// each field as CoordinateCast does.
class CRectL : public CRectT<int> {
public:
    using CRectT<int>::CRectT;
    constexpr CRectL() = default;
    template <class U>
    constexpr CRectL(CRectT<U> const& rect)
        : CRectT<int>(CoordinateCast<int>(rect.left), CoordinateCast<int>(rect.top),
                      CoordinateCast<int>(rect.right), CoordinateCast<int>(rect.bottom))
    {
    }
    template <class U>
    constexpr CRectL& operator=(CRectT<U> const& rect)
    {
        return *this = CRectL(rect);
    }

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
