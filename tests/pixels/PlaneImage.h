#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "core/CRectL.h"
#include "pixels/CPixels.h"

namespace dravon_test {

// Planes of samples of type T in one vector, plane after plane. Each row is
// followed by `pad` samples that the kernels must leave alone, so a write
// past the width shows in the result, and the row bytes differ from view to
// view.
template <class T = unsigned char> struct PlaneImage {
    // Zeroed samples.
    PlaneImage(int planes, int width, int height, int pad = 0)
        : planes(planes), width(width), height(height), stride(width + pad),
          bytes(static_cast<std::size_t>(planes) * height * stride)
    {
    }

    // Random samples.
    PlaneImage(int planes, int width, int height, int pad, std::mt19937& random) : PlaneImage(planes, width, height, pad)
    {
        for (T& sample : bytes)
            sample = static_cast<T>(random());
    }

    std::size_t Index(int p, int x, int y) const { return (static_cast<std::size_t>(p) * height + y) * stride + x; }
    T& At(int p, int x, int y) { return bytes[Index(p, x, y)]; }
    T At(int p, int x, int y) const { return bytes[Index(p, x, y)]; }

    // A view of planes [first, first + count) (all from `first` when count
    // is negative), whose first sample is (x, y) and whose area is the
    // rest of the image, or width × height when given.
    Dravon::CPixels View(int first = 0, int count = -1, int x = 0, int y = 0, int viewWidth = -1,
                         int viewHeight = -1)
    {
        Dravon::CPixels pixels;
        pixels.SetBounds(Dravon::CRectL(0, 0, viewWidth < 0 ? width - x : viewWidth,
                                        viewHeight < 0 ? height - y : viewHeight));
        pixels.SetRowBytes(static_cast<int>(stride * sizeof(T)));
        pixels.SetColumnBytes(static_cast<int>(sizeof(T)));
        pixels.SetPlanes(0, count < 0 ? planes - first : count);
        for (int p = 0; p < pixels.GetPlaneCount(); ++p)
            pixels.SetPtr(p, reinterpret_cast<unsigned char*>(&At(first + p, x, y)));
        return pixels;
    }

    int planes, width, height;
    int stride; // samples from one row to the next
    std::vector<T> bytes;
};

} // namespace dravon_test
