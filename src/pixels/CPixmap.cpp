#include "pixels/CPixmap.h"

#include <cstring>

#include "pixels/CBasicPixmap.h"
#include "pixels/CPixels.h"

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

// Zeroes the samples row by row, never the padding at the end of a row. Only
// the contiguous pixmaps can be reached here; the tiled kinds clear through
// the pixel fill.
void CPixmap::Clear()
{
    int const bits = GetPixBits();
    if (bits != 8 && bits != 16 && bits != 32)
        return;
    auto const* const basic = dynamic_cast<CBasicPixmap const*>(this);
    if (!basic)
        return;
    CPixels pixels;
    basic->Pixels(pixels);
    std::size_t const rowLength = static_cast<std::size_t>(pixels.GetWidth()) * (bits / 8);
    if (rowLength == 0)
        return;
    for (int p = 0; p < pixels.GetPlaneCount(); ++p) {
        unsigned char* row = pixels.GetPtr(p);
        for (int y = 0; y < pixels.GetHeight(); ++y, row += pixels.GetRowBytes())
            std::memset(row, 0, rowLength);
    }
}

} // namespace Dravon
