#pragma once

#include "crop/IntWindow.h"

#include <cstddef>
#include <cstdint>

namespace CropPhotos {

// The pixels of a scan-line seed fill, reached through three callbacks and
// the caller's context: read answers a pixel's value; write marks a pixel
// filled; equal answers non-zero when a pixel (whose value read answered)
// belongs to the region that the seed's value began.
using SeedFillRead = unsigned char (*)(int x, int y, void* data);
using SeedFillWrite = void (*)(int x, int y, void* data);
using SeedFillEqual = int (*)(unsigned char value, int x, int y, unsigned char seedValue, void* data);

// Fills the 4-connected region of the seed (x, y) inside the window (all
// four bounds inclusive), a run of pixels at a time: each run found on one
// line is explored on the line beyond it, and where it reaches past the run
// it came from, back on the line it came from too. Each pixel of the region
// is written once. A seed outside the window writes nothing.
//
// Answers 0; 5 when the work stack cannot grow; 1 when a callback throws
// anything else (a callback's std::bad_alloc counts as memory). The stack is
// released in every case.
std::int32_t fill(int x, int y, IntWindow* window, SeedFillRead read, SeedFillWrite write, SeedFillEqual equal,
                  void* data);

// The context of the callbacks below: two planes of bytes, the mask and the
// fill, whose pointers are the pixel (0, 0) of the callbacks' coordinates,
// and the bounding window of the pixels written so far.
struct SeedFillData {
    unsigned char* mask;
    unsigned char* fill;
    std::int32_t maskStride;
    std::int32_t fillStride;
    IntWindow bounds;
};

// mask[y * maskStride + x].
unsigned char SeedFillPixelRead(int x, int y, void* data);
// Copies the mask's pixel into the fill plane and widens the bounding window
// to hold it (x0 and x1 first, then y0 and y1).
void SeedFillPixelWrite(int x, int y, void* data);
// True where the mask is not zero and the fill is still zero; the values
// given are not looked at.
int SeedFillPixelEqual(unsigned char value, int x, int y, unsigned char seedValue, void* data);

namespace detail {

// The three callbacks' work, inline, for fills that reach the planes
// directly.
struct SeedFillPixels {
    SeedFillData& data;

    void Seed(std::int32_t, std::int32_t) {}
    bool Joins(std::int32_t x, std::int32_t y) const
    {
        return data.mask[std::ptrdiff_t(y) * data.maskStride + x] != 0
            && data.fill[std::ptrdiff_t(y) * data.fillStride + x] == 0;
    }
    void Write(std::int32_t x, std::int32_t y)
    {
        data.fill[std::ptrdiff_t(y) * data.fillStride + x] = data.mask[std::ptrdiff_t(y) * data.maskStride + x];
        Widen(x, x, y);
    }

    // Whole runs along a row, for the fill.
    std::int32_t FillRight(std::int32_t x, std::int32_t y, std::int32_t last)
    {
        unsigned char const* const mask = data.mask + std::ptrdiff_t(y) * data.maskStride;
        unsigned char* const fill = data.fill + std::ptrdiff_t(y) * data.fillStride;
        std::int32_t const start = x;
        for (; x <= last && mask[x] != 0 && fill[x] == 0; ++x)
            fill[x] = mask[x];
        if (x > start)
            Widen(start, x - 1, y);
        return x;
    }
    std::int32_t FillLeft(std::int32_t x, std::int32_t y, std::int32_t first)
    {
        unsigned char const* const mask = data.mask + std::ptrdiff_t(y) * data.maskStride;
        unsigned char* const fill = data.fill + std::ptrdiff_t(y) * data.fillStride;
        std::int32_t const start = x;
        for (; x >= first && mask[x] != 0 && fill[x] == 0; --x)
            fill[x] = mask[x];
        if (x < start)
            Widen(x + 1, start, y);
        return x;
    }
    std::int32_t SkipRight(std::int32_t x, std::int32_t y, std::int32_t last) const
    {
        unsigned char const* const mask = data.mask + std::ptrdiff_t(y) * data.maskStride;
        unsigned char const* const fill = data.fill + std::ptrdiff_t(y) * data.fillStride;
        for (; x <= last && (mask[x] == 0 || fill[x] != 0); ++x) {
        }
        return x;
    }

    // The bounding window takes in the pixels from..to of row y.
    void Widen(std::int32_t from, std::int32_t to, std::int32_t y)
    {
        IntWindow& bounds = data.bounds;
        bounds.x0 = from < bounds.x0 ? from : bounds.x0;
        bounds.x1 = to > bounds.x1 ? to : bounds.x1;
        bounds.y0 = y < bounds.y0 ? y : bounds.y0;
        bounds.y1 = y > bounds.y1 ? y : bounds.y1;
    }
};

} // namespace detail

} // namespace CropPhotos
