#pragma once

// What list box tests share: square icons of a size and colour made in
// memory.

#include <memory>

#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "pixels/CMemoryPixmap.h"

namespace Dravon::test {

// An opaque square icon of one colour (0xRRGGBB), in every state.
inline CIconSet SquareIcon(int size, unsigned int colour)
{
    auto pixmap = std::make_unique<CMemoryPixmap>(8, size, size, 4, 1, 0u);
    unsigned char const planes[4] = {0xFF, static_cast<unsigned char>(colour >> 16),
                                     static_cast<unsigned char>(colour >> 8), static_cast<unsigned char>(colour)};
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixmap->Base()[p * pixmap->GetPlaneBytes() + y * pixmap->GetRowBytes() + x] = planes[p];
    CIcon const icon(std::move(pixmap), nullptr);
    CIconSet set;
    set.SetIcons(icon, icon, icon, icon, icon, icon);
    return set;
}

} // namespace Dravon::test
