#pragma once

namespace Dravon {

class CPixels;

// Sample-by-sample arithmetic on 8-bit planes.
//
// The first argument is the destination; the width, the height and, for the
// per-plane operations, the plane count come from it, and plane k of it is
// paired with plane k of every source. Each view steps by its own row bytes;
// the bit offset and column fields are not read. Every result depends only
// on the samples at its own position, so the destination may also be a
// source (in place).
//
// A destination with no planes or an empty area is left alone, and so is
// any operation whose views lack a plane it reads or writes. Sources must
// cover the destination's width and height.
//
// Tables: a look-up table has 256 entries, indexed by the sample; a
// two-dimensional table 65,536, indexed by level << 8 | sample (the blend
// table is one); an offset map 256 signed entries, indexed by a sample and
// added to another.

// Per plane. `pix` is read and written; with a source, d is written from a
// (and b).
void MapLUT_8(CPixels& pix, unsigned char const* lut);                           // p = lut[p]
void MapLUT_8(CPixels& dst, CPixels const& a, unsigned char const* lut);         // d = lut[a]
void DimPix_8(CPixels& pix, unsigned char const* table, unsigned int level);     // p = table[level << 8 | p]
void AddMod_8(CPixels& dst, CPixels const& a);                                   // d = (d + a) mod 256
void AddMod_8(CPixels& dst, CPixels const& a, CPixels const& b);                 // d = (a + b) mod 256
void AddPin_8(CPixels& dst, CPixels const& a);                                   // d = min(d + a, 255)
void AddPin_8(CPixels& dst, CPixels const& a, CPixels const& b);                 // d = min(a + b, 255)
void AddMap_8(CPixels& dst, CPixels const& a, int const* map);                   // d = clamp(d + map[a])
void AddMap_8(CPixels& dst, CPixels const& a, CPixels const& b, int const* map); // d = clamp(a + map[b])
void SubMod_8(CPixels& dst, CPixels const& a);                                   // d = (d - a) mod 256
void SubMod_8(CPixels& dst, CPixels const& a, CPixels const& b);                 // d = (a - b) mod 256
void SubPin_8(CPixels& dst, CPixels const& a);                                   // d = max(d - a, 0)
void SubPin_8(CPixels& dst, CPixels const& a, CPixels const& b);                 // d = max(a - b, 0)
void Average_8(CPixels& dst, CPixels const& a);                                  // d = (d + a) >> 1

// Plane 0 of the destination from planes 0 to N - 1 of the source, rounded
// up (2), up from any fraction (3), to nearest with halves up (4).
void SumAve2_8(CPixels& dst, CPixels const& a); // d = (s0 + s1 + 1) >> 1
void SumAve3_8(CPixels& dst, CPixels const& a); // d = (s0 + s1 + s2 + 2) / 3
void SumAve4_8(CPixels& dst, CPixels const& a); // d = (s0 + s1 + s2 + s3 + 2) >> 2

// Planes 0 to N - 1 of the destination from plane 0 of the source.
void Replicate2_8(CPixels& dst, CPixels const& a);
void Replicate3_8(CPixels& dst, CPixels const& a);
void Replicate4_8(CPixels& dst, CPixels const& a);

} // namespace Dravon
