#include "pixels/CPixmapScaler.h"

#include <algorithm>

#include "pixels/CPixmap.h"

namespace Dravon {
CPixmapScaler::CPixmapScaler(EPixSample sample) : CPixScaler(sample) {}

CPixmapScaler::CPixmapScaler(CPixmap& dst, CPixmap& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                             int srcFirstPlane, int srcPlaneCount)
    : CPixmapScaler(sample)
{
    SetPixmaps(dst, src, dst.Bounds(), src.Bounds(), dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
}

CPixmapScaler::CPixmapScaler(CPixmap& dst, CPixmap& src, CRectL const& dstRect, CRectL const& srcRect,
                             EPixSample sample, int dstFirstPlane, int dstPlaneCount, int srcFirstPlane,
                             int srcPlaneCount)
    : CPixScaler(sample), mDst(&dst), mSrc(&src), mDstFirstPlane(dstFirstPlane), mDstPlaneCount(dstPlaneCount),
      mSrcFirstPlane(srcFirstPlane), mSrcPlaneCount(srcPlaneCount)
{
    SetBounds(dstRect, srcRect);
}

CPixmapScaler::~CPixmapScaler() = default;

void CPixmapScaler::ClearPixmaps()
{
    mDst = nullptr;
    mSrc = nullptr;
    mDstFirstPlane = 0;
    mDstPlaneCount = -1;
    mSrcFirstPlane = 0;
    mSrcPlaneCount = -1;
    DoSetEmpty();
}

void CPixmapScaler::SetPixmaps(CPixmap& dst, CPixmap& src, int dstFirstPlane, int dstPlaneCount, int srcFirstPlane,
                               int srcPlaneCount)
{
    SetPixmaps(dst, src, dst.Bounds(), src.Bounds(), dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
}

void CPixmapScaler::SetPixmaps(CPixmap& dst, CPixmap& src, CRectL const& dstRect, CRectL const& srcRect,
                               int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    mDst = &dst;
    mSrc = &src;
    mDstFirstPlane = dstFirstPlane;
    mDstPlaneCount = dstPlaneCount;
    mSrcFirstPlane = srcFirstPlane;
    mSrcPlaneCount = srcPlaneCount;
    SetBounds(dstRect, srcRect);
}

void CPixmapScaler::DoSetEmpty()
{
    mStepsAcross = 0;
    mStepsDown = 0;
    SetStepsPerCell(0);
    CPixScaler::DoSetEmpty();
}

int CPixmapScaler::StepsFor(long dstExtent, long srcExtent)
{
    double const ratio = static_cast<double>(srcExtent) / static_cast<double>(dstExtent);
    int steps = 1;
    while (steps < kCellSize && ratio > steps)
        steps *= 2;
    return steps;
}

// Laying the grid restarts every cell, even for the rectangles the scaler
// already had.
void CPixmapScaler::SetBounds(CRectL const& dstRect, CRectL const& srcRect)
{
    if (!mDst || !mSrc || !Inside(dstRect, mDst->Bounds()) || !Inside(srcRect, mSrc->Bounds())) {
        DoSetEmpty();
        return;
    }
    CPixScaler::SetBounds(dstRect, srcRect);
    if (mDstBounds.IsEmpty() || mSrcBounds.IsEmpty())
        return;
    SetGrid(mDstBounds, kCellSize, kCellSize);
    mStepsAcross = mXMode == kModeShrink ? StepsFor(mDstBounds.Width(), mSrcBounds.Width()) : 1;
    mStepsDown = mYMode == kModeShrink ? StepsFor(mDstBounds.Height(), mSrcBounds.Height()) : 1;
    SetStepsPerCell(static_cast<unsigned int>(mStepsAcross * mStepsDown));
}

bool CPixmapScaler::ComputeCell(int column, int row, unsigned int& count, bool, ProgressProc callback, void* data)
{
    unsigned int const step = GetState(column, row);
    if (step >= mStepsPerCell)
        return true;
    auto const across = static_cast<unsigned int>(mStepsAcross);
    long const pieceWidth = kCellSize / mStepsAcross;
    long const pieceHeight = kCellSize / mStepsDown;
    CRectL const cell = CellRect(column, row);
    long const left = cell.left + (step % across) * pieceWidth;
    long const top = cell.top + (step / across) * pieceHeight;
    CRectL const piece(static_cast<int>(std::max<long>(left, mDstBounds.left)),
                       static_cast<int>(std::max<long>(top, mDstBounds.top)),
                       static_cast<int>(std::min<long>(left + pieceWidth, mDstBounds.right)),
                       static_cast<int>(std::min<long>(top + pieceHeight, mDstBounds.bottom)));
    if (!piece.IsEmpty()) {
        CRectL srcPiece;
        SourceRect(piece, srcPiece);
        Scale(*mDst, *mSrc, piece, srcPiece, mDstFirstPlane, mDstPlaneCount, mSrcFirstPlane, mSrcPlaneCount);
    }
    AdvanceCell(column, row);
    ++count;
    return DoProgress(1, callback, data);
}

void ScalePixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, EPixSample sample,
                 int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    // The scaler only reads the source.
    CPixmapScaler scaler(dst, const_cast<CPixmap&>(src), dstRect, srcRect, sample, dstFirstPlane, dstPlaneCount,
                         srcFirstPlane, srcPlaneCount);
    scaler.FinishRange(0, 0, scaler.GetColumns(), scaler.GetRows());
}

void ScalePixels(CPixmap& dst, CPixmap const& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                 int srcFirstPlane, int srcPlaneCount)
{
    ScalePixels(dst, src, dst.Bounds(), src.Bounds(), sample, dstFirstPlane, dstPlaneCount, srcFirstPlane,
                srcPlaneCount);
}

} // namespace Dravon
