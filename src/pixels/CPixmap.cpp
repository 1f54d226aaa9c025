#include "pixels/CPixmap.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "pixels/PixelPrimitives.h"

namespace Dravon {

CPointL CPixmap::Origin() const
{
    CPointL origin;
    GetOrigin(origin);
    return origin;
}

CRectL CPixmap::Bounds() const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

void CPixmap::SetBounds(CRectL const& bounds)
{
    SetDimensions(bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetOriginXY(bounds.left, bounds.top);
}

CRectL CPixmap::ClipRect(CRectL const& rect) const
{
    CRectL const own = Bounds();
    CRectL const clipped(std::max(rect.left, own.left), std::max(rect.top, own.top), std::min(rect.right, own.right),
                         std::min(rect.bottom, own.bottom));
    return clipped.IsEmpty() ? CRectL() : clipped;
}

CRectL CPixmap::BoundsAt(int x, int y, int width, int height)
{
    auto const edge = [](int start, int length) {
        return static_cast<int>(std::min<long>(static_cast<long>(start) + length, INT_MAX));
    };
    return CRectL(x, y, edge(x, width), edge(y, height));
}

CPointL CPixmap::Size() const
{
    CPointL size;
    GetSize(size);
    return size;
}

void CPixmap::SetSize(CPointL const& size) { SetDimensions(size.x, size.y); }

void CPixmap::SetEmpty()
{
    SetDimensions(0, 0);
    SetOriginXY(0, 0);
}

// A zero sample of the widest depth for every plane: FillPlanes reads each
// plane's value at the pixmap's own sample width and fills only 8, 16 and
// 32 bits, so tiled pixmaps clear as contiguous ones do.
void CPixmap::Clear()
{
    int const planes = GetPlanes();
    if (planes < 1 || GetWidth() < 1 || GetHeight() < 1)
        return;
    std::vector<std::uint64_t> const zeros(static_cast<std::size_t>(planes), 0);
    FillPlanes(*this, zeros.data(), 0, -1);
}

} // namespace Dravon
