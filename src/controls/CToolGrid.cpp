/*
 * Sizes a grid pane in tool cells and draws a divider along one side if asked. When a layout gives
 * no width or height, Measure derives it from the cell count, the cell size and the frame; the
 * constructor reads the same settings again to set up the grid. CellSize and FrameSize serve both
 * steps, so that the measured pane and the built grid agree. The frame kind is kept for Draw,
 * which paints the divider and then what lies behind the rest.
 */
#include "controls/CToolGrid.h"

#include "controls/ControlScaling.h"

#include "graphics/CFrameGraphic.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/FontScale.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"

namespace Dravon {

namespace {

CPaneBuilder<CToolGrid> gBuilder("CToolGrid");

// The frame styles of the dividers: kinds 1 to 4 draw styles 50 to 53.
constexpr int kDividerStyleBase = 49;

} // namespace

CPaneBuilder<CToolGrid>* CToolGrid::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CToolGrid>::Build(CView& parent, CExpressView& view) { return new CToolGrid(parent, view); }

void CPaneBuilder<CToolGrid>::SetGlobals(CExpressView& view)
{
    // The enum's values are published under their own names, so a layout can write the name where
    // FrameSize and Draw expect the number.
    view.SetGlobal_num32("kToolFrame_Normal", kToolFrame_Normal);
    view.SetGlobal_num32("kToolFrame_LDiv", kToolFrame_LDiv);
    view.SetGlobal_num32("kToolFrame_TDiv", kToolFrame_TDiv);
    view.SetGlobal_num32("kToolFrame_RDiv", kToolFrame_RDiv);
    view.SetGlobal_num32("kToolFrame_BDiv", kToolFrame_BDiv);
}

void CPaneBuilder<CToolGrid>::Measure(CContext& context, CExpressView& view)
{
    bool const widthSet = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const heightSet = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (!widthSet || !heightSet) {
        // Width and height are filled in separately, so one given by the layout is kept. Three
        // cells 24 wide with a left divider come to 3 * 25 - 1 = 74, plus 4 for the frame: 78.
        CPointL const cell = CToolGrid::CellSize(LyxaViewOptions(view, 0, 0, 0));
        CRectL const frame = CToolGrid::FrameSize(LyxaToolFrame(view, kToolFrame_Normal));
        // One unit between cells: n cells of (size + 1), less the last
        // unit.
        if (!widthSet)
            view.SetMetric(CExpressView::kWidth,
                           CGridPane::Extent(LyxaCellCountX(view, 1), cell.x, 1, frame.left, frame.right));
        if (!heightSet)
            view.SetMetric(CExpressView::kHeight,
                           CGridPane::Extent(LyxaCellCountY(view, 1), cell.y, 1, frame.top, frame.bottom));
    }
    CPaneBuilder<CGridPane>::Measure(context, view);
}

CRectL CToolGrid::FrameSize(int kind)
{
    // The result holds the thickness of four sides, not a position. kToolFrame_LDiv therefore adds
    // 4 + 0 to the width and 1 + 1 to the height. An unknown kind has no thickness, in line with
    // Draw, which gives it style 0.
    switch (kind) {
    case kToolFrame_LDiv:
        return CRectL(4, 1, 0, 1);
    case kToolFrame_TDiv:
        return CRectL(1, 4, 1, 0);
    case kToolFrame_RDiv:
        return CRectL(0, 1, 3, 1);
    case kToolFrame_BDiv:
        return CRectL(1, 0, 1, 3);
    default:
        return CRectL(0, 0, 0, 0);
    }
}

CPointL CToolGrid::CellSize(CFlags<unsigned int> options)
{
    // Depends only on the options, so Measure can ask for the cell size before a grid exists.
    CUIWidgetMetrics const* const metrics =
        CUIWidgetMetricsInstance((options.Get() & CView::kView_NoScaleUIForFont) != 0);
    return CPointL(metrics->toolCellWidth, metrics->toolCellHeight);
}

// The defaults, one cell each way and the normal frame, must match those in Measure. The base is
// constructed before mFrameKind, so the frame kind is read from the view for it rather than taken
// from the member.
CToolGrid::CToolGrid(CView& parent, CExpressView& view)
    : CGridPane(parent, view, LyxaCellCount(view, CPointL(1, 1)), CellSize(LyxaViewOptions(view, 0, 0, 0)),
                CPointL(0, 0), FrameSize(LyxaToolFrame(view, kToolFrame_Normal)))
    , mFrameKind(LyxaToolFrame(view, kToolFrame_Normal))
{
}

CToolGrid::CToolGrid(CView& parent, CPointL const& origin, CPointL const& count, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id, int frameKind)
    : CGridPane(parent, origin, count, CellSize(options), CPointL(0, 0), FrameSize(frameKind), options, binding, id)
    , mFrameKind(frameKind)
{
    ScaleOnlyUnderAScalingParent(parent, *this);
}

void CToolGrid::Draw(CViewState const& state)
{
    CRectL bounds;
    GetBounds(bounds);
    // The range test relies on the divider kinds being consecutive. It keeps other values out of
    // the addition below, where kToolFrame_RDiv, 3, gives style 52.
    bool const divider = mFrameKind >= kToolFrame_LDiv && mFrameKind <= kToolFrame_BDiv;
    CFrameGraphic const graphic(bounds, EFrameStyle(divider ? kDividerStyleBase + mFrameKind : 0));
    if (CSystemPort* const port = state.GetPort())
        port->DrawGraphic(graphic);
    // Limiting the area to the graphic's interior keeps PaintBehind from covering the divider just
    // drawn. If the draw area touches only the divider, the intersection is empty and nothing more
    // is painted.
    CRegion const inside(state.GetDrawArea(), CRegion(graphic.GetInterior()), &CRegion::IntersectF);
    if (!inside.IsEmpty())
        PaintBehind(CViewState(state, inside));
}

} // namespace Dravon
