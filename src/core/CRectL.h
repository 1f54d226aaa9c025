#pragma once

#include <ostream>

namespace Dravon {

// An integer rectangle: left, top, right and bottom, in that order, with y
// growing downwards. Right and bottom lie outside.
class CRectL {
public:
    constexpr CRectL() = default;
    constexpr CRectL(int left, int top, int right, int bottom) : left(left), top(top), right(right), bottom(bottom) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

    friend constexpr bool operator==(CRectL const&, CRectL const&) = default;

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline void PrintTo(CRectL const& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace Dravon
