#pragma once

#include "core/CRectL.h"

namespace Dravon {

class CPixels;
class CPixmap;
class CPixScanner;

// 8-bit planar pixels into 32-bit display pixels, bytes in memory order
// A, R, G, B, and the byte order of display pixels reversed in place.
//
// The ARGB makers put 255 in byte 0 where the source has no alpha; the RGB
// makers put 0 there and never carry alpha. Sources hold grey in plane 0
// (alpha in plane 1), or red, green and blue in planes 0 to 2 (alpha in
// plane 3).
//
// View forms: the first argument is the destination (32 bits a pixel, one
// plane), whose width and height govern; each view steps by its own row
// bytes. A destination without a plane or an area, or a source without the
// planes the maker reads, is left alone. Rows are interleaved by the
// fastest build of the interleaving kernels (pixels/PixelInterleave.h).
//
// Pixmap forms scan the destination rectangle (first plane, one plane) with
// the source rectangle; they write only when the destination has 32 bits a
// sample and the source 8, and the two clipped rectangles have one size.
void MakeARGBDisplayPix_ARGB(CPixels& dst, CPixels const& src);  // a, r, g, b
void MakeARGBDisplayPix_RGB(CPixels& dst, CPixels const& src);   // 255, r, g, b
void MakeARGBDisplayPix_AGray(CPixels& dst, CPixels const& src); // a, v, v, v
void MakeARGBDisplayPix_Gray(CPixels& dst, CPixels const& src);  // 255, v, v, v
void MakeRGBDisplayPix_RGB(CPixels& dst, CPixels const& src);    // 0, r, g, b
void MakeRGBDisplayPix_Gray(CPixels& dst, CPixels const& src);   // 0, v, v, v
// Bytes 0, 1, 2, 3 become the old 3, 2, 1, 0, in every plane.
void SwapRGBDisplayPix(CPixels& pix);

// Scan operations: the destination is iterator 0, the source iterator 1;
// each marks the destination changed and answers true.
bool MakeARGBDisplayScan_Gray(CPixScanner const& scanner, void* context);
bool MakeARGBDisplayScan_AGray(CPixScanner const& scanner, void* context);
bool MakeARGBDisplayScan_RGB(CPixScanner const& scanner, void* context);
bool MakeARGBDisplayScan_ARGB(CPixScanner const& scanner, void* context);
bool MakeRGBDisplayScan_Gray(CPixScanner const& scanner, void* context);
bool MakeRGBDisplayScan_RGB(CPixScanner const& scanner, void* context);
bool SwapRGBDisplayScan(CPixScanner const& scanner, void* context);

// The source's planes (1 to 4, fewer or more clamped) choose grey, grey
// with alpha, RGB or RGB with alpha.
void MakeARGBDisplayPixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect);
void MakeARGBDisplayPixels(CPixmap& dst, CPixmap const& src);
// One or two planes are grey (alpha never read), three or more RGB.
void MakeRGBDisplayPixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect);
void MakeRGBDisplayPixels(CPixmap& dst, CPixmap const& src);
void SwapRGBDisplayPixels(CPixmap& pixmap, CRectL const& rect);
void SwapRGBDisplayPixels(CPixmap& pixmap);

} // namespace Dravon
