#pragma once

#include "core/Forward.h"

namespace Dravon {

class CDisplayPixmap;
class CMemoryPixmap;
class CPixels;

// Display preparation: a rectangle of a planar pixmap of 8-bit samples (grey;
// grey and alpha; red, green and blue; or red, green, blue and alpha) copied
// into one interleaved plane the screen takes, so that the platform image
// made over it (CDisplayPixmap::MakePlatformImage) draws directly.
//
// A 32-bit display pixel is four bytes in memory order A, R, G, B (A may be
// a byte the image skips); an 8-bit one is grey or a mask. T[a, c] is the
// blend table's rounded product (a * c + 127) / 255.
//
//   operation                          reads      writes
//   PrepareDisplayGray                 g          ~g (8 bits)
//   PrepareDisplayGrayToRGBNoAlpha     g          255, g, g, g
//   PrepareDisplayGrayAlpha            g, a       a, g, g, g
//   PrepareDisplayGrayAlpha (mask)     g, a       -, g, g, g   and mask a
//   PrepareDisplayRGB                  r, g, b    -, r, g, b
//   PrepareDisplayRGBAlphaNoBlend      r, g, b, a a, r, g, b
//   PrepareDisplayRGBAlpha             r, g, b, a a, T[a, r], T[a, g], T[a, b]
//   PrepareDisplayRGBAlpha (mask)      r, g, b, a -, r, g, b   and mask a
//   MatDisplayRGBAlpha                 m          m, T[m, R], T[m, G], T[m, B] of the display's own R, G, B
//
// ("-": byte 0 keeps what it held.) Further source planes are ignored.
//
// The pixmap forms view the source through srcRect and every destination
// through dstRect, each in its own pixmap's coordinates and clipped to its
// bounds; pixel i of row j of the one goes to pixel i of row j of the other.
// When the clipped rectangles differ in size the common size is prepared,
// each from its own top-left; when either is empty nothing is. A source that
// lacks a plane the operation reads, or whose samples are not 8 bits, and a
// destination of another depth (32 bits, 8 for grey and masks) are left
// alone, as any depth without a kernel is.
//
// The descriptor forms do the work: the destination first, the size the
// common size of all views, each view stepped by its own row bytes. The
// views must lie in memory that holds them; the pixmap forms make sure of it.
void PrepareDisplayGray(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect, CRectL const& dstRect);
void PrepareDisplayGrayToRGBNoAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                                    CRectL const& dstRect);
void PrepareDisplayGrayAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                             CRectL const& dstRect);
void PrepareDisplayGrayAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CDisplayPixmap& mask,
                             CRectL const& srcRect, CRectL const& dstRect);
void PrepareDisplayRGB(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect, CRectL const& dstRect);
void PrepareDisplayRGBAlphaNoBlend(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                                   CRectL const& dstRect);
void PrepareDisplayRGBAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                            CRectL const& dstRect);
void PrepareDisplayRGBAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CDisplayPixmap& mask,
                            CRectL const& srcRect, CRectL const& dstRect);
void MatDisplayRGBAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect, CRectL const& dstRect);

// Descriptor forms: `dst` one plane of 4-byte pixels (1-byte for grey), each
// mask one plane of bytes, `src` planes of bytes.
void PrepareDisplayGray(CPixels& dst, CPixels const& src);
void PrepareDisplayGrayToRGBNoAlpha(CPixels& dst, CPixels const& src);
void PrepareDisplayGrayAlpha(CPixels& dst, CPixels const& src);
void PrepareDisplayGrayAlpha(CPixels& dst, CPixels& mask, CPixels const& src);
void PrepareDisplayRGB(CPixels& dst, CPixels const& src);
void PrepareDisplayRGBAlphaNoBlend(CPixels& dst, CPixels const& src);
void PrepareDisplayRGBAlpha(CPixels& dst, CPixels const& src);
void PrepareDisplayRGBAlpha(CPixels& dst, CPixels& mask, CPixels const& src);
void MatDisplayRGBAlpha(CPixels& dst, CPixels const& src);

} // namespace Dravon
