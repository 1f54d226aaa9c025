#pragma once

// Icon images as plain samples, for comparing whole images in tests and fuzz
// targets, and the model of the dimming that icon sets give their inactive
// pictures.

#include <vector>

#include "pixels/CMemoryPixmap.h"

namespace Dravon::test {

using Planes = std::vector<std::vector<unsigned char>>;

// A pixmap's 8-bit samples, plane by plane, row after row; none for a null
// pixmap.
inline Planes PlanesOf(CMemoryPixmap const* pixmap)
{
    if (!pixmap)
        return {};
    Planes planes(pixmap->GetPlanes());
    for (int p = 0; p < pixmap->GetPlanes(); ++p)
        for (int y = 0; y < pixmap->GetHeight(); ++y) {
            unsigned char const* row = pixmap->Base() + p * pixmap->GetPlaneBytes() + y * pixmap->GetRowBytes();
            planes[p].insert(planes[p].end(), row, row + pixmap->GetWidth());
        }
    return planes;
}

// The planes dimmed to 0.4: the alpha (the last plane of two or four) has
// every sample v replaced by (v * 102 + 127) / 255; other images stay.
inline Planes DimmedAlpha(Planes planes)
{
    if (planes.size() == 2 || planes.size() == 4)
        for (unsigned char& v : planes.back())
            v = static_cast<unsigned char>((v * 102 + 127) / 255);
    return planes;
}

} // namespace Dravon::test
