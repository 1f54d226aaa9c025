#pragma once

#include "core/CVirtualData.h"
#include "pixels/CPixmap.h"

namespace Dravon {

class CVirtualBlock;
class CVirtualTile;

// A pixmap kept in tiles of the virtual heap, so that only the tiles in use
// need to be in memory. Every tile holds one plane of a rectangle of
// tile width x tile height pixels, rows tile row bytes apart:
//
//            tile column 0    tile column 1    tile column 2
//   origin -> +----------------+----------------+--------
//   tile      | (0, 0)         | (1, 0)         | (2, 0)     one tile per
//   row 0     |                |                |            plane at each
//             +----------------+----------------+--------    position
//   tile row 1| (0, 1)         | (1, 1)         | ...
//
// The tile of column x, row y, plane z has index x * x stride + y * y
// stride + z * plane stride: interleaved, the planes of one position are
// neighbours (strides planes, columns * planes, 1); separate, each plane is
// a whole grid of tiles (1, columns, columns * rows).
//
// A tile of size class k holds 256 << k bytes, that is n = 11 + k - log2
// depth bits of pixels: 2^ceil(n/2) pixels wide and 2^floor(n/2) high. A
// size class with bit 7 set is a square code c (0 to 4) instead: square
// tiles of 64 << c pixels, class 2c + 1 + log2 depth.
//
// Nothing reads the samples directly: the pixel iterator checks the tiles of
// one segment out, works on them and checks them back in. Pixels kept
// through a change of size stay at the same tile index, not at the same
// place.
class CVirtualPixmap : public CPixmap {
public:
    // Throws the parameter error (-50) for a log2 depth above 5, a class
    // above 15 or a square code above 4, and the out-of-memory error for a
    // negative size or plane count or a tile table past 2^31 - 1 entries.
    // With `allocate` every tile is acquired at once; otherwise tiles come
    // with their first check-out.
    CVirtualPixmap(unsigned char log2Depth, int width, int height, int planes, unsigned char sizeClass,
                   bool interleaved, bool allocate);
    // The geometry, with no tiles: a copy's table has the same count and
    // empty entries.
    CVirtualPixmap(CVirtualPixmap const& source) = default;
    // The source's geometry and no tiles; the tiles held so far are
    // released. When the new table cannot be had, the pixmap is left 0 x 0.
    CVirtualPixmap& operator=(CVirtualPixmap const& source);
    ~CVirtualPixmap() override = default;

    // The size class a class argument (or square code) stands for at a log2
    // depth; throws the parameter error outside the tables.
    static unsigned char ResolveSizeClass(unsigned char sizeClass, unsigned char log2Depth);

    void GetOrigin(CPointL& origin) const override;
    void SetOrigin(CPointL const& origin) override;
    void SetOriginXY(int x, int y) override;
    void GetBounds(CRectL& bounds) const override;
    void GetSize(CPointL& size) const override;

    int GetWidth() const override { return mWidth; }
    int GetHeight() const override { return mHeight; }
    int GetPlanes() const override { return mPlanes; }
    int GetPixBits() const override { return mPixelBits; }
    int GetPixBytes() const override { return mPixelBytes; }
    // Rows of one tile.
    long GetRowBits() const override { return mTileRowBits; }
    int GetRowBytes() const override { return mTileRowBytes; }
    // Every plane is in tiles of its own.
    long GetPlaneBits() const override { return 0; }
    long GetPlaneBytes() const override { return 0; }
    int GetTileWidth() const override { return mTileWidth; }
    int GetTileHeight() const override { return mTileHeight; }
    int XTileToPix(int tile) const override;
    int YTileToPix(int tile) const override;
    // Signed truncating division: a pixel left of or above the origin lies
    // in no tile, and answers tile 0.
    int XPixToTile(int x) const override;
    int YPixToTile(int y) const override;
    int XPixToOffset(int x) const override;
    int YPixToOffset(int y) const override;
    // Inside one tile.
    long GetOffsetBits(int x, int y) const override;
    long GetOffsetBytes(int x, int y) const override;
    // Resizes the table and acquires every missing tile. On failure the old
    // geometry and table count come back and the error passes on.
    void SetDimensions(int width, int height) override;

    int GetTileColumns() const { return mTileColumns; }
    int GetTileRows() const { return mTileRows; }
    unsigned char GetLog2Depth() const { return mLog2Depth; }
    unsigned char GetSizeClass() const { return mData.GetDataClass(); }
    bool IsInterleaved() const { return mInterleaved; }

    int TileXYZToIndex(int x, int y, int z) const;
    CVirtualTile* GetTile(int x, int y, int z) const;
    void SetTile(int x, int y, int z, CVirtualTile* tile);

    void Allocate();
    void TouchTile(int x, int y, int z);
    void ChangedTile(int x, int y, int z);
    void FlushTile(int x, int y, int z);
    // The tile is brought into memory and pinned until checked in; an empty
    // entry first gets a tile.
    void CheckOut(int x, int y, int z, CVirtualBlock*& block, bool touch);
    void CheckIn(int x, int y, int z, CVirtualBlock*& block, bool changed, bool touch);

private:
    // The tile's width and height, in pixels, for a class and log2 depth
    // inside the tables.
    static int TileWidthFor(unsigned char sizeClass, unsigned char log2Depth);
    static int TileHeightFor(unsigned char sizeClass, unsigned char log2Depth);
    // Columns, rows and strides from the width, height and planes; throws
    // the out-of-memory error, changing nothing, for a table past 2^31 - 1
    // entries.
    void Lay();
    // planes x columns x rows.
    unsigned int TileCount() const;
    unsigned int CheckedIndex(int x, int y, int z) const;

    CVirtualData mData;
    int mOriginX = 0;
    int mOriginY = 0;
    int mPixelBits;
    int mPixelBytes;
    int mPlanes;
    int mWidth;
    int mHeight;
    int mTileColumns = 0;
    int mTileRows = 0;
    int mTileWidth;
    int mTileHeight;
    int mTileRowBits;
    int mTileRowBytes;
    int mXStride = 0;
    int mYStride = 0;
    int mPlaneStride = 0;
    unsigned char mLog2Depth;
    bool mInterleaved;
};

} // namespace Dravon
