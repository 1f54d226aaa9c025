#include "pixels/CPixScaler.h"

#include <algorithm>
#include <climits>

#include "core/CException.h"
#include "pixels/CPixWindow.h"
#include "pixels/CPixmap.h"
#include "pixels/ScalePlaneKernels.h"
#include "pixels/ScalePlaneTable.h"

namespace Dravon {
namespace {

constexpr int kMemFullErr = -108;

// The named kernels of each sample type, as one table per type.
template <class T> constexpr CScalePlaneKernelsOf<T> kKernels{};
template <>
constexpr CScalePlaneKernelsOf<unsigned char> kKernels<unsigned char>{
    Scale_YCopy_XCopy_8,   Scale_YCopy_XShrink_8,   Scale_YCopy_XGrow_8,
    Scale_YShrink_XCopy_8, Scale_YShrink_XShrink_8, Scale_YShrink_XGrow_8,
    Scale_YGrow_XCopy_8,   Scale_YGrow_XShrink_8,   Scale_YGrow_XGrow_8,
};
template <>
constexpr CScalePlaneKernelsOf<unsigned short> kKernels<unsigned short>{
    Scale_YCopy_XCopy_16,   Scale_YCopy_XShrink_16,   Scale_YCopy_XGrow_16,
    Scale_YShrink_XCopy_16, Scale_YShrink_XShrink_16, Scale_YShrink_XGrow_16,
    Scale_YGrow_XCopy_16,   Scale_YGrow_XShrink_16,   Scale_YGrow_XGrow_16,
};
template <>
constexpr CScalePlaneKernelsOf<float> kKernels<float>{
    Scale_YCopy_XCopy_F32,   Scale_YCopy_XShrink_F32,   Scale_YCopy_XGrow_F32,
    Scale_YShrink_XCopy_F32, Scale_YShrink_XShrink_F32, Scale_YShrink_XGrow_F32,
    Scale_YGrow_XCopy_F32,   Scale_YGrow_XShrink_F32,   Scale_YGrow_XGrow_F32,
};

// An extent of a rectangle in 64 bits; a hint array longer than an int can
// count cannot be had.
int Extent(int low, int high)
{
    long const extent = static_cast<long>(high) - low;
    if (extent > INT_MAX)
        throw CSystemError(kMemFullErr);
    return static_cast<int>(extent);
}

// Classes one axis and builds its hints; the factor and hints are written
// only when the axis shrinks or grows.
void BuildAxis(CPixScaler::CHintArray& hints, float& factor, int& mode, int dstCount, int srcCount, int srcStart)
{
    if (dstCount < srcCount) {
        factor = FCalcAveScaleHints(hints, dstCount, srcCount, srcStart);
        mode = CPixScaler::kModeShrink;
    } else if (dstCount > srcCount) {
        FCalcIntScaleHints(hints, dstCount, srcCount, srcStart);
        mode = CPixScaler::kModeGrow;
    } else {
        mode = CPixScaler::kModeCopy;
    }
}

// The source span one axis of a destination piece reads: from the first
// hint's first sample past the last hint's last, or shifted by the bounds'
// offset when the axis copies.
void SourceSpan(CPixScaler::CHintArray const& hints, int mode, int dstLow, int dstHigh, int dstStart, int srcStart,
                int& low, int& high)
{
    if (mode == CPixScaler::kModeCopy) {
        long const offset = static_cast<long>(srcStart) - dstStart;
        low = static_cast<int>(dstLow + offset);
        high = static_cast<int>(dstHigh + offset);
        return;
    }
    FScaleHint const* const hint = hints.Data();
    low = hint[static_cast<long>(dstLow) - dstStart].first;
    high = hint[static_cast<long>(dstHigh) - 1 - dstStart].last + 1;
}

// A descriptor of the first `count` planes of `pixels`.
CPixels FirstPlanes(CPixels const& pixels, int count)
{
    CPixels limited(pixels);
    limited.SetPlanes(pixels.GetFirstPlane(), count);
    for (int i = 0; i < count; ++i)
        limited.SetPtr(i, pixels.GetPtr(i));
    return limited;
}

} // namespace

CPixScaler::CPixScaler(EPixSample sample) : mSample(sample) {}

bool CPixScaler::Inside(CRectL const& inner, CRectL const& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom;
}

CPixScaler::~CPixScaler() = default;

void CPixScaler::SetBounds(CRectL const& dstRect, CRectL const& srcRect)
{
    if (dstRect == mDstBounds && srcRect == mSrcBounds)
        return;
    if (dstRect.IsEmpty() || srcRect.IsEmpty()) {
        DoSetEmpty();
        return;
    }
    mDstBounds = dstRect;
    mSrcBounds = srcRect;
    try {
        BuildAxis(mXHints, mXFactor, mXMode, Extent(dstRect.left, dstRect.right), Extent(srcRect.left, srcRect.right),
                  srcRect.left);
        BuildAxis(mYHints, mYFactor, mYMode, Extent(dstRect.top, dstRect.bottom), Extent(srcRect.top, srcRect.bottom),
                  srcRect.top);
    } catch (...) {
        DoSetEmpty();
        throw;
    }
}

// Valid pieces lie inside the destination bounds; anything else is clipped
// first, so no hint outside the arrays is ever read.
void CPixScaler::SourceRect(CRectL const& dstPiece, CRectL& srcPiece)
{
    CRectL const piece(std::max(dstPiece.left, mDstBounds.left), std::max(dstPiece.top, mDstBounds.top),
                       std::min(dstPiece.right, mDstBounds.right), std::min(dstPiece.bottom, mDstBounds.bottom));
    if (piece.IsEmpty() || mDstBounds.IsEmpty()) {
        srcPiece = CRectL();
        return;
    }
    SourceSpan(mXHints, mXMode, piece.left, piece.right, mDstBounds.left, mSrcBounds.left, srcPiece.left,
               srcPiece.right);
    SourceSpan(mYHints, mYMode, piece.top, piece.bottom, mDstBounds.top, mSrcBounds.top, srcPiece.top,
               srcPiece.bottom);
}

void CPixScaler::Scale(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                       int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    switch (mSample) {
    case kPixSampleU8:
        Scale_U8(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
        break;
    case kPixSampleU16:
        Scale_U16(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
        break;
    case kPixSampleF32:
        Scale_F32(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
        break;
    default:
        break;
    }
}

void CPixScaler::Scale_U8(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                          int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    ScaleSamples<unsigned char>(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane,
                                srcPlaneCount);
}

void CPixScaler::Scale_U16(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                           int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    ScaleSamples<unsigned short>(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane,
                                 srcPlaneCount);
}

void CPixScaler::Scale_F32(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                           int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    ScaleSamples<float>(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
}

// The kernels trust their arguments: the hints of the piece must exist, the
// source window must hold every sample they name, and both views must have
// samples of T. Calls that break this scale nothing.
//
// One scratch block serves the kernel: w doubles of accumulator, then rows
// A and B of w samples each, w the piece's width.
template <class T>
void CPixScaler::ScaleSamples(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece,
                              int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    int constexpr bits = 8 * sizeof(T);
    if (dstPiece.IsEmpty() || !Inside(dstPiece, mDstBounds) || dst.GetPixBits() != bits || src.GetPixBits() != bits)
        return;
    CRectL expected;
    SourceRect(dstPiece, expected);
    if (srcPiece != expected)
        return;

    CPixWindow dstWindow(dst, dstPiece, dstFirstPlane, dstPlaneCount, kEdgeFill, false);
    CPixWindow srcWindow(const_cast<CPixmap&>(src), srcPiece, srcFirstPlane, srcPlaneCount, kEdgeFill, false);
    int const planes = std::min(dstWindow.GetPixels().GetPlaneCount(), srcWindow.GetPixels().GetPlaneCount());
    if (planes < 1)
        return;
    CPixels dstPlanes = FirstPlanes(dstWindow.GetPixels(), planes);
    CPixels const& s = srcWindow.GetPixels();

    unsigned long const width = static_cast<unsigned long>(dstPiece.Width());
    CMemoryBlock scratch(width * (sizeof(double) + 2 * sizeof(T)), 1ul);
    auto* const acc = reinterpret_cast<double*>(scratch.Data());
    auto* const rowA = reinterpret_cast<T*>(scratch.Data() + width * sizeof(double));
    T* const rowB = rowA + width;
    FScaleHint const* const xHints =
        mXMode == kModeCopy ? nullptr : mXHints.Data() + (static_cast<long>(dstPiece.left) - mDstBounds.left);
    FScaleHint const* const yHints =
        mYMode == kModeCopy ? nullptr : mYHints.Data() + (static_cast<long>(dstPiece.top) - mDstBounds.top);
    double const xFactor = mXFactor;
    double const yFactor = mYFactor;

    CScalePlaneKernelsOf<T> const& k = kKernels<T>;
    CPixels& d = dstPlanes;
    switch (mYMode * 3 + mXMode) {
    case kModeCopy * 3 + kModeCopy:
        k.yCopyXCopy(d, s);
        break;
    case kModeCopy * 3 + kModeShrink:
        k.yCopyXShrink(d, s, xHints, xFactor);
        break;
    case kModeCopy * 3 + kModeGrow:
        k.yCopyXGrow(d, s, xHints);
        break;
    case kModeShrink * 3 + kModeCopy:
        k.yShrinkXCopy(d, s, acc, yHints, yFactor);
        break;
    case kModeShrink * 3 + kModeShrink:
        k.yShrinkXShrink(d, s, rowA, acc, xHints, yHints, xFactor, yFactor);
        break;
    case kModeShrink * 3 + kModeGrow:
        k.yShrinkXGrow(d, s, rowA, acc, xHints, yHints, yFactor);
        break;
    case kModeGrow * 3 + kModeCopy:
        k.yGrowXCopy(d, s, yHints);
        break;
    case kModeGrow * 3 + kModeShrink:
        k.yGrowXShrink(d, s, rowA, rowB, xHints, yHints, xFactor);
        break;
    case kModeGrow * 3 + kModeGrow:
        k.yGrowXGrow(d, s, rowA, rowB, xHints, yHints);
        break;
    default:
        return;
    }
    // A buffered destination is written back here, where a failure can
    // still reach the caller; closing the window would drop it.
    dstWindow.Changed();
    dstWindow.Flush();
}

void CPixScaler::DoSetEmpty()
{
    CPixProcess::DoSetEmpty();
    mDstBounds = CRectL();
    mSrcBounds = CRectL();
    mXHints.BaseFree();
    mYHints.BaseFree();
    mXFactor = 1.0f;
    mYFactor = 1.0f;
    mXMode = kModeCopy;
    mYMode = kModeCopy;
}

} // namespace Dravon
