#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/PlaneRows.h"

namespace Dravon {

// Where the samples of up to four 8-bit planes come from, for kernels that
// take either a view or one value a plane (a solid colour) in the same
// place: Has(n) tells whether planes 0 to n - 1 are there, and RowAt(y, n)
// gives what a row loop reads: At(k, x) the sample of plane k at x and, with
// SSE2, Load(k, x) the sixteen from there.
class ViewPlanes {
public:
    explicit ViewPlanes(CPixels const& view) : mView(view) {}
    bool Has(int planes) const { return HasPlanes(mView, planes); }

    struct Row {
        unsigned char const* rows[4];
        unsigned char At(int k, int x) const { return rows[k][x]; }
#if defined(__SSE2__)
        __m128i Load(int k, int x) const { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(rows[k] + x)); }
#endif
    };

    Row RowAt(int y, int planes) const
    {
        Row row{};
        for (int k = 0; k < planes; ++k)
            row.rows[k] = Plane(mView, k).At(y);
        return row;
    }

private:
    CPixels const& mView;
};

class SolidPlanes {
public:
    explicit SolidPlanes(unsigned char const* colour) : mColour(colour) {}
    bool Has(int) const { return mColour != nullptr; }

    struct Row {
        unsigned char values[4];
        unsigned char At(int k, int) const { return values[k]; }
#if defined(__SSE2__)
        __m128i Load(int k, int) const { return _mm_set1_epi8(static_cast<char>(values[k])); }
#endif
    };

    Row RowAt(int, int planes) const
    {
        Row row{};
        for (int k = 0; k < planes; ++k)
            row.values[k] = mColour[k];
        return row;
    }

private:
    unsigned char const* mColour;
};

} // namespace Dravon
