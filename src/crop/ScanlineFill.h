#pragma once

#include "crop/BlockStack.h"
#include "crop/CropResult.h"
#include "crop/IntWindow.h"

#include <cstdint>

namespace CropPhotos::detail {

// The scan-line seed fill behind `fill`, over any pixels that answer
// Joins(x, y) (the pixel belongs to the region and is not filled yet) and
// Write(x, y); Seed(x, y) is told the seed first. Pixels that can do better
// than one at a time may also offer FillLeft(x, y, first) and FillRight(x,
// y, last) (fill the joining run from x towards first or last, answering
// where it stopped) and SkipRight(x, y, last) (the next joining pixel up to
// last, or last + 1). The public `fill` drives it through its callbacks,
// the tiled fill through its tile buffers directly.
//
// The work stack holds segments: a run xl..xr of line y that is filled, and
// the direction dy of the line y + dy still to explore from it. A run found
// on line y + dy is pushed to be explored further on (dy), and where it
// leaks past either end of its parent run, back the other way (-dy):
//
//      y      ....#####.......        parent run xl..xr, filled
//      y + dy ..##########....        found run l..x-1: explored on y + 2dy,
//               ^^      ^^            and its leaks (here both ends) on y
//
// A seed outside the window or the region fills nothing. Coordinates are
// worked in 64 bits so that windows reaching the ends of the int32 range do
// not overflow. Answers 0, or 5 when the stack cannot grow.
//
// The stack is the caller's, empty, and empty again after an answer of 0: a
// caller that fills many small regions (the tiled fill, one per seed of a
// tile) keeps one stack, and with it the stack's block, for all of them.
struct FillSegment {
    std::int64_t y;
    std::int64_t xl;
    std::int64_t xr;
    std::int64_t dy;
};
using FillSegmentStack = BlockStack<FillSegment, 256>;

template <class Pixels>
std::int32_t ScanlineFill(std::int32_t seedX, std::int32_t seedY, IntWindow const& window, Pixels& pixels,
                          FillSegmentStack& stack)
{
    std::int64_t const x0 = window.x0;
    std::int64_t const x1 = window.x1;
    std::int64_t const y0 = window.y0;
    std::int64_t const y1 = window.y1;
    if (seedX < x0 || seedX > x1 || seedY < y0 || seedY > y1)
        return kCropSuccess;
    pixels.Seed(seedX, seedY);
    // The runs explore the lines beside the seed's as if its own were
    // filled: a seed outside the region would let them fill its neighbours'.
    if (!pixels.Joins(seedX, seedY))
        return kCropSuccess;

    // A segment is pushed only when the line it leads to lies in the window.
    auto push = [&](std::int64_t y, std::int64_t xl, std::int64_t xr, std::int64_t dy) {
        std::int64_t const next = y + dy;
        return next < y0 || next > y1 || stack.Push(FillSegment {y, xl, xr, dy});
    };
    auto joins = [&](std::int64_t x, std::int64_t y) { return pixels.Joins(std::int32_t(x), std::int32_t(y)); };
    // Runs: pixels that reach their rows directly fill and skip whole runs
    // at once; others go pixel by pixel. Each answers where it stopped.
    auto fillLeft = [&](std::int64_t x, std::int64_t y) -> std::int64_t {
        if constexpr (requires { pixels.FillLeft(0, 0, 0); }) {
            return x < x0 ? x : pixels.FillLeft(std::int32_t(x), std::int32_t(y), std::int32_t(x0));
        } else {
            for (; x >= x0 && joins(x, y); --x)
                pixels.Write(std::int32_t(x), std::int32_t(y));
            return x;
        }
    };
    auto fillRight = [&](std::int64_t x, std::int64_t y) -> std::int64_t {
        if constexpr (requires { pixels.FillRight(0, 0, 0); }) {
            return x > x1 ? x : pixels.FillRight(std::int32_t(x), std::int32_t(y), std::int32_t(x1));
        } else {
            for (; x <= x1 && joins(x, y); ++x)
                pixels.Write(std::int32_t(x), std::int32_t(y));
            return x;
        }
    };
    auto skipRight = [&](std::int64_t x, std::int64_t y, std::int64_t last) -> std::int64_t {
        if constexpr (requires { pixels.SkipRight(0, 0, 0); }) {
            return x > last ? x : pixels.SkipRight(std::int32_t(x), std::int32_t(y), std::int32_t(last));
        } else {
            for (; x <= last && !joins(x, y); ++x) {
            }
            return x;
        }
    };

    if (!push(seedY, seedX, seedX, 1) || !push(std::int64_t(seedY) + 1, seedX, seedX, -1))
        return kCropMemoryExhausted;
    while (!stack.Empty()) {
        FillSegment const segment = stack.Pop();
        std::int64_t const dy = segment.dy;
        std::int64_t const y = segment.y + dy;
        std::int64_t const xl = segment.xl;
        std::int64_t const xr = segment.xr;
        // Leftwards from the parent run's left end.
        std::int64_t x = fillLeft(xl, y);
        std::int64_t l = x + 1;
        bool skipping = x >= xl;
        if (!skipping) {
            if (l < xl && !push(y, l, xl - 1, -dy))
                return kCropMemoryExhausted;
            x = xl + 1;
        }
        do {
            if (!skipping) {
                // Rightwards: the run l .. x - 1.
                x = fillRight(x, y);
                if (!push(y, l, x - 1, dy))
                    return kCropMemoryExhausted;
                if (x > xr + 1 && !push(y, xr + 1, x - 1, -dy))
                    return kCropMemoryExhausted;
            }
            skipping = false;
            // On to the next pixel under the parent run that joins.
            x = skipRight(x + 1, y, xr);
            l = x;
        } while (x <= xr);
    }
    return kCropSuccess;
}

} // namespace CropPhotos::detail
