#pragma once

#include "core/CRectL.h"

namespace Dravon {

class CPixels;
class CPixmap;
class CPixScanner;

// Copy, swap, fill and invert of planar samples, at two levels.
//
// Descriptor level: the plane count, width and height come from the first
// descriptor, and plane p of it goes with plane p of the second, which adds
// only its plane pointers and row bytes; planes the second lacks are left
// alone. Samples are 1, 2 or 4 bytes by the suffix; 32-bit samples are
// opaque words, so float planes are moved and inverted bit for bit. The
// copies move whole rows with an overlap-safe move, top row first, so a copy
// within one pixmap is right when the destination does not lie below the
// source; the others walk from the last plane, row and sample back.
//
// Pixmap level: a scanner over the rectangles (clipped to each pixmap) and
// plane ranges, and the scan operation of the first pixmap's depth (8, 16
// or 32 bits; any other depth changes nothing). Every touched tile of a
// tiled pixmap is marked changed. A two-pixmap operation works only when
// both pixmaps have that depth and the scanner took both (their clipped
// rectangles have one size); otherwise nothing is written. Fill values are
// samples of the pixmap's width, one per plane of the range.

void CopyPix_8(CPixels& dst, CPixels const& src);
void CopyPix_16(CPixels& dst, CPixels const& src);
void CopyPix_32(CPixels& dst, CPixels const& src);
void SwapPix_8(CPixels& a, CPixels& b);
void SwapPix_16(CPixels& a, CPixels& b);
void SwapPix_32(CPixels& a, CPixels& b);
// Plane p gets value p; a null array fills with 0.
void FillPix_8(CPixels& pix, void const* values);
void FillPix_16(CPixels& pix, void const* values);
void FillPix_32(CPixels& pix, void const* values);
void InvertPix_8(CPixels& pix);
void InvertPix_8(CPixels& dst, CPixels const& src);
void InvertPix_16(CPixels& pix);
void InvertPix_32(CPixels& pix);

// Scan operations: iterator 0 is the first pixmap, iterator 1 the second.
// Each marks what it wrote changed and answers true.
bool CopyPixelsScan_8(CPixScanner const& scanner, void* context);
bool CopyPixelsScan_16(CPixScanner const& scanner, void* context);
bool CopyPixelsScan_32(CPixScanner const& scanner, void* context);
bool SwapPixelsScan_8(CPixScanner const& scanner, void* context);
bool SwapPixelsScan_16(CPixScanner const& scanner, void* context);
bool SwapPixelsScan_32(CPixScanner const& scanner, void* context);
// The context is the fill value array.
bool FillPlanesScan_8(CPixScanner const& scanner, void* context);
bool FillPlanesScan_16(CPixScanner const& scanner, void* context);
bool FillPlanesScan_32(CPixScanner const& scanner, void* context);
bool InvertPixelsScan_8(CPixScanner const& scanner, void* context);
bool InvertPixelsScan_16(CPixScanner const& scanner, void* context);
bool InvertPixelsScan_32(CPixScanner const& scanner, void* context);

void CopyPixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, int dstFirstPlane,
                int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
void CopyPixels(CPixmap& dst, CPixmap const& src, int dstFirstPlane, int dstPlaneCount, int srcFirstPlane,
                int srcPlaneCount);
void SwapPixels(CPixmap& a, CPixmap& b, CRectL const& aRect, CRectL const& bRect, int aFirstPlane, int aPlaneCount,
                int bFirstPlane, int bPlaneCount);
void SwapPixels(CPixmap& a, CPixmap& b);
void FillPlanes(CPixmap& pixmap, CRectL const& rect, void const* values, int firstPlane, int planeCount);
void FillPlanes(CPixmap& pixmap, void const* values, int firstPlane, int planeCount);
void InvertPixels(CPixmap& pixmap, CRectL const& rect, int firstPlane, int planeCount);
void InvertPixels(CPixmap& pixmap);

} // namespace Dravon
