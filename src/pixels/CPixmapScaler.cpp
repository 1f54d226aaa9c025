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

namespace {

// Whether a rectangle of a pixmap lies in one of its tiles, where a window
// points into the pixmap instead of copying.
bool InOneTile(CPixmap const& pixmap, CRectL const& rect)
{
    return pixmap.XPixToTile(rect.left) == pixmap.XPixToTile(rect.right - 1) &&
           pixmap.YPixToTile(rect.top) == pixmap.YPixToTile(rect.bottom - 1);
}

CRectL Intersection(CRectL const& a, CRectL const& b)
{
    return CRectL(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
}

} // namespace

// Every cell is scaled before this returns, so where a cell is one piece (no
// axis shrinks) the cells may as well be scaled in larger pieces: each
// destination sample depends only on its own hints, so the samples are the
// same however the rectangle is cut. A piece is the part of the rectangle in
// one tile of the destination (all of it for a pixmap in memory), scaled in
// one call when the source it reads lies in one tile too, so that neither
// window copies; the kernels then write long runs of each row, which the
// processor streams to memory far better than a cell's short ones. Where the
// source crosses tiles, the piece goes cell by cell as the job would.
void ScalePixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, EPixSample sample,
                 int dstFirstPlane, int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    // The scaler only reads the source.
    CPixmapScaler scaler(dst, const_cast<CPixmap&>(src), dstRect, srcRect, sample, dstFirstPlane, dstPlaneCount,
                         srcFirstPlane, srcPlaneCount);
    if (scaler.IsEmpty() || scaler.GetStepsAcross() != 1 || scaler.GetStepsDown() != 1) {
        scaler.FinishRange(0, 0, scaler.GetColumns(), scaler.GetRows());
        return;
    }
    auto const scale = [&](CRectL const& piece) {
        CRectL srcPiece;
        scaler.SourceRect(piece, srcPiece);
        scaler.Scale(dst, src, piece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
    };
    CRectL const bounds = scaler.GetDstBounds();
    for (int ty = dst.YPixToTile(bounds.top); ty <= dst.YPixToTile(bounds.bottom - 1); ++ty) {
        for (int tx = dst.XPixToTile(bounds.left); tx <= dst.XPixToTile(bounds.right - 1); ++tx) {
            int const left = dst.XTileToPix(tx), top = dst.YTileToPix(ty);
            CRectL const piece =
                Intersection(CRectL(left, top, left + dst.GetTileWidth(), top + dst.GetTileHeight()), bounds);
            CRectL srcPiece;
            scaler.SourceRect(piece, srcPiece);
            int column, row, columns, rows;
            if (InOneTile(src, srcPiece) || !scaler.CellArea(piece, column, row, columns, rows)) {
                scale(piece);
                continue;
            }
            for (int r = row; r < row + rows; ++r)
                for (int c = column; c < column + columns; ++c)
                    scale(Intersection(scaler.CellRect(c, r), piece));
        }
    }
}

void ScalePixels(CPixmap& dst, CPixmap const& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                 int srcFirstPlane, int srcPlaneCount)
{
    ScalePixels(dst, src, dst.Bounds(), src.Bounds(), sample, dstFirstPlane, dstPlaneCount, srcFirstPlane,
                srcPlaneCount);
}

} // namespace Dravon
