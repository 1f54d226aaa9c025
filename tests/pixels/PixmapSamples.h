#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "core/CVirtualAllocator.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualTile.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CVirtualPixmap.h"

namespace Dravon::test {

// Samples of one plane of a pixmap, row after row with no padding, read and
// written without the iterator: contiguous pixmaps through their base, tiled
// ones tile by tile through direct check-out. The tests' oracle for where
// each pixel lives.
using Samples = std::vector<unsigned char>;

// Calls visit(tile row pointer, sample bytes of the row, pixel row index,
// pixel column index) for every row piece of every tile of the plane.
template <class Visit> void ForTileRows(CVirtualPixmap& pixmap, int plane, bool changed, Visit visit)
{
    int const bytes = pixmap.GetPixBytes();
    for (int ty = 0; ty < pixmap.GetTileRows(); ++ty) {
        for (int tx = 0; tx < pixmap.GetTileColumns(); ++tx) {
            CVirtualBlock* block = nullptr;
            pixmap.CheckOut(tx, ty, plane, block, false);
            int const x = tx * pixmap.GetTileWidth();
            int const width = std::min(pixmap.GetTileWidth(), pixmap.GetWidth() - x);
            for (int y = 0; y < pixmap.GetTileHeight() && ty * pixmap.GetTileHeight() + y < pixmap.GetHeight(); ++y)
                visit(block->Data() + static_cast<std::size_t>(y) * pixmap.GetRowBytes(),
                      static_cast<std::size_t>(width) * bytes, ty * pixmap.GetTileHeight() + y, x);
            pixmap.CheckIn(tx, ty, plane, block, changed, false);
        }
    }
}

inline std::size_t RowLength(CPixmap const& pixmap)
{
    return static_cast<std::size_t>(pixmap.GetWidth()) * pixmap.GetPixBytes();
}

inline Samples PlaneSamples(CPixmap& pixmap, int plane)
{
    std::size_t const row = RowLength(pixmap);
    Samples samples(row * pixmap.GetHeight());
    if (auto* tiled = dynamic_cast<CVirtualPixmap*>(&pixmap)) {
        ForTileRows(*tiled, plane, false, [&](unsigned char* at, std::size_t length, int y, int x) {
            std::memcpy(&samples[y * row + x * pixmap.GetPixBytes()], at, length);
        });
    } else {
        auto& memory = dynamic_cast<CBasicPixmap&>(pixmap);
        for (int y = 0; y < pixmap.GetHeight(); ++y)
            std::memcpy(&samples[y * row], memory.Base() + memory.GetOffsetBytes(0, y) + plane * memory.GetPlaneBytes(),
                        row);
    }
    return samples;
}

inline void SetPlaneSamples(CPixmap& pixmap, int plane, Samples const& samples)
{
    std::size_t const row = RowLength(pixmap);
    if (auto* tiled = dynamic_cast<CVirtualPixmap*>(&pixmap)) {
        ForTileRows(*tiled, plane, true, [&](unsigned char* at, std::size_t length, int y, int x) {
            std::memcpy(at, &samples[y * row + x * pixmap.GetPixBytes()], length);
        });
    } else {
        auto& memory = dynamic_cast<CBasicPixmap&>(pixmap);
        for (int y = 0; y < pixmap.GetHeight(); ++y)
            std::memcpy(memory.Base() + memory.GetOffsetBytes(0, y) + plane * memory.GetPlaneBytes(), &samples[y * row],
                        row);
    }
}

// Tile positions (x, y, plane).
using TileSet = std::set<std::array<int, 3>>;

// The positions of the tiles that satisfy `test`.
template <class Test> TileSet TilesWhere(CVirtualPixmap const& pixmap, Test test)
{
    TileSet found;
    for (int z = 0; z < pixmap.GetPlanes(); ++z)
        for (int y = 0; y < pixmap.GetTileRows(); ++y)
            for (int x = 0; x < pixmap.GetTileColumns(); ++x)
                if (CVirtualTile const* tile = pixmap.GetTile(x, y, z); tile && test(*tile))
                    found.insert({x, y, z});
    return found;
}

// The tiles whose content is newer than a fresh tile's: changed in memory,
// or written to the swap file since.
inline TileSet WrittenTiles(CVirtualPixmap const& pixmap)
{
    return TilesWhere(pixmap, [](CVirtualTile const& tile) {
        return (tile.GetFlags() & (CVirtualTile::kChanged | CVirtualTile::kStored)) != 0;
    });
}

// The tiles held checked out, by anyone.
inline TileSet CheckedOutTiles(CVirtualPixmap const& pixmap)
{
    return TilesWhere(pixmap, [](CVirtualTile const& tile) { return tile.GetCheckOutCount() != 0; });
}

// Memory for the virtual heap's blocks that runs out for good at the k-th
// request after RunOutAt(k): unlike the memory stand-in's single failure,
// the heap's retry cannot get past it.
class RunningOutAllocator : public CVirtualAllocator {
public:
    void RunOutAt(unsigned k)
    {
        mCalls = 0;
        mLimit = k;
    }
    void* Allocate(unsigned int size) override
    {
        return mLimit != 0 && ++mCalls >= mLimit ? nullptr : std::malloc(size);
    }
    void Free(void* memory) override { std::free(memory); }

private:
    unsigned mCalls = 0;
    unsigned mLimit = 0;
};

} // namespace Dravon::test
