/*
 * Places a zoom panel and a progress bar side by side in one pane and fills the area behind them.
 * Construct creates both children from the bounds, and the getters find them again by id. Default
 * sizes build on the zoom panel's, so a change to its default width carries through to this
 * pane's.
 */
#include "controls/CZoomProgressCombo.h"

#include "controls/CSystemProgress.h"
#include "controls/CZoomPanel.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"

namespace Dravon {

CObjID const kZoomCombo_Zoom("Dravon/ZoomProgressCombo/Zoom");
CObjID const kZoomCombo_Progress("Dravon/ZoomProgressCombo/Progress");

namespace {

CPaneBuilder<CZoomProgressCombo> gBuilder("CZoomProgressCombo");

int gProgressWidth = 120;

} // namespace

CPaneBuilder<CZoomProgressCombo>* CZoomProgressCombo::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CZoomProgressCombo>::Build(CView& parent, CExpressView& view)
{
    return new CZoomProgressCombo(parent, view);
}

void CPaneBuilder<CZoomProgressCombo>::SetGlobals(CExpressView& view)
{
    view.SetGlobal_num32("kZoomCombo_DefaultWidth", CZoomProgressCombo::DefaultWidth(true));
}

void CPaneBuilder<CZoomProgressCombo>::Measure(CContext& context, CExpressView& view)
{
    MeasureByScrollGap(view, &CZoomProgressCombo::DefaultWidth, &CZoomProgressCombo::DefaultHeight);
    CPaneBuilder<CPane>::Measure(context, view);
}

CZoomProgressCombo::CZoomProgressCombo(CView& parent, CExpressView& view)
    : CPane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, kView_Target, 0),
            LyxaViewBinding(view, 0, 0, 0), LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0),
            LyxaViewID(view, CObjID()))
    , mInScrollGap(LyxaInScrollGap(view, false))
{
    Construct();
}

// kView_Target is added to whatever options the caller passes.
CZoomProgressCombo::CZoomProgressCombo(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                       CFlags<unsigned int> binding, CObjID id, bool inScrollGap)
    : CPane(parent, frame, options.Get() | kView_Target, binding, id)
    , mInScrollGap(inScrollGap)
{
    Construct();
}

CZoomProgressCombo::~CZoomProgressCombo() = default;

// With the default widths in the scroll gap the pane is 232 wide: the panel takes 0 to 112 and the
// bar 113 to 231, starting 2 below the top. The bar is bound to stretch with the pane's width,
// while the panel keeps its width and stretches in height.
void CZoomProgressCombo::Construct()
{
    CRectL bounds;
    GetBounds(bounds);
    int const zoomWidth = CZoomPanel::DefaultWidth(mInScrollGap);
    int const progressHeight = CSystemProgress::DefaultHeight();
    auto* const zoom = new CZoomPanel(*this, CRectL(bounds.left, bounds.top, bounds.left + zoomWidth, bounds.bottom),
                                      0, kBind_YSizeable | kBind_Left, kZoomCombo_Zoom, mInScrollGap);
    // As the children are made during construction, a failure on the bar deletes the panel before
    // the exception is passed on.
    try {
        new CSystemProgress(*this,
                            CRectL(bounds.left + zoomWidth + 1, bounds.top + 2, bounds.right - 1,
                                   bounds.top + progressHeight + 2),
                            0, kBind_XSizeable | kBind_Top, kZoomCombo_Progress, true);
    } catch (...) {
        delete zoom;
        throw;
    }
}

CZoomPanel* CZoomProgressCombo::GetZoomPanel() const
{
    return dynamic_cast<CZoomPanel*>(FindChildPane(kZoomCombo_Zoom, true));
}

CSystemProgress* CZoomProgressCombo::GetProgressBar() const
{
    return dynamic_cast<CSystemProgress*>(FindChildPane(kZoomCombo_Progress, true));
}

// In the scroll gap the fill reaches 1 past the bounds on the left and at the bottom: bounds of 0,
// 0, 232, 18 become -1, 0, 232, 19.
CRectL CZoomProgressCombo::GetComboFrame() const
{
    CRectL frame;
    GetBounds(frame);
    if (mInScrollGap) {
        frame.left -= 1;
        frame.bottom += 1;
    }
    return frame;
}

CBrush CZoomProgressCombo::GetEraser(CPointL* origin) const
{
    // The origin is optional; Draw passes null because it needs just the brush.
    if (origin)
        *origin = CPointL(0, 0);
    return CDrawTools::Get(true)->Brush_WindowFace();
}

void CZoomProgressCombo::Draw(CViewState const& state)
{
    if (CSystemPort* const port = state.GetPort())
        port->FillRect(GetComboFrame(), GetEraser(nullptr));
}

CPointL CZoomProgressCombo::GetMinSize() const
{
    return CPointL(DefaultWidth(mInScrollGap), DefaultHeight(mInScrollGap));
}

// Gives 112 + 120 = 232 in the scroll gap and 113 + 120 = 233 outside it, unless either default
// has been changed.
int CZoomProgressCombo::DefaultWidth(bool inScrollGap) { return CZoomPanel::DefaultWidth(inScrollGap) + gProgressWidth; }

int CZoomProgressCombo::DefaultHeight(bool inScrollGap) { return CZoomPanel::DefaultHeight(inScrollGap); }

// Sets the progress part alone, not the whole pane: 150 makes DefaultWidth(true) 112 + 150 = 262.
void CZoomProgressCombo::SetDefaultWidth(int width) { gProgressWidth = width; }

} // namespace Dravon
