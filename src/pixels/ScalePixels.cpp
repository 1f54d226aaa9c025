/*
 * Checks a scaling request, then hands it to one of nine 8-bit plane kernels, picked by how each
 * axis changes length. The two axes are planned first, because the source view has to start at the
 * first sample their hints name. The kernels check nothing themselves, so every refusal happens
 * here, before a destination sample is written. Hints and scratch rows belong to the call and are
 * only lent to the kernel.
 */
#include "pixels/ScalePixels.h"

#include <vector>

#include "core/CBlock.h"
#include "pixels/CBasicPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/FScaleHint.h"
#include "pixels/ScalePlaneKernels.h"

namespace Dravon {
namespace {

enum class Mode { kCopy, kShrink, kGrow };

// One axis: its mode, hints and averaging factor.
struct Axis {
    // Compares lengths alone: 50 from 200 shrinks, 200 from 50 grows. A copy leaves the hints
    // unfilled and the factor at 1.
    Axis(int dst, int src) : mode(dst < src ? Mode::kShrink : dst > src ? Mode::kGrow : Mode::kCopy)
    {
        if (mode == Mode::kShrink)
            factor = FCalcAveScaleHints(hints, dst, src, 0);
        else if (mode == Mode::kGrow)
            FCalcIntScaleHints(hints, dst, src, 0);
    }
    // A copy has no first hint to read, so its offset is 0.
    int First() const { return mode == Mode::kCopy ? 0 : hints.Data()[0].first; }

    Mode mode;
    float factor = 1.0f;
    CArray<FScaleHint, CMemoryBlock> hints;
};

// Right and bottom may equal the bounds: with bounds ending at 100, a rectangle from 90 to 100
// passes and one to 101 fails.
bool Inside(CRectL const& rect, CRectL const& bounds)
{
    return !rect.IsEmpty() && rect.left >= bounds.left && rect.top >= bounds.top && rect.right <= bounds.right
        && rect.bottom <= bounds.bottom;
}

} // namespace

void ScalePixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, int dstFirstPlane,
                 int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    auto* const to = dynamic_cast<CBasicPixmap*>(&dst);
    auto const* const from = dynamic_cast<CBasicPixmap const*>(&src);
    // The null tests must stay first, as the later terms use both pointers. First plane 1 with a
    // count of 3 needs at least 4 planes.
    if (!to || !from || to->GetPixBits() != 8 || from->GetPixBits() != 8 || dstPlaneCount != srcPlaneCount
        || dstPlaneCount < 1 || dstFirstPlane < 0 || srcFirstPlane < 0
        || dstFirstPlane + dstPlaneCount > to->GetPlanes() || srcFirstPlane + srcPlaneCount > from->GetPlanes()
        || !Inside(dstRect, to->Bounds()) || !Inside(srcRect, from->Bounds()))
        return;
    Axis const x(dstRect.Width(), srcRect.Width());
    Axis const y(dstRect.Height(), srcRect.Height());
    CPixels out;
    to->MakeSubPixels(out, dstRect, dstFirstPlane, dstPlaneCount);
    CPixels in;
    // The kernels count hints from the first one's `first`, so the view's corner moves there: left
    // 10 with a first hint of 2 starts at column 12.
    from->MakeSubPixels(in, CRectL(srcRect.left + x.First(), srcRect.top + y.First(), srcRect.right, srcRect.bottom),
                        srcFirstPlane, srcPlaneCount);
    // MakeSubPixels returns no result, so the plane counts show whether both views came out as
    // asked.
    if (out.GetPlaneCount() != dstPlaneCount || in.GetPlaneCount() != srcPlaneCount)
        return;
    std::vector<unsigned char> row(static_cast<std::size_t>(dstRect.Width()));
    std::vector<double> acc(static_cast<std::size_t>(dstRect.Width()));
    FScaleHint const* const xh = x.hints.Data();
    FScaleHint const* const yh = y.hints.Data();
    switch (y.mode) {
    case Mode::kCopy:
        if (x.mode == Mode::kCopy)
            Scale_YCopy_XCopy_8(out, in);
        else if (x.mode == Mode::kShrink)
            Scale_YCopy_XShrink_8(out, in, xh, x.factor);
        else
            Scale_YCopy_XGrow_8(out, in, xh);
        break;
    case Mode::kShrink:
        if (x.mode == Mode::kCopy)
            Scale_YShrink_XCopy_8(out, in, acc.data(), yh, y.factor);
        else if (x.mode == Mode::kShrink)
            Scale_YShrink_XShrink_8(out, in, row.data(), acc.data(), xh, yh, x.factor, y.factor);
        else
            Scale_YShrink_XGrow_8(out, in, row.data(), acc.data(), xh, yh, y.factor);
        break;
    case Mode::kGrow: {
        // Vertical interpolation blends two reduced rows at once, hence a second buffer.
        std::vector<unsigned char> rowB(row.size());
        if (x.mode == Mode::kCopy)
            Scale_YGrow_XCopy_8(out, in, yh);
        else if (x.mode == Mode::kShrink)
            Scale_YGrow_XShrink_8(out, in, row.data(), rowB.data(), xh, yh, x.factor);
        else
            Scale_YGrow_XGrow_8(out, in, row.data(), rowB.data(), xh, yh);
        break;
    }
    }
}

void ScalePixels(CPixmap& dst, CPixmap const& src)
{
    // The source range takes the destination's plane count: extra source planes are ignored, and a
    // source with fewer scales nothing.
    ScalePixels(dst, src, dst.Bounds(), src.Bounds(), 0, dst.GetPlanes(), 0, dst.GetPlanes());
}

} // namespace Dravon
