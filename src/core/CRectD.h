#pragma once

#include <ostream>

#include "core/CRectT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// A rectangle with double coordinates. Made from a rectangle of another width
// it converts each field as CoordinateCast does.
class CRectD : public CRectT<double> {
public:
    using CRectT<double>::CRectT;
    constexpr CRectD() = default;
    template <class U>
    constexpr CRectD(CRectT<U> const& rect)
        : CRectT<double>(CoordinateCast<double>(rect.left), CoordinateCast<double>(rect.top),
                         CoordinateCast<double>(rect.right), CoordinateCast<double>(rect.bottom))
    {
    }
    template <class U>
    constexpr CRectD& operator=(CRectT<U> const& rect)
    {
        return *this = CRectD(rect);
    }

    static CRectD const kZero;
};

inline constexpr CRectD CRectD::kZero {};

inline void PrintTo(CRectD const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
