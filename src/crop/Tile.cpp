/*
 * Derives a tile's inner and outer rectangles in buffer-relative coordinates and builds a tile
 * outward from its inner rectangle, clamping results to the 32-bit range.
 */
#include "crop/Tile.h"

#include "crop/CropNumeric.h"

namespace CropPhotos {

IRect32 Tile::innerRelativeIRect32() const
{
    return IRect32 {margin, margin, detail::Saturated(std::int64_t(height) - margin),
                    detail::Saturated(std::int64_t(width) - margin)};
}

IRect32 Tile::outerRelativeIRect32() const { return IRect32 {0, 0, height, width}; }

void Tile::setInner(std::int32_t innerLeft, std::int32_t innerTop, std::int32_t innerWidth, std::int32_t innerHeight,
                    std::int32_t innerMargin)
{
    // The sums run in 64 bits and are saturated afterwards, so an extreme coordinate sticks at the
    // range's end instead of wrapping around.
    top = detail::Saturated(std::int64_t(innerTop) - innerMargin);
    left = detail::Saturated(std::int64_t(innerLeft) - innerMargin);
    height = detail::Saturated(std::int64_t(innerHeight) + 2 * std::int64_t(innerMargin));
    width = detail::Saturated(std::int64_t(innerWidth) + 2 * std::int64_t(innerMargin));
    margin = innerMargin;
}

} // namespace CropPhotos
