#include "pixels/CPixmapScaler.h"

#include <algorithm>
#include <utility>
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

// Whether a rectangle of a pixmap lies in one of its tiles, where a window
// points into the pixmap instead of copying.
bool InOneTile(CPixmap const& pixmap, CRectL const& rect)
{
    return pixmap.XPixToTile(rect.left) == pixmap.XPixToTile(rect.right - 1) &&
           pixmap.YPixToTile(rect.top) == pixmap.YPixToTile(rect.bottom - 1);
}

// The most destination samples of a piece whose source window may copy.
constexpr long kCopiedPiece = 512L * 512L;

} // namespace

// Every cell is scaled before this returns, so where a cell is one piece (no
// axis shrinks) the rectangle may as well be cut in larger pieces: each
// destination sample depends only on its own hints, so the samples are the
// same however the rectangle is cut. The pieces are the parts of the
// rectangle in each destination tile (the whole of it in memory), so the
// kernels write long runs of each row, which the processor streams to memory
// far better than a cell's short ones, and plan each row once per tile
// rather than once per cell. A piece whose source crosses a tile line reads
// it through a copy, which costs less than the pieces that would avoid it;
// only a large piece (a destination in memory over a tiled source) is cut
// further, where the source tiles its samples read change.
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
    auto const sourceOf = [&](CRectL const& piece) {
        CRectL source;
        scaler.SourceRect(piece, source);
        return source;
    };
    // Each piece of the grid that `across` and `down` cut.
    auto const forPieces = [](std::vector<int> const& across, std::vector<int> const& down, auto&& run) {
        for (std::size_t row = 0; row + 1 < down.size(); ++row)
            for (std::size_t column = 0; column + 1 < across.size(); ++column)
                run(CRectL(across[column], down[row], across[column + 1], down[row + 1]));
    };
    auto const scale = [&](CRectL const& piece) {
        scaler.Scale(dst, src, piece, sourceOf(piece), dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
    };
    CRectL const bounds = scaler.GetDstBounds();
    std::vector<int> const across = Cuts(bounds.left, bounds.right, [&](int x) { return dst.XPixToTile(x); });
    std::vector<int> const down = Cuts(bounds.top, bounds.bottom, [&](int y) { return dst.YPixToTile(y); });
    forPieces(across, down, [&](CRectL const& piece) {
        if (InOneTile(src, sourceOf(piece)) || static_cast<long>(piece.Width()) * piece.Height() <= kCopiedPiece) {
            scale(piece);
            return;
        }
        auto const sourceTiles = [&](CRectL const& sample, bool rows) {
            CRectL const source = sourceOf(sample);
            return rows ? std::pair(src.YPixToTile(source.top), src.YPixToTile(source.bottom - 1))
                        : std::pair(src.XPixToTile(source.left), src.XPixToTile(source.right - 1));
        };
        forPieces(Cuts(piece.left, piece.right,
                       [&](int x) { return sourceTiles(CRectL(x, piece.top, x + 1, piece.top + 1), false); }),
                  Cuts(piece.top, piece.bottom,
                       [&](int y) { return sourceTiles(CRectL(piece.left, y, piece.left + 1, y + 1), true); }),
                  scale);
    });
}

void ScalePixels(CPixmap& dst, CPixmap const& src, EPixSample sample, int dstFirstPlane, int dstPlaneCount,
                 int srcFirstPlane, int srcPlaneCount)
{
    ScalePixels(dst, src, dst.Bounds(), src.Bounds(), sample, dstFirstPlane, dstPlaneCount, srcFirstPlane,
                srcPlaneCount);
}

} // namespace Dravon
