/*
 * Tracks the mouse and paints for a bound scroll bar; with no bar bound, the platform scroller
 * does both. A press on a page part is finished in mouseDown, while the knob and the arrows have
 * loops that poll the mouse. A changed value is stored in the bar before its message goes out.
 * When SendScrollValue returns false during tracking, the loops return without touching the bar or
 * this view again. Painting clips to the bar's visible part, then fills a flat slot and a capsule
 * knob.
 */
#include "controls/STRAVELLCocoaScrollBar.h"

#include <algorithm>
#include <cmath>

#include "controls/CScrollBar.h"
#include "controls/NativeSeenPart.h"
#include "controls/SliderTypes.h"
#include "core/CSystemTime.h"
#include "core/NumericUtilities.h"
#include "core/PlatformGeometry.h"
#include "graphics/CDrawTools.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "windows/CMouse.h"
#include "windows/CPopup.h"
#include "windows/CTip.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

// How often the tracking loops poll the mouse.
constexpr double kPoll = 1.0 / 60.0;
// The arrows' first repeat delay, its shrinking and the step's growth.
constexpr double kFirstDelay = 0.375;
constexpr double kDelayShrink = 1.5;
constexpr double kStepGrowth = 1.25;

// A theme colour (red, green, blue and an inverted alpha byte) as the fill.
void FillWith(plat::gfx::Context& context, CColor const& color)
{
    // The top byte counts transparency: 0x80FF0000 gives red 1 and an alpha of 1 - 128/255, about
    // 0.5, and a top byte of 0 is opaque.
    unsigned int const value = color.Get();
    context.SetRGBFillColor(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                            1.0 - ((value >> 24) & 0xFF) / 255.0);
}

CNumber Pinned(double value, CNumber minimum, CNumber maximum, CNumber otherwise)
{
    // std::clamp would hand a NaN straight back, as its comparisons are false, so the caller's
    // fallback is used instead. It also needs minimum to be no greater than maximum.
    if (std::isnan(value))
        return otherwise;
    return std::clamp(value, double(minimum), double(maximum));
}

} // namespace

STRAVELLCocoaScrollBar::STRAVELLCocoaScrollBar(CScrollBar* scrollBar, plat::ui::Rect frame)
    : Scroller(frame), mScrollBar(scrollBar)
{
}

STRAVELLCocoaScrollBar::Part STRAVELLCocoaScrollBar::PartAt(double x, double y) const
{
    return testPart(convertFromScreen(TranslateScreenCPointToCG(CPointD(x, y))));
}

void STRAVELLCocoaScrollBar::mouseDown(plat::ui::Event const& event)
{
    if (!mScrollBar) {
        Scroller::mouseDown(event);
        return;
    }
    // A bar inside the topmost popup leaves the popups open, since closing them would take away
    // the window being scrolled.
    if (CPopup::PopupsAreOpen()) {
        CPopup* const top = CPopup::TopmostPopup();
        if (!top || mScrollBar->GetWindow() != top)
            CPopup::CloseAllPopups(false);
    }
    CTip::ClearCurrentTip();
    if (!isEnabled())
        return;
    Part const part = testPart(convertFromBase(event.locationInWindow));
    // The platform's own handling gets the press on other parts, so the rest of this method deals
    // with a single page step.
    if (part != kDecrementPage && part != kIncrementPage) {
        Scroller::mouseDown(event);
        return;
    }
    setHitPart(part);
    CScrollBar& bar = *mScrollBar;
    CNumber const minimum = bar.GetMinimum(), maximum = bar.GetMaximum();
    if (!(double(maximum) - double(minimum) != 0))
        return;
    CNumber const old = bar.GetValue();
    double const step = part == kDecrementPage ? -double(bar.GetPageInc()) : double(bar.GetPageInc());
    // With a range of 0 to 100, a page of 10 and a value of 95, the sum 105 is pinned to 100.
    // Another press then finds the same number and sends no message.
    CNumber const value = Pinned(double(old) + step, minimum, maximum, old);
    if (SameNumber(value, old))
        return;
    bar.StoreTrackedValue(value);
    // The arguments after the kind are the new value, the one before it and the one the move began
    // with; for a single page step the last two are equal. Nothing is touched after this call, as
    // its handler may close the window.
    bar.SendScrollValue(kSliderValue_Tracked, value, old, old);
}

plat::ui::Responder* STRAVELLCocoaScrollBar::hitTest(plat::ui::Point local)
{
    return IsSeenAt(mScrollBar, *this, local) ? Scroller::hitTest(local) : nullptr;
}

void STRAVELLCocoaScrollBar::mouseUp(plat::ui::Event const& event)
{
    highlight(false);
    Scroller::mouseUp(event);
}

void STRAVELLCocoaScrollBar::trackKnob(plat::ui::Event const& event)
{
    if (!mScrollBar) {
        Scroller::trackKnob(event);
        return;
    }
    CScrollBar& bar = *mScrollBar;
    CNumber const minimum = bar.GetMinimum(), maximum = bar.GetMaximum();
    if (double(maximum) - double(minimum) == 0)
        return;
    plat::ui::Rect const slot = rectForPart(kKnobSlot), knob = rectForPart(kKnob);
    // The knob's free distance in its slot: a slot of 200 and a knob of 40 leave 160, so a mouse
    // move of 16 shifts the position by 0.1.
    double const travel = isVertical() ? slot.height - knob.height : slot.width - knob.width;
    CNumber const start = bar.GetValue();
    // The mouse moves from where it pressed.
    CPointD previous = CMouse::Location();
    // Each message's handler may close the bar's window, and the bar and
    // this view with it: tracking ends there.
    if (!bar.SendScrollValue(kSliderValue_TrackBegun, start, start, start))
        return;
    CNumber last = start;
    double f = doubleValue();
    CPointD where;
    while (CMouse::TrackMouseLocation(kPoll, where)) {
        double const moved = isVertical() ? where.y - previous.y : where.x - previous.x;
        // Updated before the tests below, so a skipped poll does not add its distance to the next
        // one.
        previous = where;
        // A knob that fills its slot cannot travel.
        if (!(travel > 0) || moved == 0 || std::isnan(moved))
            continue;
        // The sum is left unpinned and just the shown position is clamped, which keeps the knob
        // under the mouse after an overshoot. From 0.9, a move of 0.3 gives 1.2, shown as 1;
        // moving back 0.1 gives 1.1, and the knob still rests at the end.
        f += moved / travel;
        CNumber const value = CScrollBar::KnobValue(f, minimum, maximum);
        setDoubleValue(std::clamp(f, 0.0, 1.0));
        if (!SameNumber(value, last)) {
            bar.StoreTrackedValue(value);
            // Set again in case storing the value moved the knob, so that it stays where the mouse
            // has dragged it.
            setDoubleValue(std::clamp(f, 0.0, 1.0));
            if (!bar.SendScrollValue(kSliderValue_Tracking, value, last, start))
                return;
            last = value;
        }
    }
    // Reports the whole drag as one move from start to the last value, even if nothing changed.
    // The end message follows only if the bar outlived this one.
    if (bar.SendScrollValue(kSliderValue_Tracked, last, start, start))
        bar.SendScrollValue(kSliderValue_TrackEnded, last, last, start);
}

void STRAVELLCocoaScrollBar::trackScrollButtons(plat::ui::Event const& event)
{
    if (!mScrollBar) {
        Scroller::trackScrollButtons(event);
        return;
    }
    CScrollBar& bar = *mScrollBar;
    CNumber const minimum = bar.GetMinimum(), maximum = bar.GetMaximum();
    double const range = double(maximum) - double(minimum);
    if (range == 0)
        return;
    CNumber const start = bar.GetValue();
    // A step that rounds to nothing is the increment itself.
    double step = RoundF(bar.GetButtonInc());
    if (step == 0)
        step = bar.GetButtonInc();
    // Each message's handler may close the bar's window, and the bar and
    // this view with it: tracking ends there.
    if (!bar.SendScrollValue(kSliderValue_TrackBegun, start, start, start))
        return;
    CNumber last = start;
    double multiplier = 1.0;
    // Limits a grown step to 50 units or a 300th of the range, whichever is larger, but lets the
    // multiplier reach at least 2. A range of 30000 with a step of 1 gives a cap of 100; a step of
    // 40 in a range of 100 gives 1.25, raised to 2. A zero step skips the division.
    double const cap = step != 0 ? std::max(2.0, std::max(50.0, range / 300.0) / std::fabs(step)) : 2.0;
    double delay = kFirstDelay;
    // Not a part's value, so the first pass acts at once instead of waiting for the delay.
    int previousPart = -1;
    double stepTime = 0;
    CPointD where = CMouse::Location();
    for (;;) {
        Part const part = PartAt(where.x, where.y);
        double const now = CSystemTime::Now();
        // Moving onto another part acts immediately. Off the arrows the step is 0 and the
        // highlight goes; on return the next step comes without a wait, with the delay and
        // multiplier reached so far.
        if (part != previousPart || now - stepTime >= delay) {
            previousPart = part;
            double delta = 0;
            if (part == kIncrementLine)
                delta = multiplier * step;
            else if (part == kDecrementLine)
                delta = -multiplier * step;
            setHitPart(part);
            highlight(part == kIncrementLine || part == kDecrementLine);
            stepTime = now;
            // Starts from the bar's present value, not from last, so a change made by a message
            // handler is kept. A step that is not finite counts as 0.
            CNumber const value
                = Pinned(double(bar.GetValue()) + (std::isfinite(delta) ? delta : 0.0), minimum, maximum, last);
            if (!SameNumber(value, last)) {
                bar.StoreTrackedValue(value);
                // Each step sends two messages: one as part of the tracking since start, one as a
                // finished move from last to value. Either handler may end the loop.
                if (!bar.SendScrollValue(kSliderValue_Tracking, value, last, start)
                    || !bar.SendScrollValue(kSliderValue_Tracked, value, last, last))
                    return;
                last = value;
                delay /= kDelayShrink;
                // The delay runs 0.375, 0.25, 0.167 and so on; the eighth changed value takes it
                // below 1/60, and from then on each change enlarges the multiplier instead.
                if (delay < kPoll) {
                    delay = kPoll;
                    multiplier = std::min(multiplier * kStepGrowth, cap);
                }
            }
        }
        if (!CMouse::TrackMouseLocation(kPoll, where))
            break;
    }
    bar.SendScrollValue(kSliderValue_TrackEnded, bar.GetValue(), last, start);
}

void STRAVELLCocoaScrollBar::drawRect(plat::ui::Rect dirty)
{
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    if (!mScrollBar || !current || !current->GraphicsPort()) {
        Scroller::drawRect(dirty);
        return;
    }
    DrawSavingState([&](plat::gfx::Context& context) {
        // The clip must be set before the platform draws, and the surrounding saved state keeps it
        // from reaching later drawing.
        mScrollBar->ClipContextToVisible(&context);
        Scroller::drawRect(dirty);
    });
}

void STRAVELLCocoaScrollBar::drawKnobSlotInRect(plat::ui::Rect slot, bool highlight)
{
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    if (!mScrollBar || !current) {
        Scroller::drawKnobSlotInRect(slot, highlight);
        return;
    }
    CDrawTools* const tools = CDrawTools::Get(true);
    // The slot is a flat fill that differs by enabled state; the highlight argument has no effect
    // on it.
    FillWith(*current->GraphicsPort(),
             isEnabled() ? tools->Color_ScrollBarBackground() : tools->Color_ScrollBarBackgroundDisabled());
    current->GraphicsPort()->FillRect(slot);
}

void STRAVELLCocoaScrollBar::drawKnob()
{
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    if (!mScrollBar || !current) {
        Scroller::drawKnob();
        return;
    }
    plat::ui::Rect const knob = rectForPart(kKnob);
    if (knob.width <= 0 || knob.height <= 0)
        return;
    plat::gfx::Context& context = *current->GraphicsPort();
    FillWith(context, CDrawTools::Get(true)->Color_ScrollBarKnob());
    // A capsule two pixels in from the sides, its ends curves 0.75 of its
    // width deep.
    context.BeginPath();
    if (isVertical()) {
        double const left = knob.origin.x + 2, right = knob.origin.x + knob.width - 2;
        double const top = knob.origin.y, bottom = knob.origin.y + knob.height;
        // For a knob 16 wide and 60 high the sides are 12 apart and the ends are 9 deep. At a
        // height of 10 the depth is held to 5, so the two ends meet without overlapping.
        double const depth = std::min(0.75 * (right - left), knob.height / 2);
        double const mid = (left + right) / 2;
        // Each end is two curves meeting at the middle, with the outer corner as control point.
        // The path stops at the lower left, and closing it adds the left side.
        context.MoveToPoint(left, top + depth);
        context.AddQuadCurveToPoint(left, top, mid, top);
        context.AddQuadCurveToPoint(right, top, right, top + depth);
        context.AddLineToPoint(right, bottom - depth);
        context.AddQuadCurveToPoint(right, bottom, mid, bottom);
        context.AddQuadCurveToPoint(left, bottom, left, bottom - depth);
    } else {
        double const top = knob.origin.y + 2, bottom = knob.origin.y + knob.height - 2;
        double const left = knob.origin.x, right = knob.origin.x + knob.width;
        double const depth = std::min(0.75 * (bottom - top), knob.width / 2);
        double const mid = (top + bottom) / 2;
        // The same shape turned on its side; here the last curve already ends at the starting
        // point.
        context.MoveToPoint(left + depth, top);
        context.AddLineToPoint(right - depth, top);
        context.AddQuadCurveToPoint(right, top, right, mid);
        context.AddQuadCurveToPoint(right, bottom, right - depth, bottom);
        context.AddLineToPoint(left + depth, bottom);
        context.AddQuadCurveToPoint(left, bottom, left, mid);
        context.AddQuadCurveToPoint(left, top, left + depth, top);
    }
    context.ClosePath();
    context.FillPath();
}

} // namespace Dravon
