#pragma once

namespace Dravon {

class CPixels;

// Neighbourhood filters: each destination sample gets the minimum, maximum,
// range, mean, rank-order value or most frequent value of a window of
// w × h source samples; the tile mean replaces whole tiles by their mean.
//
// No edge handling: the source holds every sample a window reaches. The
// destination gives the width, height and plane count; destination plane k
// comes from source plane k, and each view steps by its own row bytes.
// Window row k (0 to h - 1) of destination sample (x, y) covers source row
// y + k, columns x + o(k) to x + o(k) + w - 1, where the shear gives
//
//   shear = 0: o(k) = 0          rectangle
//   shear > 0: o(k) = h - 1 - k  leaning right (top row h - 1 to the right)
//   shear < 0: o(k) = k          leaning left (each row one further right)
//
// so the source spans width + w - 1 columns (h - 1 more with a shear) and
// height + h - 1 rows; a source starting (w - 1) / 2 columns and
// (h - 1) / 2 rows before the destination centres the windows.
//
// An empty destination, a window or tile under 1 × 1, or a source with
// fewer planes than the destination does nothing.

// The rectangular window's minimum, maximum, or maximum minus minimum:
// separable, through scratch rows of width + w bytes taken from the
// small-object allocator (out of memory throws before anything is written).
void AreaMin_8(CPixels& dst, CPixels const& src, int w, int h);
void AreaMax_8(CPixels& dst, CPixels const& src, int w, int h);
void AreaDiff_8(CPixels& dst, CPixels const& src, int w, int h);

// (sum + bias) / (w × h), bias = (w × h) >> 1 when rounding, from a 64-bit
// sum slid along each row (the 32-bit form keeps the quotient's low 32
// bits).
void AreaBlur_8(CPixels& dst, CPixels const& src, int w, int h, int shear, bool rounding);
void AreaBlur_U32(CPixels& dst, CPixels const& src, int w, int h, int shear, bool rounding);

// The rank-th smallest sample of the window (1 the minimum, w × h the
// maximum), from a histogram slid along each row and rebuilt for each row.
// A rank outside 1 to w × h counts as its nearest end. The 32-bit form
// counts in the caller's histogram of `bins` entries, which it clears; a
// sample at or above bins counts as bins - 1, and bins under 1 does nothing.
void AreaRank_8(CPixels& dst, CPixels const& src, int w, int h, unsigned int rank, int shear);
void AreaRank_U32(CPixels& dst, CPixels const& src, unsigned int* histogram, int bins, int w, int h,
                  unsigned int rank, int shear);

// The most frequent sample of the window; of equally frequent ones the
// smallest.
void AreaMode_8(CPixels& dst, CPixels const& src, int w, int h, int shear);

// Every whole tile of tileWidth × tileHeight samples (from the area's
// top-left) set to the mean of the source's tile at the same place; the
// strips right of and below the last whole tiles are neither read nor
// written.
void TileAve_8(CPixels& dst, CPixels const& src, int tileWidth, int tileHeight, bool rounding);

} // namespace Dravon
