#pragma once

#include "core/CPointL.h"
#include "core/CRectL.h"

namespace Dravon {

// A store of planar pixels: one or more planes of equal size, each a
// rectangle of samples of one depth, placed at an origin in a coordinate
// space of its own. Every pixel operation is written against this interface;
// the kinds differ in where the planes live (one block of memory, display
// memory, tiles of the virtual heap).
//
// Sizes in bytes and bits that can pass 2^31 (the area, a plane, an offset)
// are answered in 64 bits.
class CPixmap {
public:
    virtual ~CPixmap() = default;

    virtual CPointL Origin() const;
    virtual void GetOrigin(CPointL& origin) const = 0;
    virtual void SetOrigin(CPointL const& origin) = 0;
    virtual void SetOriginXY(int x, int y) = 0;
    virtual CRectL Bounds() const;
    virtual void GetBounds(CRectL& bounds) const = 0;
    // The part of `rect` inside the bounds; empty (0, 0, 0, 0) when they do
    // not meet.
    CRectL ClipRect(CRectL const& rect) const;
    // SetDimensions to the rectangle's size, then the origin to its top-left.
    virtual void SetBounds(CRectL const& bounds);
    virtual CPointL Size() const;
    virtual void GetSize(CPointL& size) const = 0;
    virtual void SetSize(CPointL const& size);
    // 0 x 0 at (0, 0).
    virtual void SetEmpty();
    // Every sample of every plane becomes 0, at 8, 16 and 32 bits a sample;
    // a pixmap of any other depth is left as it is.
    virtual void Clear();

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetPlanes() const = 0;
    virtual int GetPixBits() const = 0;
    virtual int GetPixBytes() const = 0;
    virtual long GetRowBits() const = 0;
    virtual int GetRowBytes() const = 0;
    virtual long GetPlaneBits() const = 0;
    virtual long GetPlaneBytes() const = 0;
    virtual int GetTileWidth() const = 0;
    virtual int GetTileHeight() const = 0;
    // Tile index to the pixel coordinate where the tile starts, and pixel
    // coordinate to its tile and to its offset inside that tile.
    virtual int XTileToPix(int tile) const = 0;
    virtual int YTileToPix(int tile) const = 0;
    virtual int XPixToTile(int x) const = 0;
    virtual int YPixToTile(int y) const = 0;
    virtual int XPixToOffset(int x) const = 0;
    virtual int YPixToOffset(int y) const = 0;
    // Distance of sample (x, y), relative to the top-left sample, from the
    // start of its plane.
    virtual long GetOffsetBits(int x, int y) const = 0;
    virtual long GetOffsetBytes(int x, int y) const = 0;
    // The pixel size; planes and depth stay.
    virtual void SetDimensions(int width, int height) = 0;

protected:
    // The bounds of a width x height area at (x, y). A right or bottom edge
    // past 2^31 - 1 stops there: the pixels beyond have no coordinates.
    static CRectL BoundsAt(int x, int y, int width, int height);

    CPixmap() = default;
    CPixmap(CPixmap const&) = default;
    CPixmap& operator=(CPixmap const&) = default;
};

} // namespace Dravon
