/*
 * Sizes, creates and draws a menu popup that appears as a flyout arrow. The builder takes a
 * missing width or height from the flyout graphic's default for the control size, applies the font
 * scale and hands the view on to the menu popup's measure. Each control keeps its control size in
 * mSize from construction, and Draw joins that size with the current state bits to choose the
 * picture.
 */
#include "controls/CFlyoutPopup.h"

#include "core/CoordinateCast.h"
#include "graphics/CFlyoutGraphic.h"
#include "graphics/CSystemPort.h"
#include "graphics/EButtonState.h"
#include "graphics/FontScale.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"

namespace Dravon {

namespace {

CPaneBuilder<CFlyoutPopup> gBuilder("CFlyoutPopup");

} // namespace

CPaneBuilder<CFlyoutPopup>* CFlyoutPopup::GetBuilder() { return &gBuilder; }

void CPaneBuilder<CFlyoutPopup>::Measure(CContext& context, CExpressView& view)
{
    MeasureAtScale(context, view, GetScaleFactorForFont());
}

void CPaneBuilder<CFlyoutPopup>::MeasureAtScale(CContext& context, CExpressView& view, double scale)
{
    EControlSize const size = LyxaControlSize(view, kControlSize_Normal);
    bool const scaled = (LyxaViewOptions(view, 0, 0, 0).Get() & kView_NoScaleUIForFont) == 0;
    // Written as a negated comparison so that a NaN scale also becomes 1.0, along with scales
    // below 1.
    if (!(scale >= 1.0))
        scale = 1.0;
    // Lengths given by the layout are scaled just like the defaults, rounding halves up: at 1.5
    // the small 14 by 7 becomes 21 by 11 (7 * 1.5 + 0.5 = 11). The result is stored back in the
    // view, so run this once per layout pass on unscaled metrics.
    for (CExpressView::EMetric const metric : {CExpressView::kWidth, CExpressView::kHeight}) {
        int length = view.GetMetric(metric);
        if (!CExpressView::IsDefined(length))
            length = metric == CExpressView::kWidth ? CFlyoutPopup::DefaultWidth(size)
                                                    : CFlyoutPopup::DefaultHeight(size);
        if (scaled)
            length = TruncToInt32(double(length) * scale + 0.5);
        view.SetMetric(metric, length);
    }
    // Runs last, so the menu popup's measure finds both metrics already defined and scaled.
    CPaneBuilder<CMenuPopup>::Measure(context, view);
}

CView* CPaneBuilder<CFlyoutPopup>::Build(CView& parent, CExpressView& view) { return new CFlyoutPopup(parent, view); }

int CFlyoutPopup::DefaultWidth(EControlSize size) { return CFlyoutGraphic::DefaultWidth(size); }

int CFlyoutPopup::DefaultHeight(EControlSize size) { return CFlyoutGraphic::DefaultHeight(size); }

CFlyoutPopup::CFlyoutPopup(CView& parent, CExpressView& layout)
    : CMenuPopup(parent, layout), mSize(LyxaControlSize(layout, kControlSize_Normal))
{
}

CFlyoutPopup::CFlyoutPopup(CView& parent, CExpressView& layout, CRectL const& bounds, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CMenuPopup(parent, layout, bounds, options, binding, id, menu),
      mSize(LyxaControlSize(layout, kControlSize_Normal))
{
}

CFlyoutPopup::CFlyoutPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CMenu* menu, EControlSize size)
    : CMenuPopup(parent, bounds, options, binding, id, menu), mSize(size)
{
}

void CFlyoutPopup::Draw(CViewState const& state)
{
    unsigned int const bits = StateBits().Get();
    EButtonState const button
        = MakeButtonState(GetMenu() && IsAble(), IsActive(), (bits & kPressed) != 0, (bits & kRollover) != 0);
    // Comes before the port check, so the background step runs even when the state carries no
    // port.
    PaintBehind(state);
    CSystemPort* const port = state.GetPort();
    if (!port)
        return;
    CRectL bounds;
    GetBounds(bounds);
    port->DrawGraphic(CFlyoutGraphic(bounds, button, mSize));
}

} // namespace Dravon
