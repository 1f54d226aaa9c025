/*
 * Computes where the cells of a uniform grid lie and how large a pane around them has to be. The
 * builder and the layout constructor read the same keys with the same defaults, so a measured
 * extent matches the cells computed later. Cells are placed from the pane's top-left corner, the
 * frame and the stored sizes; the pane's own width and height play no part. Sums are formed in 64
 * bits and saturated when they become coordinates.
 */
#include "views/CGridPane.h"

#include <cstdint>

#include "core/CoordinateCast.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"

namespace Dravon {

namespace {

CPaneBuilder<CGridPane> gBuilder("CGridPane");

CRectL GridBounds(CPointL const& origin, CPointL const& count, CPointL const& size, CPointL const& spacing,
                  CRectL const& frame)
{
    // The origin is the first cell's corner, so the frame goes outside it. With origin 10, 3 cells
    // of 20, spacing 4 and a frame of 2 on each side, the pane runs from 8 to 80, the same 72 that
    // Extent gives.
    std::int64_t const right = std::int64_t(origin.x) + frame.right + std::int64_t(count.x) * size.x +
                               (std::int64_t(count.x) - 1) * spacing.x;
    std::int64_t const bottom = std::int64_t(origin.y) + frame.bottom + std::int64_t(count.y) * size.y +
                                (std::int64_t(count.y) - 1) * spacing.y;
    return CRectL(SaturateToInt32(std::int64_t(origin.x) - frame.left),
                  SaturateToInt32(std::int64_t(origin.y) - frame.top), SaturateToInt32(right),
                  SaturateToInt32(bottom));
}

} // namespace

CPaneBuilder<CGridPane>* CGridPane::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CGridPane>::Build(CView& parent, CExpressView& view) { return new CGridPane(parent, view); }

void CPaneBuilder<CGridPane>::Measure(CContext& context, CExpressView& view)
{
    CRectL const frame = LyxaFrameSize(view, CRectL());
    // Each axis is filled on its own and before the base measures, so a layout that sets just a
    // width still gets its height from the grid.
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth,
                       CGridPane::Extent(LyxaCellCountX(view, 1), LyxaCellSizeX(view, 1), LyxaCellSpacingX(view, 0),
                                         frame.left, frame.right));
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight,
                       CGridPane::Extent(LyxaCellCountY(view, 1), LyxaCellSizeY(view, 1), LyxaCellSpacingY(view, 0),
                                         frame.top, frame.bottom));
    CPaneBuilder<CPane>::Measure(context, view);
}

int CGridPane::Extent(int count, int size, int spacing, int before, int after)
{
    return SaturateToInt32(std::int64_t(before) + after + std::int64_t(count) * size +
                           std::int64_t(spacing) * (std::int64_t(count) - 1));
}

CGridPane::CGridPane(CView& parent, CExpressView& view)
    : CGridPane(parent, view, LyxaCellCount(view, CPointL(1, 1)), LyxaCellSize(view, CPointL(1, 1)),
                LyxaCellSpacing(view, CPointL(0, 0)), LyxaFrameSize(view, CRectL()))
{
}

CGridPane::CGridPane(CView& parent, CExpressView& view, CPointL const& count, CPointL const& size,
                     CPointL const& spacing, CRectL const& frame)
    : CPane(parent, view)
    , mFrame(frame)
    , mCount(count)
    , mSize(size)
    , mSpacing(spacing)
{
}

CGridPane::CGridPane(CView& parent, CPointL const& origin, CPointL const& count, CPointL const& size,
                     CPointL const& spacing, CRectL const& frame, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, GridBounds(origin, count, size, spacing, frame), options, binding, 0, 0, id)
    , mFrame(frame)
    , mCount(count)
    , mSize(size)
    , mSpacing(spacing)
{
}

void CGridPane::GetCellBounds(CPointL const& cell, CRectL& bounds) const
{
    CRectL pane;
    GetBounds(pane);
    // The step between cells is size plus spacing: in a pane at 0 with a frame of 2, size 20 and
    // spacing 4, column 2 runs from 50 to 70. The cell is not checked against the count.
    std::int64_t const left =
        std::int64_t(pane.left) + mFrame.left + (std::int64_t(mSize.x) + mSpacing.x) * cell.x;
    std::int64_t const top = std::int64_t(pane.top) + mFrame.top + (std::int64_t(mSize.y) + mSpacing.y) * cell.y;
    bounds = CRectL(SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(left + mSize.x),
                    SaturateToInt32(top + mSize.y));
}

CRectL CGridPane::CellBounds(CPointL const& cell) const
{
    CRectL bounds;
    GetCellBounds(cell, bounds);
    return bounds;
}

void CGridPane::GetInterior(CRectL& interior, unsigned int part) const
{
    // This test also keeps the division below from a zero divisor. With 3 columns, part 7 is
    // column 1 of row 2, and a part past the last cell lands in a row below the grid.
    if (mCount.x >= 1 && mCount.y >= 1) {
        unsigned int const columns = static_cast<unsigned int>(mCount.x);
        GetCellBounds(CPointL(int(part % columns), int(part / columns)), interior);
        return;
    }
    CRectL pane;
    GetBounds(pane);
    int const x = SaturateToInt32(std::int64_t(pane.left) + mFrame.left);
    int const y = SaturateToInt32(std::int64_t(pane.top) + mFrame.top);
    interior = CRectL(x, y, x, y);
}

} // namespace Dravon
