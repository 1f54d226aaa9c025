#pragma once

namespace Dravon {

class CPixels;

// The pixel layer's shared noise generator state: 1 when the program is
// loaded, advanced by every operation below without `Seed` in its name.
// The filter plug-in layer sets it from the file time when a filter starts.
// Read and written without a lock.
extern unsigned int gRandomSeed;

// Noise on 8-bit planes from one linear congruential generator:
//
//   state = state × 1103515245 + 12345 (mod 2^32), then from the new state
//   fill byte = (state >> 23) & 255      uniform = (state >> 16) & 0x7FFF
//
// The forms without `Seed` step gRandomSeed; the `Seed` forms start from
// the caller's seed and store the final state back into it (also when they
// had nothing to do), leaving the global alone. Both give the same pixels
// for the same starting state.
//
// Traversal decides which value lands where: rows from the bottom up, and
// samples from right to left within a row; the fill and Gaussian operations
// visit planes from the last to the first, the solid-noise operations take
// plane 0 (the 1 forms) or planes 0 to 2 together (the 3 forms, one step a
// position) without consulting plane counts.
//
// The destination gives the width and height (and, for fill and Gaussian,
// the planes); a source covers the same. An empty destination, or views
// lacking a plane that is used, change nothing, the seed included.

// Every sample = a fill byte.
void NoiseFill_8(CPixels& pix);
void NoiseSeedFill_8(CPixels& pix, unsigned int& seed);

// Every sample plus noise, clamped to 0 to 255. The noise of a sample: the
// sum S of 12 uniforms less 196602 (nearly normal, deviation about 32768),
// times amount / 32767, truncated toward zero: a deviation of about
// `amount` levels. Formed in 64 bits, so no amount overflows.
void AddGaussianNoise_8(CPixels& pix, int amount);
void AddGaussianNoise_8(CPixels& dst, CPixels const& src, int amount);
void AddGaussianNoiseSeed_8(CPixels& pix, int amount, unsigned int& seed);
void AddGaussianNoiseSeed_8(CPixels& dst, CPixels const& src, int amount, unsigned int& seed);

// One step a position; when the uniform is below `density` the position
// takes the colour (one byte a plane), else it keeps its sample, copies the
// source's, or takes the background colour.
void AddSolidNoise1_8(CPixels& pix, unsigned char const* colour, int density);
void AddSolidNoise1_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density);
void AddSolidNoiseSeed1_8(CPixels& pix, unsigned char const* colour, int density, unsigned int& seed);
void AddSolidNoiseSeed1_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density,
                          unsigned int& seed);
void AddSolidNoiseSeed1_8(CPixels& dst, unsigned char const* background, unsigned char const* colour, int density,
                          unsigned int& seed);
void AddSolidNoise3_8(CPixels& pix, unsigned char const* colour, int density);
void AddSolidNoise3_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density);
void AddSolidNoiseSeed3_8(CPixels& pix, unsigned char const* colour, int density, unsigned int& seed);
void AddSolidNoiseSeed3_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density,
                          unsigned int& seed);

} // namespace Dravon
