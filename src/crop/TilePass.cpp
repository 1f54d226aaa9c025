/*
 * Prepares the tiling for a tiled pass and moves single tiles between an image and its buffers.
 * Lay and Plan share the same checks; a pass then either indexes the laid tiles or asks TileAt for
 * them one by one. Each tile is read with its margin and written back without it, and a non-zero
 * code from a read or write goes straight to the caller. A null progress object is accepted and
 * simply means no reports and no cancellation.
 */
#include "crop/TilePass.h"

#include "crop/An8BitImage.h"
#include "crop/CropNumeric.h"
#include "crop/CropResult.h"
#include "crop/GenProgress.h"
#include "crop/IRect32.h"
#include "crop/RawImageStruct.h"

#include <algorithm>

namespace CropPhotos::detail {

std::int32_t TilePass::Lay(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                           std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t margin,
                           std::initializer_list<RawImageStruct const*> buffers)
{
    return Prepare(left, top, width, height, tileWidth, tileHeight, margin, buffers, true);
}

std::int32_t TilePass::Plan(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                            std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t margin,
                            std::initializer_list<RawImageStruct const*> buffers)
{
    return Prepare(left, top, width, height, tileWidth, tileHeight, margin, buffers, false);
}

std::int32_t TilePass::Prepare(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                               std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t margin,
                               std::initializer_list<RawImageStruct const*> buffers, bool laid)
{
    if (width <= 0 || height <= 0)
        return kCropSuccess;
    if (tileWidth < 1 || tileHeight < 1)
        return kCropBufferTooSmall;
    // Tested in 64 bits before anything is stored, because the area's top and left are computed
    // below in plain 32-bit arithmetic.
    if (std::int64_t(left) - margin < kInt32Min || std::int64_t(top) - margin < kInt32Min
        || std::int64_t(left) + width + margin > kInt32Max || std::int64_t(top) + height + margin > kInt32Max)
        return kCropNothingUsable;
    // A tile larger than the rectangle lays the same single tile.
    std::int32_t const stepW = std::min(tileWidth, width);
    std::int32_t const stepH = std::min(tileHeight, height);
    // For example, a rectangle 10 wide with tileWidth 4 and margin 1 gives an outer width of 6 and
    // inner columns of 4, 4 and 2 pixels.
    mOuterWidth = stepW + 2 * margin;
    mOuterHeight = stepH + 2 * margin;
    Tile area;
    area.top = top - margin;
    area.left = left - margin;
    area.height = height + 2 * margin;
    area.width = width + 2 * margin;
    area.margin = margin;
    Tile prototype;
    prototype.height = mOuterHeight;
    prototype.width = mOuterWidth;
    prototype.margin = margin;
    if (!laid) {
        // TileAt works from the area and prototype alone, so a planned pass leaves the tile array
        // and its count untouched.
        mTiles.area = area;
        mTiles.prototype = prototype;
    } else if (mTiles.cover(area, prototype) == 0) {
        // The rectangle and both steps are at least 1 here, so a count of zero means that the
        // array could not be had, not that there was nothing to tile.
        return kCropMemoryExhausted;
    }
    // This has to follow the size computation above, since Holds compares each buffer with
    // mOuterWidth and mOuterHeight.
    for (RawImageStruct const* buffer : buffers)
        if (!Holds(buffer))
            return kCropBufferTooSmall;
    return kCropSuccess;
}

bool TilePass::Holds(RawImageStruct const* buffer) const
{
    return buffer != nullptr && buffer->data != nullptr && buffer->bitsPerPixel >= 8 && buffer->width >= mOuterWidth
        && buffer->height >= mOuterHeight;
}

Tile TilePass::TileAt(std::int32_t x, std::int32_t y) const
{
    std::int32_t const margin = mTiles.prototype.margin;
    // Needs an earlier successful Lay or Plan over a non-empty rectangle, as the divisor is zero
    // until then. With the rectangle's left at 10, tileWidth 4 and margin 1, x = 17 gives (17 - 9
    // - 1) / 4 = 1, the column whose inner pixels are 14 to 17.
    std::int64_t const column = (std::int64_t(x) - mTiles.area.left - mTiles.area.margin) / (mOuterWidth - 2 * margin);
    std::int64_t const row = (std::int64_t(y) - mTiles.area.top - mTiles.area.margin) / (mOuterHeight - 2 * margin);
    return mTiles.tileAt(row, column);
}

std::int32_t ReadTile(An8BitImage* image, std::int32_t plane, Tile const& tile, RawImageStruct* buffer)
{
    IRect32 rect = tile.outerRelativeIRect32();
    return image->read(plane, &rect, tile.left, tile.top, buffer->data, buffer->width, buffer->height, 0, 0);
}

std::int32_t WriteTile(An8BitImage* image, std::int32_t plane, Tile const& tile, RawImageStruct* buffer)
{
    // The origin passed on is still the outer corner, matching how ReadTile laid the buffer; only
    // the rectangle shrinks, so margin pixels that belong to neighbouring tiles are not sent back.
    IRect32 rect = tile.innerRelativeIRect32();
    return image->write(plane, &rect, tile.left, tile.top, buffer->data, buffer->width, buffer->height);
}

bool Cancelled(GenProgress* progress) { return progress != nullptr && progress->testCancel() != 0; }

std::int32_t ReadTileAndPoll(An8BitImage* image, std::int32_t plane, Tile const& tile, RawImageStruct* buffer,
                             GenProgress* progress)
{
    // A failed read wins over a cancellation: the progress object is not polled in that case.
    if (std::int32_t const code = ReadTile(image, plane, tile, buffer))
        return code;
    return Cancelled(progress) ? kCropCancelled : kCropSuccess;
}

double InnerPixels(Tile const& tile)
{
    // Counts without the margin, so the tiles of one pass add up to the rectangle's area; the
    // factors become doubles first, so their product cannot overflow an integer.
    return double(tile.width - 2 * tile.margin) * double(tile.height - 2 * tile.margin);
}

void Report(GenProgress* progress, double pixels)
{
    if (progress != nullptr)
        progress->reportProgress(pixels);
}

} // namespace CropPhotos::detail
