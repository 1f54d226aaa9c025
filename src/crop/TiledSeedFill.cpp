#include "crop/TiledSeedFill.h"

#include "crop/An8BitImage.h"
#include "crop/BlockStack.h"
#include "crop/CropResult.h"
#include "crop/IRect32.h"
#include "crop/RawImageStruct.h"
#include "crop/ScanlineFill.h"
#include "crop/SeedFill.h"
#include "crop/TilePass.h"

#include <cstddef>

namespace CropPhotos {

namespace {

using detail::FillSeed;
using SeedList = detail::BlockStack<FillSeed, 512>;

// The loaded tile: both buffers, with the tile's inner rectangle in image
// coordinates. Buffer position (c, r) holds image pixel (left - 1 + c,
// top - 1 + r).
struct LoadedTile {
    unsigned char* mask;
    unsigned char* fill;
    std::ptrdiff_t maskStride;
    std::ptrdiff_t fillStride;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;

    bool Holds(FillSeed const& seed) const
    {
        return seed.x >= left && seed.x - left < width && seed.y >= top && seed.y - top < height;
    }
    unsigned char Mask(std::int32_t c, std::int32_t r) const { return mask[r * maskStride + c]; }
    unsigned char Fill(std::int32_t c, std::int32_t r) const { return fill[r * fillStride + c]; }
};

// Walks one side of the loaded tile: `count` positions from buffer position
// (c, r) in steps of (dc, dr), the inner pixel there and the outside pixel
// one (oc, or) further. Wherever a run of positions has the inner pixel
// filled and the outside pixel in the mask but not filled, the outside pixel
// of the run's first position becomes a seed.
bool PushLeaks(LoadedTile const& tile, std::int32_t c, std::int32_t r, std::int32_t dc, std::int32_t dr,
               std::int32_t count, std::int32_t oc, std::int32_t orow, SeedList& seeds)
{
    bool inRun = false;
    for (std::int32_t i = 0; i < count; ++i, c += dc, r += dr) {
        bool const leaks
            = tile.Fill(c, r) != 0 && tile.Mask(c + oc, r + orow) != 0 && tile.Fill(c + oc, r + orow) == 0;
        if (leaks && !inRun
            && !seeds.Push(FillSeed {tile.top - 1 + r + orow, tile.left - 1 + c + oc}))
            return false;
        inRun = leaks;
    }
    return true;
}

} // namespace

std::int32_t TiledSeedFillMaskNotZero(An8BitImage* maskImage, RawImageStruct* maskBuffer, std::int32_t x,
                                      std::int32_t y, IRect32 const& bounds, An8BitImage* fillImage,
                                      RawImageStruct* fillBuffer, std::int32_t tileWidth, std::int32_t tileHeight,
                                      GenProgress* progress, IRect32* box)
{
    detail::SeedFillWork work;
    return detail::TiledSeedFillMaskNotZero(maskImage, maskBuffer, x, y, bounds, fillImage, fillBuffer, tileWidth,
                                            tileHeight, progress, box, work);
}

std::int32_t detail::TiledSeedFillMaskNotZero(An8BitImage* maskImage, RawImageStruct* maskBuffer, std::int32_t x,
                                              std::int32_t y, IRect32 const& bounds, An8BitImage* fillImage,
                                              RawImageStruct* fillBuffer, std::int32_t tileWidth,
                                              std::int32_t tileHeight, GenProgress* progress, IRect32* box,
                                              SeedFillWork& work)
{
    if (box == nullptr)
        return kCropNothingUsable;
    GeomSetIRect32Empty(*box);
    if (maskImage == nullptr || fillImage == nullptr)
        return kCropNothingUsable;
    IRect32 region;
    if (!GeomOverlapRects(maskImage->bounds(), bounds, region))
        return kCropSuccess;
    std::int32_t left, top, width, height;
    GeomUnpackIRect32LTWH(region, left, top, width, height);
    if (x < left || x - left >= width || y < top || y - top >= height)
        return kCropSuccess;

    // The tiles are found as the seeds lead to them, never laid over the
    // whole region: a fill costs what its component's tiles cost, however
    // small the tiles and however large the region around it.
    detail::TilePass pass;
    if (std::int32_t const code
        = pass.Plan(left, top, width, height, tileWidth, tileHeight, 1, {maskBuffer, fillBuffer}))
        return code;
    // A fill that failed may have left work behind.
    SeedList& seeds = work.seeds;
    detail::FillSegmentStack& segments = work.segments;
    seeds.Clear();
    segments.Clear();
    if (!seeds.Push(FillSeed {y, x}))
        return kCropMemoryExhausted;
    Tile loaded;
    LoadedTile tile {};
    while (!seeds.Empty()) {
        if (!tile.Holds(seeds.Top())) {
            loaded = pass.TileAt(seeds.Top().x, seeds.Top().y);
            if (std::int32_t const code = detail::ReadTile(maskImage, 0, loaded, maskBuffer))
                return code;
            if (std::int32_t const code = detail::ReadTile(fillImage, 0, loaded, fillBuffer))
                return code;
            tile = LoadedTile {maskBuffer->data, fillBuffer->data, maskBuffer->width, fillBuffer->width,
                               loaded.left + 1,   loaded.top + 1,   loaded.width - 2,  loaded.height - 2};
        }
        // The fill sees the inner rectangle, its pixel (0, 0) at buffer
        // position (1, 1).
        SeedFillData data {tile.mask + tile.maskStride + 1, tile.fill + tile.fillStride + 1,
                           std::int32_t(tile.maskStride), std::int32_t(tile.fillStride), IntWindow {}};
        IntWindow const window {0, 0, tile.width - 1, tile.height - 1};
        detail::SeedFillPixels pixels {data};
        while (!seeds.Empty() && tile.Holds(seeds.Top())) {
            FillSeed const seed = seeds.Pop();
            std::int32_t const sx = seed.x - tile.left;
            std::int32_t const sy = seed.y - tile.top;
            if (tile.Fill(sx + 1, sy + 1) != 0)
                continue;
            SetIntWindow(data.bounds, sx, sy, sx, sy);
            if (std::int32_t const code = detail::ScanlineFill(sx, sy, window, pixels, segments))
                return code;
            IRect32 filled;
            GeomSetIRect32(filled, tile.left + data.bounds.x0, tile.top + data.bounds.y0,
                           tile.left + data.bounds.x1 + 1, tile.top + data.bounds.y1 + 1);
            GeomUnionRects(*box, filled, *box);
        }
        if (std::int32_t const code = detail::WriteTile(fillImage, 0, loaded, fillBuffer))
            return code;
        if (detail::Cancelled(progress))
            return kCropCancelled;
        // Leaks into the neighbours above, to the right, below and to the
        // left, where those lie in the region.
        std::int32_t const w = tile.width;
        std::int32_t const h = tile.height;
        bool const pushed = (tile.top - 1 < top || PushLeaks(tile, 1, 1, 1, 0, w, 0, -1, seeds))
            && (tile.left + w - left >= width || PushLeaks(tile, w, 1, 0, 1, h, 1, 0, seeds))
            && (tile.top + h - top >= height || PushLeaks(tile, 1, h, 1, 0, w, 0, 1, seeds))
            && (tile.left - 1 < left || PushLeaks(tile, 1, 1, 0, 1, h, -1, 0, seeds));
        if (!pushed)
            return kCropMemoryExhausted;
    }
    return kCropSuccess;
}

} // namespace CropPhotos
