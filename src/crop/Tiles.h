#pragma once

#include "crop/Tile.h"

#include <cstdint>

namespace CropPhotos {

// A tiling of one area, as every pass of the analysis lays it:
//
//   area.top, area.left   +-------------------------------+
//                         |  area margin (never covered)  |
//                         |   +-------+-------+-----+     |
//                         |   | 0     | 1     | 2   |     |  stepH
//                         |   +-------+-------+-----+     |
//                         |   | 3     | 4     | 5   |     |  (last row and
//                         |   +-------+-------+-----+     |   column cut
//                         |                               |   short)
//                         +-------------------------------+
//                               stepW
//
// The inner area (the area shrunk by its margin) is cut into inner
// rectangles of stepH = prototype height - 2 * prototype margin rows by
// stepW = prototype width - 2 * prototype margin columns, row by row from
// the top, left to right; each tile is its inner rectangle grown by the
// prototype's margin. The prototype's top and left are not used.
//
// The tile array is owned and kept between tilings: a tiling that needs
// more tiles than it holds replaces it with a larger one. When steps are
// below 1 there are no tiles; when the array cannot be had, the tiling has
// no tiles either (a caller that expected some can tell memory ran out).
class Tiles {
public:
    Tiles() = default;
    ~Tiles();
    Tiles(Tiles const&) = delete;
    Tiles& operator=(Tiles const&) = delete;

    // Stores both and lays the tiles; answers the tile count.
    std::int32_t cover(Tile const& area, Tile const& prototype);
    // Lays the tiles from the stored area and prototype.
    std::int32_t cover();
    // The same with columns that overlap by half a step: column c starts
    // (c * stepW) / 2 into the inner area, each stepW wide (cut at the inner
    // area's right edge).
    void coverDouble(Tile const& area, Tile const& prototype);
    void coverDouble();
    // Allocates n zeroed tiles and sets the count, but only when there is no
    // array yet.
    void create(std::int32_t n);
    // The tile that cover() lays at this row and column of the tiling, from
    // the stored area and prototype, without laying any: a pass that visits
    // a few tiles of a vast area pays for those alone.
    Tile tileAt(std::int64_t row, std::int64_t column) const;

    // ceil(inner-area height / stepH) and ceil(inner-area width / stepW),
    // never negative; 0 when a step is below 1.
    std::int32_t nTileRows() const;
    std::int32_t nTileColumns() const;
    std::int32_t nTiles() const;
    // max(ceil(inner-area width / (stepW / 2)), 2) - 1, with the half step
    // at least 1.
    std::int32_t nOverlappingTileColumns() const;
    std::int32_t nOverlappingTiles() const;

    Tile* tiles = nullptr;
    std::int32_t count = 0;
    Tile area;
    Tile prototype;

private:
    std::int64_t StepHeight() const;
    std::int64_t StepWidth() const;
    std::int64_t Rows() const;
    std::int64_t Columns() const;
    std::int64_t OverlappingColumns() const;
    // Room for n tiles; false when it cannot be had.
    bool Reserve(std::int64_t n);
    std::int32_t Lay(std::int64_t rows, std::int64_t columns, bool overlapping);
    Tile At(std::int64_t row, std::int64_t column, bool overlapping) const;

    std::int32_t mCapacity = 0;
};

} // namespace CropPhotos
