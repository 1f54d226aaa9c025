#pragma once

#include <cstddef>

#include "pixels/CPixels.h"

namespace Dravon {

// One plane of a view, row by row, for the kernels that step a view by its
// own row bytes. Samples of type T (a byte, a 32-bit word) lie side by side
// within a row.
template <class T = unsigned char> struct PlaneRows {
    unsigned char* base;
    std::ptrdiff_t step;

    T* At(int y) const { return reinterpret_cast<T*>(base + y * step); }
};

template <class T = unsigned char> PlaneRows<T> Plane(CPixels const& pixels, int k)
{
    return {pixels.GetPtr(k), pixels.GetRowBytes()};
}

// At least one sample and one row.
inline bool HasArea(CPixels const& pixels) { return pixels.GetWidth() >= 1 && pixels.GetHeight() >= 1; }

// Planes 0 to count - 1 all have a pointer. For the kernels that use fixed
// planes without consulting the plane count: the plane array holds at least
// four entries, null where nothing was set, so up to four can be asked.
inline bool HasPlanes(CPixels const& pixels, int count)
{
    for (int k = 0; k < count; ++k)
        if (!pixels.GetPtr(k))
            return false;
    return true;
}

} // namespace Dravon
