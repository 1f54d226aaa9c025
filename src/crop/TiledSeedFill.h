#pragma once

#include "crop/BlockStack.h"
#include "crop/ScanlineFill.h"

#include <cstdint>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct IRect32;
struct RawImageStruct;

// Fills the 4-connected component of non-zero mask pixels that holds (x, y)
// into the fill plane, over the region where the mask image's bounds and
// `bounds` meet, one tile at a time, and answers its bounding box in `box`
// (right and bottom exclusive; empty when the seed lies outside the region).
// A filled pixel takes the mask's value; the mask is only read.
//
// The region is cut into tiles of tileWidth x tileHeight, each read with a
// one-pixel ring of neighbours into the two buffers (each laid with its own
// width as stride, and so holding (tileWidth + 2) x (tileHeight + 2)). A
// work list holds seeds: all seeds of the loaded tile are filled (`fill`
// over the tile), the tile is written back, and wherever the fill reached a
// tile side beyond which unfilled mask pixels lie, one seed per run of them
// goes on the list. A tile is loaded only when the next seed lies in it, and
// worked out only then: a fill costs what the tiles it loads cost, however
// small the tiles and however large the region.
//
// A seed on a zero mask pixel fills nothing but still gives its one-pixel
// box. Answers 0; the image's code when a read or write fails; 6 when the
// progress object (polled once a tile) cancels; 5 when the work list or a
// fill cannot grow; 10 for tiles below 1 or buffers that cannot hold one; 1
// without the images or the box.
std::int32_t TiledSeedFillMaskNotZero(An8BitImage* maskImage, RawImageStruct* maskBuffer, std::int32_t x,
                                      std::int32_t y, IRect32 const& bounds, An8BitImage* fillImage,
                                      RawImageStruct* fillBuffer, std::int32_t tileWidth, std::int32_t tileHeight,
                                      GenProgress* progress, IRect32* box);

namespace detail {

struct FillSeed {
    std::int32_t y;
    std::int32_t x;
};

// The fill's work lists: the seeds, and the segments of the scan-line fill
// of each seed. Every fill starts them empty; a caller that fills one
// component after another keeps one for all, so that the lists' blocks are
// had once rather than for every component.
struct SeedFillWork {
    BlockStack<FillSeed, 512> seeds;
    FillSegmentStack segments;
};

// TiledSeedFillMaskNotZero with the caller's work lists.
std::int32_t TiledSeedFillMaskNotZero(An8BitImage* maskImage, RawImageStruct* maskBuffer, std::int32_t x,
                                      std::int32_t y, IRect32 const& bounds, An8BitImage* fillImage,
                                      RawImageStruct* fillBuffer, std::int32_t tileWidth, std::int32_t tileHeight,
                                      GenProgress* progress, IRect32* box, SeedFillWork& work);

} // namespace detail

} // namespace CropPhotos
