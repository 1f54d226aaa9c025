#pragma once

// Where text or a glyph left its ink in a window's raster.

#include <cstdint>
#include <cstdlib>

#include "core/CRectL.h"
#include "support/ApprovedPicture.h"

namespace Dravon::test {

// The pixel of a rectangle farthest from the background: where the ink is
// fullest. The background when there is no ink.
inline std::uint32_t Ink(ArgbRaster const& raster, CRectL const& rect, std::uint32_t background)
{
    std::uint32_t ink = background;
    int most = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            std::uint32_t const p = raster.At(x, y);
            int distance = 0;
            for (int shift : {16, 8, 0})
                distance += std::abs(int(p >> shift & 0xFF) - int(background >> shift & 0xFF));
            if (distance > most) {
                most = distance;
                ink = p;
            }
        }
    }
    return ink;
}

} // namespace Dravon::test
