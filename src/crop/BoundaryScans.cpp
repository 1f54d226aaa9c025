/*
 * Traces a component's outline one side at a time from a pair of 8-bit planes. The four public
 * scans differ only in the walk they describe: the corner to start from, the step to the next line
 * and the step along it. One shared loop runs that walk and appends what it finds to the two
 * curves, so calling the scans in turn on the same curves collects the whole outline.
 */
#include "crop/BoundaryScans.h"

#include "crop/Curve.h"

#include <cstddef>
#include <cstdint>

namespace CropPhotos {

namespace {

// One side's walk: `lines` lines, the first starting at (startX, startY)
// (relative to the window's corner) and each next one `between` further on;
// along a line, `length` samples `along` apart.
struct SideWalk {
    int lines;
    int startX;
    int startY;
    int betweenX;
    int betweenY;
    int length;
    int alongX;
    int alongY;
};

// Each plane's step along a line is one signed offset, so the same loop serves all four
// directions. Example: a left scan with x0 = 10 over mask values 3, 5, 5, 4, all filled, passes
// the equal pair, stops at k = 3 because 4 < 5, and records x = 10 + 0 + 2 = 12.
void WalkSide(SideWalk const& walk, unsigned char const* mask, int x0, int y0, unsigned char const* fill,
              int maskStride, int fillStride, Curve* xs, Curve* ys)
{
    if (walk.lines <= 0 || walk.length <= 0 || mask == nullptr || fill == nullptr || xs == nullptr || ys == nullptr
        || xs->values == nullptr || ys->values == nullptr)
        return;
    std::int32_t n = xs->count > 0 ? xs->count : 0;
    std::ptrdiff_t const maskStep = std::ptrdiff_t(walk.alongY) * maskStride + walk.alongX;
    std::ptrdiff_t const fillStep = std::ptrdiff_t(walk.alongY) * fillStride + walk.alongX;
    for (int line = 0; line < walk.lines; ++line) {
        int const x = walk.startX + line * walk.betweenX;
        int const y = walk.startY + line * walk.betweenY;
        unsigned char const* m = mask + std::ptrdiff_t(y) * maskStride + x;
        unsigned char const* f = fill + std::ptrdiff_t(y) * fillStride + x;
        // Starting from 0, the first filled sample cannot end the walk, so k is at least 1 at a
        // hit and the recorded point stays inside the window.
        unsigned previous = 0;
        for (int k = 0; k < walk.length; ++k, m += maskStep, f += fillStep) {
            if (*f == 0)
                continue;
            if (*m < previous) {
                // One step back towards the window's edge, in image
                // coordinates.
                xs->values[n] = double(x0) + x + (k - 1) * walk.alongX;
                ys->values[n] = double(y0) + y + (k - 1) * walk.alongY;
                ++n;
                break;
            }
            previous = *m;
        }
    }
    xs->count = n;
    ys->count = n;
}

// The window's width and height; false when it is empty or larger than
// anything that can lie in memory.
bool WindowSize(int x0, int y0, int x1, int y1, int& w, int& h)
{
    // The differences are taken in 64 bits, since corners of opposite sign can lie further apart
    // than an int can hold.
    std::int64_t const width = std::int64_t(x1) - x0;
    std::int64_t const height = std::int64_t(y1) - y0;
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    w = int(width);
    h = int(height);
    return true;
}

} // namespace

void FindLeftBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                        int maskStride, int fillStride, Curve* xs, Curve* ys)
{
    int w = 0;
    int h = 0;
    if (WindowSize(x0, y0, x1, y1, w, h))
        WalkSide(SideWalk {h, 0, 0, 0, 1, w, 1, 0}, mask, x0, y0, fill, maskStride, fillStride, xs, ys);
}

void FindBottomBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                          int maskStride, int fillStride, Curve* xs, Curve* ys)
{
    int w = 0;
    int h = 0;
    if (WindowSize(x0, y0, x1, y1, w, h))
        WalkSide(SideWalk {w, 0, h - 1, 1, 0, h, 0, -1}, mask, x0, y0, fill, maskStride, fillStride, xs, ys);
}

void FindRightBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                         int maskStride, int fillStride, Curve* xs, Curve* ys)
{
    int w = 0;
    int h = 0;
    // Starts in the lower right corner, with rows going up and samples going left.
    if (WindowSize(x0, y0, x1, y1, w, h))
        WalkSide(SideWalk {h, w - 1, h - 1, 0, -1, w, -1, 0}, mask, x0, y0, fill, maskStride, fillStride, xs, ys);
}

void FindTopBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                       int maskStride, int fillStride, Curve* xs, Curve* ys)
{
    int w = 0;
    int h = 0;
    if (WindowSize(x0, y0, x1, y1, w, h))
        WalkSide(SideWalk {w, w - 1, 0, -1, 0, h, 0, 1}, mask, x0, y0, fill, maskStride, fillStride, xs, ys);
}

} // namespace CropPhotos
