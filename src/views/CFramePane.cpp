/*
 * Measures, lays out and draws a frame with an interior inside it. A style and an inset decide the
 * geometry: on each side the band is the wider of the two, and the measuring, the interior and the
 * drawing all rest on that rule. The builder applies it before a pane exists, to fill the metrics
 * a layout leaves open. The pane then applies it to its current bounds on each query or draw, so a
 * changed inset needs no other update than a redraw.
 */
#include "views/CFramePane.h"

#include <algorithm>
#include <cstdint>

#include "core/Framework.h"
#include "graphics/CBrush.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

CPaneBuilder<CFramePane> gBuilder("CFramePane");

// One side's margins of a band around a frame: the spare width, the odd
// pixel outside.
struct Margins {
    int outer;
    int inner;
};

// Splits what the inset has beyond the frame: an inset of 9 around a frame of 4 leaves 5, so 3 go
// outside and 2 inside. An inset narrower than the frame gives no margins rather than negative
// ones.
Margins SideMargins(int inset, int frame)
{
    int const spare = inset >= frame ? inset - frame : 0;
    return {spare - spare / 2, spare / 2};
}

// Each side of `rect` moved inward by the side of `by`; a band wider than
// the integers reach saturates.
CRectL Inward(CRectL const& rect, CRectL const& by)
{
    // Right and bottom are widened to 64 bits before they are negated, since negating the smallest
    // int would overflow.
    return CRectL(LayoutSum(rect.left, by.left), LayoutSum(rect.top, by.top),
                  LayoutSum(rect.right, -std::int64_t(by.right)), LayoutSum(rect.bottom, -std::int64_t(by.bottom)));
}

} // namespace

CPaneBuilder<CFramePane>* CFramePane::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CFramePane>::Build(CView& parent, CExpressView& view) { return new CFramePane(parent, view); }

void CPaneBuilder<CFramePane>::Measure(CContext& context, CExpressView& view)
{
    // The bands go in before the base measures, so that it already finds the width, height and
    // margins filled.
    FillBands(view, CFramePane::BandWidths(LyxaFrameStyle(view, kFrameEmpty), LyxaFrameSize(view, CRectL())));
    CPaneBuilder<CPane>::Measure(context, view);
}

void CPaneBuilder<CFramePane>::FillBands(CExpressView& view, CRectL const& bands)
{
    FillBands(view, CPointL(LayoutSum(bands.left, bands.right), LayoutSum(bands.top, bands.bottom)), bands);
}

void CPaneBuilder<CFramePane>::FillBands(CExpressView& view, CPointL const& size, CRectL const& bands)
{
    auto const undefined
        = [&](CExpressView::EMetric metric) { return !CExpressView::IsDefined(view.GetMetric(metric)); };
    auto const fill = [&](CExpressView::EMetric metric, int value) {
        if (undefined(metric))
            view.SetMetric(metric, value);
    };
    fill(CExpressView::kWidth, size.x);
    fill(CExpressView::kHeight, size.y);
    // A metric the layout has set is kept, and a broader margin key blocks the narrower ones: with
    // kMargin defined no side is filled, while with only kMarginWidth defined the top and bottom
    // still are.
    if (undefined(CExpressView::kMargin)) {
        if (undefined(CExpressView::kMarginWidth)) {
            fill(CExpressView::kMarginLeft, bands.left);
            fill(CExpressView::kMarginRight, bands.right);
        }
        if (undefined(CExpressView::kMarginHeight)) {
            fill(CExpressView::kMarginTop, bands.top);
            fill(CExpressView::kMarginBottom, bands.bottom);
        }
    }
}

CFramePane::CFramePane(CView& parent, CExpressView& view)
    : CPane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, kView_Target, 0),
            LyxaViewBinding(view, 0, 0, 0), LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0),
            LyxaViewID(view, CObjID()))
    , mStyle(LyxaFrameStyle(view, kFrameEmpty))
    , mInset(LyxaFrameSize(view, CRectL()))
{
}

CFramePane::CFramePane(CView& parent, CExpressView& view, CRectL const& frame, CRectL const& inset,
                       CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CPane(parent, view, frame, options.Get() | kView_Target, binding, id)
    , mStyle(style)
    , mInset(inset)
{
}

CFramePane::CFramePane(CView& parent, CRectL const& frame, CRectL const& inset, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CPane(parent, frame, options.Get() | kView_Target, binding, id)
    , mStyle(style)
    , mInset(inset)
{
}

CFramePane::~CFramePane() = default;

void CFramePane::SetInset(CRectL const& inset)
{
    mInset = inset;
    if (IsVisible())
        InvalidateContent();
}

CRectL CFramePane::BandWidths(EFrameStyle style, CRectL const& inset)
{
    // Static, because the builder needs the widths before there is a pane to ask.
    CRectL const frame = CFrameGraphic::FrameSize(style);
    return CRectL(std::max(inset.left, frame.left), std::max(inset.top, frame.top), std::max(inset.right, frame.right),
                  std::max(inset.bottom, frame.bottom));
}

CRectL CFramePane::GetInteriorDelta() const { return BandWidths(mStyle, mInset); }

void CFramePane::CalcFrameRects(EFrameStyle style, CRectL const& inset, CRectL const& bounds, CRectL& outer,
                                CRectL& inner, CRectL& interior)
{
    // With bounds (0, 0, 100, 50), an inset of 9 and a frame of 4 on each side, outer is (3, 3,
    // 97, 47), inner (7, 7, 93, 43) and interior (9, 9, 91, 41). Where the inset is narrower than
    // the frame, both margins are 0 and the interior begins at the frame's inner edge, which
    // matches BandWidths.
    CRectL const frame = CFrameGraphic::FrameSize(style);
    Margins const left = SideMargins(inset.left, frame.left);
    Margins const top = SideMargins(inset.top, frame.top);
    Margins const right = SideMargins(inset.right, frame.right);
    Margins const bottom = SideMargins(inset.bottom, frame.bottom);
    outer = Inward(bounds, CRectL(left.outer, top.outer, right.outer, bottom.outer));
    inner = Inward(outer, frame);
    interior = Inward(inner, CRectL(left.inner, top.inner, right.inner, bottom.inner));
}

void CFramePane::GetInterior(CRectL& interior, unsigned int kind) const
{
    CRectL bounds;
    GetBounds(bounds);
    // The delta is virtual, so a derived class that changes it moves the interior and the four
    // bands together. Each band runs the full length of its side, so neighbouring bands share a
    // corner.
    CRectL const inside = Inward(bounds, GetInteriorDelta());
    switch (kind) {
    case kInterior_FrameInsertTop:
        interior = CRectL(bounds.left, bounds.top, bounds.right, inside.top);
        break;
    case kInterior_FrameInsertLeft:
        interior = CRectL(bounds.left, bounds.top, inside.left, bounds.bottom);
        break;
    case kInterior_FrameInsertBottom:
        interior = CRectL(bounds.left, inside.bottom, bounds.right, bounds.bottom);
        break;
    case kInterior_FrameInsertRight:
        interior = CRectL(inside.right, bounds.top, bounds.right, bounds.bottom);
        break;
    default:
        interior = inside;
        break;
    }
}

CBrush CFramePane::GetEraser(CPointL* origin) const
{
    CBrush fill(CColor(0), kDrawMode_Normal);
    if (CFrameGraphic::FrameFillBrush(mStyle, fill)) {
        if (origin)
            *origin = CPointL(0, 0);
        return fill;
    }
    return CPane::GetEraser(origin);
}

void CFramePane::DrawInterior(CViewState const& state) { PaintBehind(state); }

void CFramePane::Draw(CViewState const& state)
{
    if (mStyle == kFrameEmpty) {
        DrawInterior(state);
        return;
    }
    CRectL bounds;
    GetBounds(bounds);
    CRectL outer;
    CRectL inner;
    CRectL interior;
    CalcFrameRects(mStyle, mInset, bounds, outer, inner, interior);
    CFrameGraphic const graphic(outer, mStyle);
    // A transparent frame, or any frame under Aqua, has the interior painted beneath it. Otherwise
    // the frame's ring is left out of the interior's area, which still includes the margins on
    // both sides of it, and an update confined to the ring skips DrawInterior.
    if (graphic.TransparentFrame() || UIMacAqua()) {
        DrawInterior(state);
    } else {
        CRegion band;
        band.SetFrame(outer, inner);
        CRegion const within(state.GetDrawArea(), band, &CRegion::DifferenceF);
        if (!within.IsEmpty())
            DrawInterior(CViewState(state, within));
    }
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    // The port is saved before its clip is replaced; the clip keeps the frame from being drawn
    // outside the update region.
    CSaveGraphicsPort const save(port);
    port->SetClipRegion(state.GetDrawArea());
    port->DrawGraphic(graphic);
}

} // namespace Dravon
