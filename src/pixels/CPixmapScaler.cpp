#include "pixels/CPixmapScaler.h"

#include <algorithm>
#include <array>
#include <vector>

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

// Where one axis of the destination rectangle, from `from` to `to`, is cut:
// both ends, and each sample whose key differs from its predecessor's.
template <class Key>
std::vector<int> Cuts(int from, int to, Key key)
{
    std::vector<int> cuts = {from};
    auto last = key(from);
    for (int at = from + 1; at < to; ++at) {
        auto const next = key(at);
        if (next != last)
            cuts.push_back(at);
        last = next;
    }
    cuts.push_back(to);
    return cuts;
}

} // namespace

// Every cell is scaled before this returns, so where a cell is one piece (no
// axis shrinks) the rectangle may as well be cut in larger pieces: each
// destination sample depends only on its own hints, so the samples are the
// same however the rectangle is cut. Each axis is cut at the destination's
// tile lines and where the source tiles its samples read change, so a
// piece lies in one destination tile and reads one source tile (or, a few
// samples wide, across one tile line): neither window copies more than such
// a sliver, and pixmaps in memory scale in one call. The kernels then write
// long runs of each row, which the processor streams to memory far better
// than a cell's short ones.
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
    CRectL const bounds = scaler.GetDstBounds();
    // The source of one destination sample of the rectangle's first row or
    // column.
    auto const sourceOf = [&](int x, int y) {
        CRectL source;
        scaler.SourceRect(CRectL(x, y, x + 1, y + 1), source);
        return source;
    };
    std::vector<int> const across = Cuts(bounds.left, bounds.right, [&](int x) {
        CRectL const source = sourceOf(x, bounds.top);
        return std::array<int, 3>{dst.XPixToTile(x), src.XPixToTile(source.left), src.XPixToTile(source.right - 1)};
    });
    std::vector<int> const down = Cuts(bounds.top, bounds.bottom, [&](int y) {
        CRectL const source = sourceOf(bounds.left, y);
        return std::array<int, 3>{dst.YPixToTile(y), src.YPixToTile(source.top), src.YPixToTile(source.bottom - 1)};
    });
    for (std::size_t row = 0; row + 1 < down.size(); ++row) {
        for (std::size_t column = 0; column + 1 < across.size(); ++column) {
            CRectL const piece(across[column], down[row], across[column + 1], down[row + 1]);
            CRectL srcPiece;
            scaler.SourceRect(piece, srcPiece);
            scaler.Scale(dst, src, piece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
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
