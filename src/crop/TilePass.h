#pragma once

#include "crop/Tiles.h"

#include <cstdint>
#include <initializer_list>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct RawImageStruct;

namespace detail {

// The tiling of one tiled pass and the checks every such pass makes: the
// rectangle, the tile size, and each buffer against the largest tile it must
// hold. The plane passes and the line integrals share it.
class TilePass {
public:
    // Tiles of tileWidth x tileHeight over (left, top, width, height). margin
    // 0 tiles the rectangle; margin 1 gives each tile a one-pixel ring of
    // neighbours while the inner rectangles still partition it. Every buffer
    // must hold the largest tile laid with its own width as stride. Answers 0
    // (no tiles for an empty rectangle), 10 for a tile size below 1 or a
    // buffer too small, 1 for a far edge beyond the coordinate range, 5 when
    // the tiling cannot be allocated.
    std::int32_t Lay(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t margin,
                     std::initializer_list<RawImageStruct const*> buffers);

    // The same checks and tile size without laying the tiles: TileAt gives
    // each one as Lay would have laid it, when it is asked for. For a pass
    // that goes only where it is led (the seed fill of one component), whose
    // cost must follow the tiles it visits, not the rectangle's size.
    std::int32_t Plan(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                      std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t margin,
                      std::initializer_list<RawImageStruct const*> buffers);

    // The laid tiles.
    std::int32_t Count() const { return mTiles.count; }
    Tile const& operator[](std::int32_t i) const { return mTiles.tiles[i]; }

    // The largest outer tile, at the size the caller asked for when the
    // rectangle is no smaller.
    std::int32_t TileWidth() const { return mOuterWidth; }
    std::int32_t TileHeight() const { return mOuterHeight; }

    bool Holds(RawImageStruct const* buffer) const;

    // The tile whose inner rectangle holds (x, y), a point of the rectangle,
    // laid or planned.
    Tile TileAt(std::int32_t x, std::int32_t y) const;

private:
    std::int32_t Prepare(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                         std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t margin,
                         std::initializer_list<RawImageStruct const*> buffers, bool laid);

    Tiles mTiles;
    std::int32_t mOuterWidth = 0;
    std::int32_t mOuterHeight = 0;
};

// The tile's outer rectangle of `plane` into the buffer, laid with the
// buffer's own width as stride; the write sends the inner rectangle back.
std::int32_t ReadTile(An8BitImage* image, std::int32_t plane, Tile const& tile, RawImageStruct* buffer);
std::int32_t WriteTile(An8BitImage* image, std::int32_t plane, Tile const& tile, RawImageStruct* buffer);

bool Cancelled(GenProgress* progress);
// The last read of a tile, then the poll for cancellation (6).
std::int32_t ReadTileAndPoll(An8BitImage* image, std::int32_t plane, Tile const& tile, RawImageStruct* buffer,
                             GenProgress* progress);

double InnerPixels(Tile const& tile);
void Report(GenProgress* progress, double pixels);

} // namespace detail

} // namespace CropPhotos
