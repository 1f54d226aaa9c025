#pragma once

#include "pixels/CPixmap.h"

namespace Dravon {

class CPixels;

// A contiguous pixmap: each plane is one run of rows and the planes follow
// one another with no gap, so the whole pixmap is a single tile:
//
//   Base() -> plane 0: row 0 | row 1 | ... | row height-1
//             plane 1: row 0 | ...
//
//   plane p, row y starts at Base() + p * height * row bytes + y * row bytes
//
// Row bytes are always CalcRowBytes of the width, depth and row alignment.
// Planes, depth and alignment are fixed when the pixmap is made.
//
// Every geometry is checked when it is set: a negative width, height or
// plane count, row bytes past 2^31 - 1 or a byte count past 64 bits throws
// the out-of-memory error and changes nothing, so no later address
// computation can wrap.
class CBasicPixmap : public CPixmap {
public:
    CBasicPixmap(int pixelBits, int width, int height, int planes, int rowAlignment);
    CBasicPixmap(CBasicPixmap const&) = default;
    CBasicPixmap& operator=(CBasicPixmap const&) = default;

    // Bytes of a row: the width's bytes rounded up to the alignment (at
    // least 1). Throws the out-of-memory error when that is negative or
    // past 2^31 - 1.
    static int CalcRowBytes(int width, int pixelBits, int rowAlignment);

    void GetOrigin(CPointL& origin) const override;
    void SetOrigin(CPointL const& origin) override;
    void SetOriginXY(int x, int y) override;
    void GetBounds(CRectL& bounds) const override;
    void GetSize(CPointL& size) const override;

    int GetWidth() const override { return mWidth; }
    int GetHeight() const override { return mHeight; }
    int GetPlanes() const override { return mPlanes; }
    int GetPixBits() const override { return mPixelBits; }
    int GetPixBytes() const override { return mPixelBits / 8; }
    long GetRowBits() const override { return 8L * mRowBytes; }
    int GetRowBytes() const override { return mRowBytes; }
    // The distance between planes; 0 below two planes.
    long GetPlaneBits() const override { return 8 * GetPlaneBytes(); }
    long GetPlaneBytes() const override;
    int GetTileWidth() const override { return mWidth; }
    int GetTileHeight() const override { return mHeight; }
    int XTileToPix(int) const override { return mOriginX; }
    int YTileToPix(int) const override { return mOriginY; }
    int XPixToTile(int) const override { return 0; }
    int YPixToTile(int) const override { return 0; }
    int XPixToOffset(int x) const override { return x - mOriginX; }
    int YPixToOffset(int y) const override { return y - mOriginY; }
    long GetOffsetBits(int x, int y) const override;
    long GetOffsetBytes(int x, int y) const override;
    void SetDimensions(int width, int height) override;

    // Width times height.
    virtual long Area() const;
    // Plane 0, row 0.
    virtual unsigned char* Base() const = 0;
    // A descriptor of the whole pixmap.
    virtual void Pixels(CPixels& pixels) const;
    // A descriptor of the area (x, y, width, height), relative to the
    // top-left sample, over the plane range clamped into the pixmap; a width
    // or height below 1 reaches to the pixmap's edge. The area is not
    // clipped. No planes give an empty descriptor.
    virtual void MakePixels(CPixels& pixels, int x, int y, int width, int height, int firstPlane, int planeCount) const;
    // The same for a rectangle in pixmap coordinates, clipped to the bounds;
    // empty when nothing is left.
    virtual void MakeSubPixels(CPixels& pixels, CRectL const& bounds, int firstPlane, int planeCount) const;

protected:
    // Bytes of `planes` planes of `height` rows; throws the out-of-memory
    // error for a negative count or one that leaves 64 bits.
    static unsigned long GeometryBytes(int planes, int height, int rowBytes);
    // The bytes the planes need at this geometry.
    unsigned long PixelBytes() const { return GeometryBytes(mPlanes, mHeight, mRowBytes); }
    // Row bytes for a new size, checked; throws before anything changes.
    int CheckedRowBytes(int width, int height) const;

private:
    void AimPlanes(CPixels& pixels, unsigned char* origin, int first) const;

    int mOriginX = 0;
    int mOriginY = 0;
    int mPixelBits;
    int mWidth;
    int mHeight;
    int mPlanes;
    int mRowAlignment;
    int mRowBytes;
};

} // namespace Dravon
