/*
 * Cuts an area into a grid of tiles, either edge to edge or with columns overlapping by half a
 * step. The row and column counts come from the stored area and prototype, Lay makes room for
 * their product, and At computes each tile from its grid position alone. Since tileAt uses the
 * same computation, a tile asked for singly equals the one cover would lay. Counting and placing
 * are done in 64 bits and narrowed by saturation at the end.
 */
#include "crop/Tiles.h"

#include "crop/CropNumeric.h"

#include <algorithm>
#include <new>

namespace CropPhotos {

namespace {

// More rows or columns than this cannot be laid; capping the counts there
// keeps their product within 64 bits.
constexpr std::int64_t kMostLines = detail::kInt32Max + 1;

std::int64_t Lines(std::int64_t extent, std::int64_t step)
{
    // An area smaller than its two margins has a negative extent, which the lower bound turns into
    // no lines.
    return std::clamp<std::int64_t>(detail::CeilQuotient(extent, step), 0, kMostLines);
}

} // namespace

Tiles::~Tiles() { delete[] tiles; }

std::int64_t Tiles::StepHeight() const { return std::int64_t(prototype.height) - 2 * std::int64_t(prototype.margin); }

std::int64_t Tiles::StepWidth() const { return std::int64_t(prototype.width) - 2 * std::int64_t(prototype.margin); }

std::int64_t Tiles::Rows() const
{
    std::int64_t const step = StepHeight();
    // Returning here also keeps a zero step from reaching the division in Lines.
    if (step < 1)
        return 0;
    return Lines(std::int64_t(area.height) - 2 * std::int64_t(area.margin), step);
}

std::int64_t Tiles::Columns() const
{
    std::int64_t const step = StepWidth();
    if (step < 1)
        return 0;
    return Lines(std::int64_t(area.width) - 2 * std::int64_t(area.margin), step);
}

std::int64_t Tiles::OverlappingColumns() const
{
    std::int64_t const step = StepWidth();
    if (step < 1)
        return 0;
    // A step of 1 has no half: the columns then step by one pixel.
    std::int64_t const half = std::max<std::int64_t>(1, step / 2);
    std::int64_t const width = std::int64_t(area.width) - 2 * std::int64_t(area.margin);
    // A width of 10 with step 4 gives ceil(10 / 2) - 1 = 4 columns, starting at 0, 2, 4 and 6; the
    // last one already reaches the right edge. The floor of 2 leaves one column even for a narrow
    // area.
    return std::max<std::int64_t>(Lines(width, half), 2) - 1;
}

std::int32_t Tiles::nTileRows() const { return detail::Saturated(Rows()); }

std::int32_t Tiles::nTileColumns() const { return detail::Saturated(Columns()); }

std::int32_t Tiles::nTiles() const { return detail::Saturated(Rows() * Columns()); }

std::int32_t Tiles::nOverlappingTileColumns() const { return detail::Saturated(OverlappingColumns()); }

std::int32_t Tiles::nOverlappingTiles() const { return detail::Saturated(Rows() * OverlappingColumns()); }

void Tiles::create(std::int32_t n)
{
    if (tiles != nullptr || n < 0)
        return;
    // When the allocation fails, the count keeps its old value; n = 0 sets the count without
    // creating an array.
    if (n > 0 && !Reserve(n))
        return;
    count = n;
}

bool Tiles::Reserve(std::int64_t n)
{
    if (n <= mCapacity)
        return true;
    if (n > detail::kInt32Max)
        return false;
    // The new array is had before the old one is freed, so a failure leaves the old array and
    // capacity valid. Old tiles are not copied over: Lay overwrites every tile it counts.
    Tile* const grown = new (std::nothrow) Tile[std::size_t(n)];
    if (grown == nullptr)
        return false;
    delete[] tiles;
    tiles = grown;
    mCapacity = std::int32_t(n);
    return true;
}

std::int32_t Tiles::Lay(std::int64_t rows, std::int64_t columns, bool overlapping)
{
    // Rows and columns are each at most 2^31, so their product fits.
    std::int64_t const n = rows * columns;
    if (n <= 0 || !Reserve(n)) {
        // The array itself stays allocated for a later tiling; only the count says that no tile is
        // valid.
        count = 0;
        return 0;
    }
    count = std::int32_t(n);
    // Row-major order: with 3 columns, index 4 is row 1, column 1.
    for (std::int64_t i = 0; i < n; ++i)
        tiles[i] = At(i / columns, i % columns, overlapping);
    return count;
}

Tile Tiles::At(std::int64_t row, std::int64_t column, bool overlapping) const
{
    std::int64_t const stepH = StepHeight();
    std::int64_t const stepW = StepWidth();
    std::int64_t const innerBottom = std::int64_t(area.top) + area.height - area.margin;
    std::int64_t const innerRight = std::int64_t(area.left) + area.width - area.margin;
    std::int64_t const top = std::int64_t(area.top) + area.margin + row * stepH;
    // Multiplying before halving keeps odd steps from drifting: step 5 starts columns at 0, 2, 5
    // and 7, so every second column falls on a whole step.
    std::int64_t const left
        = std::int64_t(area.left) + area.margin + (overlapping ? (column * stepW) / 2 : column * stepW);
    // Cuts the last row short: an inner height of 10 with step 4 leaves 10 - 8 = 2 for row 2. A
    // row past the end gets height 0 rather than a negative one.
    std::int64_t const height = std::clamp<std::int64_t>(innerBottom - top, 0, stepH);
    std::int64_t const width = std::clamp<std::int64_t>(innerRight - left, 0, stepW);
    Tile tile;
    tile.setInner(detail::Saturated(left), detail::Saturated(top), detail::Saturated(width),
                  detail::Saturated(height), prototype.margin);
    return tile;
}

Tile Tiles::tileAt(std::int64_t row, std::int64_t column) const { return At(row, column, false); }

std::int32_t Tiles::cover(Tile const& newArea, Tile const& newPrototype)
{
    area = newArea;
    prototype = newPrototype;
    return cover();
}

std::int32_t Tiles::cover() { return Lay(Rows(), Columns(), false); }

void Tiles::coverDouble(Tile const& newArea, Tile const& newPrototype)
{
    area = newArea;
    prototype = newPrototype;
    coverDouble();
}

// The count is not returned, so a caller learns of a failed allocation only from count being 0.
void Tiles::coverDouble() { Lay(Rows(), OverlappingColumns(), true); }

} // namespace CropPhotos
