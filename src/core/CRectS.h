#pragma once

#include <ostream>

#include "core/CRectT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// A rectangle with 16-bit coordinates. Made from a rectangle of another width
// it converts each field as CoordinateCast does.
class CRectS : public CRectT<short> {
public:
    using CRectT<short>::CRectT;
    constexpr CRectS() = default;
    template <class U>
    constexpr CRectS(CRectT<U> const& rect)
        : CRectT<short>(CoordinateCast<short>(rect.left), CoordinateCast<short>(rect.top),
                        CoordinateCast<short>(rect.right), CoordinateCast<short>(rect.bottom))
    {
    }
    template <class U>
    constexpr CRectS& operator=(CRectT<U> const& rect)
    {
        return *this = CRectS(rect);
    }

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
