/*
 * Maps the pixels and planes of a tiled image onto the entries of one flat tile table, mData, and
 * passes tile requests on to that table. Depth and size class fix the tile's shape in the
 * constructor; Lay then turns width, height and planes into tile columns, rows and three strides,
 * from which TileXYZToIndex makes an index. Geometry and table length must agree, so Lay runs
 * before TileCount, whose result goes to SetTileCount. The origin only shifts pixel coordinates
 * and affects neither tiles nor strides.
 */
#include "pixels/CVirtualPixmap.h"

#include <cassert>
#include <climits>

#include "core/CException.h"

namespace Dravon {
namespace {

constexpr int kParamErr = -50;
constexpr int kMemFullErr = -108;
constexpr unsigned char kMaxLog2Depth = 5;
constexpr unsigned char kMaxSizeClass = 15;
constexpr unsigned char kMaxSquareCode = 4;
constexpr unsigned char kSquareCodeBit = 0x80;

// Tiles across (or down) an extent: ceil(extent / tile), 0 for no extent.
int TilesFor(int extent, int tile) { return extent <= 0 ? 0 : static_cast<int>((extent - 1L) / tile + 1); }

// Bits of pixels in a tile of the class: n = 11 + class - log2 depth.
int PixelBitsExponent(unsigned char sizeClass, unsigned char log2Depth) { return 11 + sizeClass - log2Depth; }

} // namespace

unsigned char CVirtualPixmap::ResolveSizeClass(unsigned char sizeClass, unsigned char log2Depth)
{
    // The depth is checked first because a square code adds it to the class below.
    if (log2Depth > kMaxLog2Depth)
        throw CSystemError(kParamErr);
    if (sizeClass & kSquareCodeBit) {
        unsigned char const code = sizeClass & ~kSquareCodeBit;
        if (code > kMaxSquareCode)
            throw CSystemError(kParamErr);
        // Code 2 at log2 depth 3 gives class 8, so n = 11 + 8 - 3 = 16 and the tile is 256 x 256.
        // The largest result, code 4 at depth 5, is 14 and needs no check against kMaxSizeClass.
        return static_cast<unsigned char>(2 * code + 1 + log2Depth);
    }
    if (sizeClass > kMaxSizeClass)
        throw CSystemError(kParamErr);
    return sizeClass;
}

int CVirtualPixmap::TileWidthFor(unsigned char sizeClass, unsigned char log2Depth)
{
    assert(sizeClass <= kMaxSizeClass && log2Depth <= kMaxLog2Depth);
    // An odd exponent gives its spare bit to the width: class 7 at log2 depth 3 has n = 15, so 256
    // pixels across by 128 down. In the asserted ranges n runs from 6 to 26, which keeps the shift
    // inside an int.
    return 1 << ((PixelBitsExponent(sizeClass, log2Depth) + 1) / 2);
}

int CVirtualPixmap::TileHeightFor(unsigned char sizeClass, unsigned char log2Depth)
{
    assert(sizeClass <= kMaxSizeClass && log2Depth <= kMaxLog2Depth);
    return 1 << (PixelBitsExponent(sizeClass, log2Depth) / 2);
}

// The class is resolved (and the depth checked) before the tile data is
// made, so a refused argument never reaches the heap.
CVirtualPixmap::CVirtualPixmap(unsigned char log2Depth, int width, int height, int planes, unsigned char sizeClass,
                               bool interleaved, bool allocate)
    : mData(ResolveSizeClass(sizeClass, log2Depth), false), mPixelBits(1 << log2Depth), mPixelBytes(mPixelBits / 8),
      mPlanes(planes), mWidth(width), mHeight(height), mTileWidth(TileWidthFor(mData.GetDataClass(), log2Depth)),
      mTileHeight(TileHeightFor(mData.GetDataClass(), log2Depth)), mTileRowBits(mTileWidth * mPixelBits),
      mTileRowBytes(mTileRowBits / 8), mLog2Depth(log2Depth), mInterleaved(interleaved)
{
    // Negative values must be refused before Lay, which would let them pass: TilesFor takes a
    // negative extent as none, and a negative plane count gives products below the INT_MAX limit.
    if (width < 0 || height < 0 || planes < 0)
        throw CSystemError(kMemFullErr);
    Lay();
    mData.SetTileCount(TileCount());
    if (allocate)
        mData.Allocate();
}

CVirtualPixmap& CVirtualPixmap::operator=(CVirtualPixmap const& source)
{
    if (this == &source)
        return *this;
    // The table is copied before any geometry because it can throw. Lay cannot throw in the
    // handler: with no columns and no rows its products are all 0.
    try {
        mData = source.mData;
    } catch (...) {
        // The table may be shorter than the old geometry: no tile at all.
        mWidth = mHeight = 0;
        Lay();
        mData.SetTileCount(0);
        throw;
    }
    mOriginX = source.mOriginX;
    mOriginY = source.mOriginY;
    mPixelBits = source.mPixelBits;
    mPixelBytes = source.mPixelBytes;
    mPlanes = source.mPlanes;
    mWidth = source.mWidth;
    mHeight = source.mHeight;
    mTileColumns = source.mTileColumns;
    mTileRows = source.mTileRows;
    mTileWidth = source.mTileWidth;
    mTileHeight = source.mTileHeight;
    mTileRowBits = source.mTileRowBits;
    mTileRowBytes = source.mTileRowBytes;
    mXStride = source.mXStride;
    mYStride = source.mYStride;
    mPlaneStride = source.mPlaneStride;
    mLog2Depth = source.mLog2Depth;
    mInterleaved = source.mInterleaved;
    return *this;
}

void CVirtualPixmap::GetOrigin(CPointL& origin) const { origin = CPointL(mOriginX, mOriginY); }

void CVirtualPixmap::SetOrigin(CPointL const& origin) { SetOriginXY(origin.x, origin.y); }

void CVirtualPixmap::SetOriginXY(int x, int y)
{
    mOriginX = x;
    mOriginY = y;
}

void CVirtualPixmap::GetBounds(CRectL& bounds) const { bounds = BoundsAt(mOriginX, mOriginY, mWidth, mHeight); }

void CVirtualPixmap::GetSize(CPointL& size) const { size = CPointL(mWidth, mHeight); }

// The coordinates are taken in 64 bits and wrap back into 32: a tile far
// past the edge has no coordinate of its own.
int CVirtualPixmap::XTileToPix(int tile) const
{
    return static_cast<int>(static_cast<long>(tile) * mTileWidth + mOriginX);
}

int CVirtualPixmap::YTileToPix(int tile) const
{
    return static_cast<int>(static_cast<long>(tile) * mTileHeight + mOriginY);
}

// The difference is taken in 64 bits, so a far origin cannot overflow it. With origin 0 and tiles
// 256 wide, x = 300 is in tile 1, x = -1 gives 0 and x = -256 gives -1.
int CVirtualPixmap::XPixToTile(int x) const { return static_cast<int>((static_cast<long>(x) - mOriginX) / mTileWidth); }

int CVirtualPixmap::YPixToTile(int y) const
{
    return static_cast<int>((static_cast<long>(y) - mOriginY) / mTileHeight);
}

// The remainder takes the sign of x - origin, so the offset lies in 0 to tile width - 1 only for
// pixels at or right of the origin; one pixel left of it gives -1.
int CVirtualPixmap::XPixToOffset(int x) const
{
    return static_cast<int>((static_cast<long>(x) - mOriginX) % mTileWidth);
}

int CVirtualPixmap::YPixToOffset(int y) const
{
    return static_cast<int>((static_cast<long>(y) - mOriginY) % mTileHeight);
}

long CVirtualPixmap::GetOffsetBits(int x, int y) const
{
    return static_cast<long>(x) * mPixelBits + static_cast<long>(y) * mTileRowBits;
}

// Below 8 bits a pixel mPixelBytes is 0, so x adds nothing here and only GetOffsetBits can place
// the pixel.
long CVirtualPixmap::GetOffsetBytes(int x, int y) const
{
    return static_cast<long>(x) * mPixelBytes + static_cast<long>(y) * mTileRowBytes;
}

void CVirtualPixmap::SetDimensions(int width, int height)
{
    // An unchanged size returns without Allocate, so tiles not yet acquired stay that way.
    if (width == mWidth && height == mHeight)
        return;
    if (width < 0 || height < 0)
        throw CSystemError(kMemFullErr);
    int const oldWidth = mWidth;
    int const oldHeight = mHeight;
    unsigned int const oldCount = mData.GetTileCount();
    mWidth = width;
    mHeight = height;
    try {
        // Lay reads the new mWidth and mHeight, and TileCount reads what Lay stored, so the order
        // is fixed.
        Lay();
        mData.SetTileCount(TileCount());
        mData.Allocate();
    } catch (...) {
        mWidth = oldWidth;
        mHeight = oldHeight;
        // The old size passed Lay's limits before, so this call restores the strides without
        // throwing.
        Lay();
        try {
            mData.SetTileCount(oldCount);
        } catch (...) {
            // The old table cannot be had back either: an empty pixmap is
            // the one geometry its table is sure to hold.
            mWidth = mHeight = 0;
            Lay();
            mData.SetTileCount(0);
        }
        // Passes on the first error; one caught by the inner handler ends there.
        throw;
    }
}

int CVirtualPixmap::TileXYZToIndex(int x, int y, int z) const
{
    // With 3 columns, 2 rows and 4 planes, tile (1, 1, 2) has index 4 + 12 + 2 = 18 interleaved
    // and 1 + 3 + 12 = 16 separate.
    return static_cast<int>(static_cast<long>(x) * mXStride + static_cast<long>(y) * mYStride +
                            static_cast<long>(z) * mPlaneStride);
}

CVirtualTile* CVirtualPixmap::GetTile(int x, int y, int z) const { return mData.GetTile(CheckedIndex(x, y, z)); }

void CVirtualPixmap::SetTile(int x, int y, int z, CVirtualTile* tile) { mData.SetTile(CheckedIndex(x, y, z), tile); }

void CVirtualPixmap::Allocate() { mData.Allocate(); }

void CVirtualPixmap::TouchTile(int x, int y, int z) { mData.TouchTile(CheckedIndex(x, y, z)); }

void CVirtualPixmap::ChangedTile(int x, int y, int z) { mData.ChangedTile(CheckedIndex(x, y, z)); }

void CVirtualPixmap::FlushTile(int x, int y, int z) { mData.FlushTile(CheckedIndex(x, y, z)); }

void CVirtualPixmap::CheckOut(int x, int y, int z, CVirtualBlock*& block, bool touch)
{
    mData.CheckOut(CheckedIndex(x, y, z), block, touch);
}

void CVirtualPixmap::CheckIn(int x, int y, int z, CVirtualBlock*& block, bool changed, bool touch)
{
    mData.CheckIn(CheckedIndex(x, y, z), block, changed, touch);
}

// Every product of the strides is checked before it is stored: past 2^31 - 1
// a stride or an index would leave an int (and such a table could not be
// held anyway).
void CVirtualPixmap::Lay()
{
    int const columns = TilesFor(mWidth, mTileWidth);
    int const rows = TilesFor(mHeight, mTileHeight);
    long const planeRow = static_cast<long>(mPlanes) * columns;
    long const planeGrid = static_cast<long>(columns) * rows;
    // The tests run left to right, so planeRow is known to fit an int before it is multiplied by
    // rows. planeGrid needs its own test because with no planes the other two products are 0.
    if (planeRow > INT_MAX || planeGrid > INT_MAX || planeRow * rows > INT_MAX)
        throw CSystemError(kMemFullErr);
    mTileColumns = columns;
    mTileRows = rows;
    if (mInterleaved) {
        mXStride = mPlanes;
        mYStride = static_cast<int>(planeRow);
        mPlaneStride = 1;
    } else {
        mXStride = 1;
        mYStride = columns;
        mPlaneStride = static_cast<int>(planeGrid);
    }
}

unsigned int CVirtualPixmap::TileCount() const
{
    return static_cast<unsigned int>(static_cast<long>(mPlanes) * mTileColumns * mTileRows);
}

unsigned int CVirtualPixmap::CheckedIndex(int x, int y, int z) const
{
    // Ranges are checked by assertion only. With 3 columns and separate planes, x = 3 in row 0
    // would give index 3, the first tile of row 1.
    assert(x >= 0 && x < mTileColumns && y >= 0 && y < mTileRows && z >= 0 && z < mPlanes);
    return static_cast<unsigned int>(TileXYZToIndex(x, y, z));
}

} // namespace Dravon
