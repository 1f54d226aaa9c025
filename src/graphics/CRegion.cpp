#include "graphics/CRegion.h"

#include <algorithm>
#include <ostream>

namespace Dravon {
namespace {

CRectL Normal(CRectL const& rect) { return rect.IsEmpty() ? CRectL() : rect; }

} // namespace

CRegion::CRegion(CRectL const& rect) : mRect(Normal(rect)) {}

CRegion& CRegion::operator=(CRectL const& rect)
{
    mRect = Normal(rect);
    return *this;
}

void CRegion::Offset(int dx, int dy)
{
    if (IsEmpty())
        return;
    mRect = CRectL(mRect.left + dx, mRect.top + dy, mRect.right + dx, mRect.bottom + dy);
}

int CRegion::GetCGRects(plat::gfx::Rect* rects, int limit) const
{
    if (IsEmpty())
        return 0;
    if (limit >= 1)
        rects[0] = plat::gfx::Rect {{static_cast<double>(mRect.left), static_cast<double>(mRect.top)},
                                    static_cast<double>(mRect.Width()),
                                    static_cast<double>(mRect.Height())};
    return 1;
}

bool CRegion::IntersectF(CRegion const& a, CRegion const& b, CRegion& result)
{
    result = CRectL(std::max(a.mRect.left, b.mRect.left), std::max(a.mRect.top, b.mRect.top),
                    std::min(a.mRect.right, b.mRect.right), std::min(a.mRect.bottom, b.mRect.bottom));
    return !result.IsEmpty();
}

void PrintTo(CRegion const& region, std::ostream* out)
{
    if (region.IsEmpty()) {
        *out << "empty region";
        return;
    }
    *out << "region ";
    PrintTo(region.GetBounds(), out);
}

} // namespace Dravon
