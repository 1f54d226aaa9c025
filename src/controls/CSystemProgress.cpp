/*
 * Drives a platform progress indicator on behalf of a pane. DrawProgress makes the indicator on
 * demand and passes it the pane's progress, DoShow and DoHide run and stop its animation, and
 * AdjustNewBounds keeps it over the pane. Painting runs the other way: DrawNative is given a value
 * and paints into the current graphics context, using the indicator's own size. Everything hangs
 * on mIndicator, which is null until a window is there to hold it, so the methods that use it test
 * it first.
 */
#include "controls/CSystemProgress.h"

#include <cmath>
#include <cstdint>

#include "controls/NativeSeenPart.h"
#include "controls/STRAVELLCocoaProgressBar.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "views/CViewState.h"

namespace Dravon {

namespace {

CPaneBuilder<CSystemProgress> gBuilder("CSystemProgress");

// A theme colour on the platform's context: the top byte is a
// transparency (alpha = 1 - top / 255).
void SetFill(plat::gfx::Context& context, CColor const& color)
{
    // The low three bytes are red, green and blue from the top down. For 0x80FF0000 that gives red
    // 1.0, green and blue 0, and alpha 1 - 128 / 255, about 0.5; a top byte of 0 is opaque.
    unsigned int const value = color.Get();
    context.SetRGBFillColor(((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0,
                            1.0 - ((value >> 24) & 255) / 255.0);
}

// Toward zero, within the 32-bit range.
std::int64_t Cut(double value)
{
    // Only NaN differs from itself. It has to be caught here, since fmin would drop the NaN and
    // return the upper limit.
    if (!(value == value))
        return 0;
    // The limits are applied before the cast because converting a double that the integer type
    // can't hold is undefined. -2.7 becomes -2.
    return static_cast<std::int64_t>(std::trunc(std::fmax(-2147483648.0, std::fmin(2147483647.0, value))));
}

} // namespace

CPaneBuilder<CSystemProgress>* CSystemProgress::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CSystemProgress>::Build(CView& parent, CExpressView& view)
{
    return new CSystemProgress(parent, view);
}

CSystemProgress::CSystemProgress(CView& parent, CExpressView& layout) : CProgressBar(parent, layout) {}

CSystemProgress::CSystemProgress(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                 CFlags<unsigned int> binding, CObjID id, bool autoHide)
    : CProgressBar(parent, frame, options, binding, id, autoHide)
{
}

CSystemProgress::~CSystemProgress()
{
    // Moving the pointer out leaves mIndicator empty before any call is made on the indicator. The
    // nulls then replace the window and the pane handed over in DrawProgress, so that the
    // indicator isn't left with a pointer to a destroyed pane.
    if (std::shared_ptr<STRAVELLCocoaProgressBar> const indicator = std::move(mIndicator)) {
        indicator->initProgress(nullptr, nullptr);
        indicator->removeFromSuperview();
    }
}

plat::ui::Rect CSystemProgress::IndicatorFrame() const
{
    CRectL frame;
    GetView(frame);
    LocalToPort(frame);
    // The content the indicator sits in is flipped: port coordinates are
    // its own.
    return plat::ui::Rect {{double(frame.left), double(frame.top)}, double(frame.Width()), double(frame.Height())};
}

void CSystemProgress::GetProgressRgn(CRegion& region) const
{
    CRectL view;
    GetView(view);
    region.SetRectangle(view);
}

void CSystemProgress::DrawProgress(CViewState const&)
{
    // Without a context or an OS window nothing is stored, so the next call tries again.
    // mIndicator is set only after the indicator has been added; a DrawNative call arriving before
    // that returns false.
    if (!mIndicator) {
        CContext const* const root = GetContext();
        plat::ui::Window* const window = root ? root->GetOSWindow() : nullptr;
        if (!window)
            return;
        auto const indicator = std::make_shared<STRAVELLCocoaProgressBar>(IndicatorFrame());
        indicator->setWantsLayer(true);
        indicator->initProgress(GetWindow(), this);
        window->add(indicator);
        mIndicator = indicator;
    }
    // A progress of 0.25 sets the value 25. A negative progress such as -1 still sets a value,
    // -100, but the indicator has been made indeterminate just before.
    double const progress = GetProgress();
    mIndicator->setIndeterminate(progress < 0);
    mIndicator->setDoubleValue(progress * 100.0);
}

void CSystemProgress::DoShow()
{
    // DrawProgress doesn't read its state argument, so a default one will do here. It can still
    // leave mIndicator null when there is no window, hence the second test.
    if (!mIndicator)
        DrawProgress(CViewState());
    if (mIndicator) {
        mIndicator->setHidden(false);
        mIndicator->startAnimation();
    }
}

void CSystemProgress::DoHide()
{
    if (mIndicator) {
        mIndicator->stopAnimation();
        mIndicator->setHidden(true);
    }
}

void CSystemProgress::AdjustNewBounds(CRectL const& oldBounds)
{
    // IndicatorFrame reads the pane's present place; oldBounds matters only to the inherited
    // method.
    if (mIndicator)
        mIndicator->setFrame(IndicatorFrame());
    CProgressBar::AdjustNewBounds(oldBounds);
}

bool CSystemProgress::DrawNative(double value)
{
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    // This return comes before SaveGState, so the save and the restore below stay paired.
    if (!mIndicator || !current || !current->GraphicsPort())
        return false;
    plat::gfx::Context& context = *current->GraphicsPort();
    plat::ui::Rect const frame = mIndicator->frame();
    std::int64_t const L = 0;
    std::int64_t const T = 0;
    std::int64_t const R = Cut(frame.width);
    std::int64_t const B = Cut(frame.height);
    // Integer division rounds the middle down: a height of 13 gives 6, and the bar runs from 2 to
    // 10.
    std::int64_t const mid = (T + B) / 2;
    double const top = double(mid - 4);
    double const bottom = double(mid + 4);
    // Maps 0 to 100 onto the span from L + 1 to R - 1, one unit inside each edge. With a width of
    // 100, the value 0 lands on 1, 50 on 0.5 * 98 + 1 = 50, and 100 on 99.
    double const position = double(Cut(value / 100.0 * double((R - 1) - (L + 1)) + double(L + 1)));
    CDrawTools& tools = *CDrawTools::Get(true);
    context.SaveGState();
    // The indicator sits over the window's content: only what of the pane
    // can be seen is drawn.
    ClipToSeenPart(*this, context, mIndicator->frameInContent().origin);
    // The background covers the whole rectangle, so it must be filled before the two parts of the
    // bar.
    SetFill(context, GetEraser(nullptr).GetData().foreground);
    context.FillRect({{double(L), double(T)}, double(R - L), double(B - T)});
    context.BeginPath();
    context.MoveToPoint(double(L + 7), top);
    context.AddLineToPoint(position, top);
    context.AddLineToPoint(position, bottom);
    context.AddLineToPoint(double(L + 7), bottom);
    // The control points at L + 1 only pull the curve outward: the end bulges to L + 2.5 at
    // mid-height. The right end mirrors this.
    context.AddCurveToPoint(double(L + 1), bottom, double(L + 1), top, double(L + 7), top);
    SetFill(context, tools.Color_3DSelect());
    context.FillPath();
    context.BeginPath();
    // The remainder starts at the same position where the done part ends, so the two fills share a
    // vertical edge.
    context.MoveToPoint(position, top);
    context.AddLineToPoint(double(R - 7), top);
    context.AddCurveToPoint(double(R - 1), top, double(R - 1), bottom, double(R - 7), bottom);
    context.AddLineToPoint(position, bottom);
    context.ClosePath();
    SetFill(context, tools.Color_3DContent());
    context.FillPath();
    context.RestoreGState();
    return true;
}

} // namespace Dravon
