#pragma once

namespace Dravon {

class CPixels;

// Mixing 8-bit planes through an 8-bit mask, and turning interleaved host
// pixels with an alpha plane into planes, optionally matted on black.
//
// T is a 65,536-byte product table indexed [a << 8 | c]; callers pass the
// blend table (CBlendTable), where T(a, c) = (a c + 127) / 255. A mix of
// foreground f and background b under mask m is
//
//   m = 255: f      m = 0: b      else: T(m, f) + T(255 - m, b), as a byte
//
// (the short cuts at 0 and 255 decide before any look-up). When T is the
// process's blend table the products are computed exactly in vector
// registers instead of looked up; with any other table every product is a
// look-up.
//
// The first view is the destination; the width and height come from it and
// every view steps by its own row bytes. The mask is plane 0 of its view.
// The operations use fixed planes and do not consult plane counts; a view
// lacking a plane that is used, or an empty destination, leaves everything
// alone.

// Planes 0 to N - 1 under one mask. In place, the destination is the
// background (m = 0 leaves it as it was).
void Composite1_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite2_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite3_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite4_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite1_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite2_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite3_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table);
void Composite4_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table);

// The foreground over one solid colour (one value a plane); with `invert`
// the mask counts as 255 - mask.
void CompositeOnSolid1_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert);
void CompositeOnSolid2_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert);
void CompositeOnSolid3_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert);
void CompositeOnSolid4_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert);

// One solid colour over another.
void CompositeSolids1_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table);
void CompositeSolids2_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table);
void CompositeSolids3_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table);
void CompositeSolids4_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table);

// Merging and matting; a is the alpha view's sample. Color32 is one plane of
// 32-bit pixels whose bytes 1, 2 and 3 are red, green and blue (byte 0 is
// ignored). Every pixel is converted, whatever its alpha.
//
//   Merge_RGBX8_Color32_X8     planes 0-2 = bytes 1-3, plane 3 = a
//   BlackMat_RGBX8_Color32_X8  planes 0-2 = T(a, bytes 1-3), plane 3 = a
//   Merge_MX8_Gray8_X8         plane 0 = 255 - grey, plane 1 = a
//   BlackMat_MX8_Gray8_X8      plane 0 = T(a, 255 - grey), plane 1 = a
//   BlackMat_MX8               in place: plane 0 = T(plane 1, plane 0)
void Merge_RGBX8_Color32_X8(CPixels& dst, CPixels const& colour, CPixels const& alpha);
void BlackMat_RGBX8_Color32_X8(CPixels& dst, CPixels const& colour, CPixels const& alpha, unsigned char const* table);
void Merge_MX8_Gray8_X8(CPixels& dst, CPixels const& grey, CPixels const& alpha);
void BlackMat_MX8_Gray8_X8(CPixels& dst, CPixels const& grey, CPixels const& alpha, unsigned char const* table);
void BlackMat_MX8(CPixels& pix, unsigned char const* table);

} // namespace Dravon
