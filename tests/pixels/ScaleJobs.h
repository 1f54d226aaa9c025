#pragma once

#include <cstddef>
#include <random>
#include <type_traits>
#include <vector>

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixScaler.h"
#include "pixels/CPixels.h"
#include "pixels/FScaleHint.h"
#include "pixels/PixmapSamples.h"
#include "pixels/ScalePlaneTable.h"

// What the scaler tests compare a scaling job with: the pixmaps' samples and
// one call of the plane kernel over the whole rectangle.
namespace Dravon::test {

template <class T> constexpr EPixSample kSampleOf = std::is_same_v<T, unsigned char> ? kPixSampleU8
    : std::is_same_v<T, unsigned short>                                              ? kPixSampleU16
                                                                                     : kPixSampleF32;

// Random samples in every plane; floats between 0 and 1.
template <class T> void FillRandom(CPixmap& pixmap, std::mt19937& random)
{
    std::size_t const count = static_cast<std::size_t>(pixmap.GetWidth()) * pixmap.GetHeight();
    for (int p = 0; p < pixmap.GetPlanes(); ++p) {
        std::vector<T> values(count);
        for (T& value : values) {
            if constexpr (std::is_same_v<T, float>)
                value = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
            else
                value = static_cast<T>(random());
        }
        auto const* const bytes = reinterpret_cast<unsigned char const*>(values.data());
        SetPlaneSamples(pixmap, p, Samples(bytes, bytes + count * sizeof(T)));
    }
}

// The bytes of every plane, row after row.
inline std::vector<Samples> AllPlanes(CPixmap& pixmap)
{
    std::vector<Samples> planes;
    for (int p = 0; p < pixmap.GetPlanes(); ++p)
        planes.push_back(PlaneSamples(pixmap, p));
    return planes;
}

// Scales dstRect of `dst` from srcRect of `src` with one call of the plane
// kernel of the axes' modes (the fastest build, as the named kernels call),
// over `planes` planes from each first plane, with hints built here.
template <class T>
void DirectScale(CMemoryPixmap& dst, CMemoryPixmap const& src, CRectL const& dstRect, CRectL const& srcRect,
                 int dstFirst, int srcFirst, int planes)
{
    CPixScaler::CHintArray xHints, yHints;
    float xFactor = 1, yFactor = 1;
    auto const axis = [](CPixScaler::CHintArray& hints, float& factor, int to, int from, int start) {
        if (to < from) {
            factor = FCalcAveScaleHints(hints, to, from, start);
            return CPixScaler::kModeShrink;
        }
        if (to > from) {
            FCalcIntScaleHints(hints, to, from, start);
            return CPixScaler::kModeGrow;
        }
        return CPixScaler::kModeCopy;
    };
    int const xMode = axis(xHints, xFactor, dstRect.Width(), srcRect.Width(), srcRect.left);
    int const yMode = axis(yHints, yFactor, dstRect.Height(), srcRect.Height(), srcRect.top);
    CPixels d, s;
    dst.MakeSubPixels(d, dstRect, dstFirst, planes);
    src.MakeSubPixels(s, srcRect, srcFirst, planes);
    std::size_t const width = static_cast<std::size_t>(dstRect.Width());
    std::vector<double> acc(width);
    std::vector<T> rowA(width), rowB(width);
    FScaleHint const* const x = xHints.Data();
    FScaleHint const* const y = yHints.Data();
    CScalePlaneKernelsOf<T> const& k = ScalePlaneKernels().Of<T>();
    switch (yMode * 3 + xMode) {
    case 0: k.yCopyXCopy(d, s); break;
    case 1: k.yCopyXShrink(d, s, x, xFactor); break;
    case 2: k.yCopyXGrow(d, s, x); break;
    case 3: k.yShrinkXCopy(d, s, acc.data(), y, yFactor); break;
    case 4: k.yShrinkXShrink(d, s, rowA.data(), acc.data(), x, y, xFactor, yFactor); break;
    case 5: k.yShrinkXGrow(d, s, rowA.data(), acc.data(), x, y, yFactor); break;
    case 6: k.yGrowXCopy(d, s, y); break;
    case 7: k.yGrowXShrink(d, s, rowA.data(), rowB.data(), x, y, xFactor); break;
    default: k.yGrowXGrow(d, s, rowA.data(), rowB.data(), x, y); break;
    }
}

} // namespace Dravon::test
