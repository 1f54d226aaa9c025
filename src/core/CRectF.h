#pragma once

#include <ostream>

#include "core/CRectT.h"
#include "core/CoordinateCast.h"

namespace Dravon {

// A rectangle with 32-bit float coordinates. Made from a rectangle of another
// width it converts each field as CoordinateCast does.
class CRectF : public CRectT<float> {
public:
    using CRectT<float>::CRectT;
    constexpr CRectF() = default;
    template <class U>
    constexpr CRectF(CRectT<U> const& rect)
        : CRectT<float>(CoordinateCast<float>(rect.left), CoordinateCast<float>(rect.top),
                        CoordinateCast<float>(rect.right), CoordinateCast<float>(rect.bottom))
    {
    }
    template <class U>
    constexpr CRectF& operator=(CRectT<U> const& rect)
    {
        return *this = CRectF(rect);
    }

    static CRectF const kZero;
};

inline constexpr CRectF CRectF::kZero {};

inline void PrintTo(CRectF const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
