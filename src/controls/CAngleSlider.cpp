/*
 * Runs a round slider whose hand points at the current value. A value between the limits maps to a
 * position, in degrees from 0 to mRange along the arc, and the position maps to an angle on the
 * dial by adding mOffset and, with kClockwise, mirroring. Drawing follows that path from value to
 * hand end; mouse tracking follows it backwards through PositionOfPoint, which mTracking receives
 * as a callback. While kTracking is set the hand follows mPosition, otherwise it follows the
 * stored value. Rollover changes go through SetState, which works out whether a redraw is needed.
 */
#include "controls/CAngleSlider.h"

#include <algorithm>
#include <cmath>

#include "core/CMessage.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/FontScale.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"
#include "windows/CViewTracker.h"

namespace Dravon {

namespace {

CPaneBuilder<CAngleSlider> gBuilder("CAngleSlider");

constexpr double kFullCircle = 360.0;
// The hand reaches this share of the dial's radius.
constexpr double kHandLength = 0.6;

// An angle reduced into [0, 360); one that is not a finite number is 0.
double ReducedAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // fmod keeps the sign of its first argument, so -30 stays -30 here and the next line turns it
    // into 330.
    double const reduced = std::fmod(degrees, kFullCircle);
    return reduced < 0.0 ? reduced + kFullCircle : reduced;
}

// The offset kept as given, reduced with fmod; one that is not a finite
// number is 0.
double StoredOffset(double offset) { return std::isfinite(offset) ? std::fmod(offset, kFullCircle) : 0.0; }

// The arc's length within [0, 360]; one that is not a number is the full
// circle.
double StoredRange(double range) { return std::isnan(range) ? kFullCircle : std::clamp(range, 0.0, kFullCircle); }

} // namespace

CPaneBuilder<CAngleSlider>* CAngleSlider::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CAngleSlider>::Build(CView& parent, CExpressView& view) { return new CAngleSlider(parent, view); }

void CPaneBuilder<CAngleSlider>::Measure(CContext& context, CExpressView& view)
{
    MeasureAtScale(context, view, GetScaleFactorForFont());
}

void CPaneBuilder<CAngleSlider>::MeasureAtScale(CContext& context, CExpressView& view, double scale)
{
    // The negated test also catches a scale that is not a number, so sizes are never shrunk and
    // never multiplied by NaN.
    if ((LyxaViewOptions(view, 0, 0, 0).Get() & kView_NoScaleUIForFont) != 0 || !(scale >= 1.0))
        scale = 1.0;
    for (CExpressView::EMetric const metric : {CExpressView::kWidth, CExpressView::kHeight}) {
        int size = view.GetMetric(metric);
        if (!CExpressView::IsDefined(size))
            size = CAngleSlider::kDefaultSize;
        // Adding one half before truncating rounds to the nearest pixel: 25 at scale 1.5 gives
        // 37.5, stored as 38.
        view.SetMetric(metric, TruncToInt32(double(size) * scale + 0.5));
    }
    // Runs last, so that the base class measures with both sizes defined and already scaled.
    CPaneBuilder<CPane>::Measure(context, view);
}

CAngleSlider::CAngleSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout),
      CSliderControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0)),
      mOptions(LyxaAngleSliderOptions(layout, 0, 0, 0)), mOffset(StoredOffset(LyxaAngleOffset(layout, 0))),
      mRange(StoredRange(LyxaAngleRange(layout, kFullCircle)))
{
    Initialize();
}

CAngleSlider::CAngleSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> angleOptions, double offset,
                           double range, CNumber value, CNumber minimum, CNumber maximum)
    : CPane(parent, frame, options, binding, id), CSliderControl(value, minimum, maximum), mOptions(angleOptions),
      mOffset(StoredOffset(offset)), mRange(StoredRange(range))
{
    Initialize();
}

void CAngleSlider::Initialize()
{
    SetDrawBuffer(true);
    // The base class was constructed with the value as given, so it is brought within the limits
    // here.
    CheckValues();
}

void CAngleSlider::CheckValues() { StoreValue(PinValue(GetValue())); }

// Brings a value within the limits, which may be given in either order. With kPinValue it stops at
// the nearer limit; otherwise it wraps, so with limits 0 and 360 a value of 370 becomes 10 and -10
// becomes 350. A value equal to either limit is kept, not wrapped to the other one. NaN, and
// limits that leave no width to wrap in, give the minimum.
CNumber CAngleSlider::PinValue(CNumber value) const
{
    double const minimum = GetMinimum();
    double const maximum = GetMaximum();
    double const low = std::min(minimum, maximum);
    double const high = std::max(minimum, maximum);
    double const v = value;
    if (std::isnan(v))
        return minimum;
    if (Has(kPinValue))
        return std::clamp(v, low, high);
    if (!(high > low))
        return minimum;
    if (v >= low && v <= high)
        return v;
    double const width = high - low;
    double const wrapped = std::fmod(v - low, width);
    // An infinite value, or one too far out to wrap, has no place.
    if (!std::isfinite(wrapped))
        return minimum;
    return low + (wrapped < 0.0 ? wrapped + width : wrapped);
}

void CAngleSlider::GetPositionRange(double& low, double& high) const
{
    low = 0.0;
    high = mRange;
}

// Linear map from value to arc: with limits 0 and 100 and a range of 270, 50 lands at 135. Equal
// limits would divide by zero, so they give the start of the arc. A minimum above the maximum also
// works, since both differences change sign.
double CAngleSlider::ValueToPosition(CNumber value) const
{
    double low = 0;
    double high = 0;
    GetPositionRange(low, high);
    double const minimum = GetMinimum();
    double const maximum = GetMaximum();
    if (maximum == minimum)
        return low;
    return (high - low) * (double(value) - minimum) / (maximum - minimum) + low;
}

// Inverse of ValueToPosition. An arc of zero length has no position to divide by and gives the
// minimum.
CNumber CAngleSlider::PositionToValue(double position) const
{
    double low = 0;
    double high = 0;
    GetPositionRange(low, high);
    if (high == low)
        return GetMinimum();
    return (double(GetMaximum()) - double(GetMinimum())) * (position - low) / (high - low) + double(GetMinimum());
}

// Moves a position in the gap outside the arc to the nearer end. With a range of 270 the gap is 90
// degrees wide, so 300 goes to 270 and 330 goes to 0; the exact middle, 315, goes to 270. A
// position of 360 reduces to 0 first, even when the range is the full circle.
double CAngleSlider::PinPosition(double position) const
{
    double const angle = ReducedAngle(position);
    if (angle <= mRange)
        return angle;
    return angle - mRange <= (kFullCircle - mRange) / 2.0 ? mRange : 0.0;
}

double CAngleSlider::CurrentPosition() const
{
    return (mFlags.Get() & kTracking) != 0 ? mPosition : ValueToPosition(GetValue());
}

// Tests the whole bounding rectangle, corners outside the dial included. The right and bottom
// edges are excluded.
bool CAngleSlider::InTrack(CPointD const& point) const
{
    CRectL bounds;
    GetBounds(bounds);
    int const x = TruncToInt32(point.x);
    int const y = TruncToInt32(point.y);
    return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
}

void CAngleSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    if (!StoreAndCheck(value, minimum, maximum))
        return;
    // Computed after the new limits are in force, because the same value may sit elsewhere on the
    // arc under them.
    mPosition = ValueToPosition(GetValue());
    if (IsVisible())
        InvalidateContent();
}

void CAngleSlider::GetState(CFlags<unsigned int>& flags, CNumber& value, double& position) const
{
    flags = mFlags;
    value = GetValue();
    position = CurrentPosition();
}

void CAngleSlider::SetState(CFlags<unsigned int> flags, CNumber value, double position, bool)
{
    value = PinValue(value);
    position = PinPosition(position);
    // With the state bits unchanged, a redraw depends only on whether the hand moves. The old
    // place has to be read before StoreValue and mPosition overwrite what it is computed from.
    if (((flags.Get() ^ mFlags.Get()) & kStateBits) == 0) {
        bool const tracking = (mFlags.Get() & kTracking) != 0;
        double const oldPlace = tracking ? mPosition : ValueToPosition(GetValue());
        double const newPlace = tracking ? position : ValueToPosition(value);
        StoreValue(value);
        mPosition = position;
        if (!SameNumber(oldPlace, newPlace) && IsVisible())
            InvalidateContent();
        return;
    }
    StoreValue(value);
    // Only the bits in kStateBits are taken from the caller; the other bits of mFlags survive.
    mFlags.Set((mFlags.Get() & ~kStateBits) | (flags.Get() & kStateBits));
    mPosition = position;
    InvalidateContent();
}

// The step wraps or stops as PinValue decides: from 350 with limits 0 and 360, a step of 20 gives
// 10, or 360 with kPinValue. If the result equals the old value, as when pinned at a limit,
// nothing is redrawn and no message is sent.
void CAngleSlider::Increment(CNumber step)
{
    CNumber const old = GetValue();
    CNumber const next = PinValue(double(old) + double(step));
    if (SameNumber(next, old))
        return;
    SetValue(next);
    if (IsVisible())
        InvalidateContent();
    SendValue(CValMsg<CNumber>(this, ID(), kSliderValue_Stepped, GetValue(), old, old));
}

void CAngleSlider::Decrement(CNumber step) { Increment(-double(step)); }

// Turns a mouse point into a position on the arc. The y difference is taken as centre minus point
// because y grows downwards, while atan2 expects it to grow upwards. The centre itself has no
// direction and counts as 0 degrees. With kClockwise, a point straight below the centre goes from
// 270 to 90. The offset is subtracted after this mirroring, so it runs in the slider's own
// direction; HandEnd must undo the steps in reverse order.
double CAngleSlider::PositionOfPoint(CPointD const& point) const
{
    CRectL bounds;
    GetBounds(bounds);
    int const cx = bounds.left + (bounds.right - bounds.left) / 2;
    int const cy = bounds.top + (bounds.bottom - bounds.top) / 2;
    int const x = TruncToInt32(point.x);
    int const y = TruncToInt32(point.y);
    double degrees = 0.0;
    if (x != cx || y != cy)
        degrees = RadiansToDegrees(std::atan2(double(cy) - y, double(x) - cx));
    degrees = ReducedAngle(degrees);
    if (Has(kClockwise))
        degrees = kFullCircle - degrees;
    return PinPosition(degrees - ReducedAngle(mOffset));
}

// Adds the offset first and mirrors afterwards, so the hand points back at the place
// PositionOfPoint read. The length comes from the width alone: a width of 102 gives a radius of
// 30, and at 90 degrees the hand ends 30 above the centre.
CPointL CAngleSlider::HandEnd() const
{
    CRectL bounds;
    GetBounds(bounds);
    int const cx = bounds.left + (bounds.right - bounds.left) / 2;
    int const cy = bounds.top + (bounds.bottom - bounds.top) / 2;
    double angle = CurrentPosition() + std::fmod(mOffset, kFullCircle);
    if (Has(kClockwise))
        angle = -angle;
    double const radius = ((bounds.right - bounds.left) / 2 - 1) * kHandLength;
    double const radians = DegreesToRadians(std::isfinite(angle) ? std::fmod(angle, kFullCircle) : 0.0);
    return CPointL(cx + TruncToInt32(RoundF(std::cos(radians) * radius)),
                   cy + TruncToInt32(RoundF(-std::sin(radians) * radius)));
}

void CAngleSlider::Draw(CViewState const& state)
{
    CPointL const end = HandEnd();
    CSystemPort* const port = state.GetPort();
    // The background has to be laid down before the skin draws the dial over it, either by
    // painting what lies behind or by erasing the draw area in the buffer.
    if (!BufferedDrawing()) {
        PaintBehind(state);
    } else {
        ApplyEraser();
        if (port)
            port->EraseRegion(state.GetDrawArea());
    }
    CRectL bounds;
    GetBounds(bounds);
    CWidgetSkin skin(this, state.GetDrawBounds(), port);
    skin.DrawAngleControl(bounds, end);
}

// Passes the current value and position along with the changed flag, so a repeated mouse move with
// the flag already set gives SetState nothing to redraw.
void CAngleSlider::SetRollover(bool on)
{
    unsigned int const flags = on ? mFlags.Get() | kRollover : mFlags.Get() & ~kRollover;
    SetState(flags, GetValue(), mPosition, true);
}

void CAngleSlider::MouseEnter(CMouseState const&) { SetRollover(true); }

void CAngleSlider::MouseMove(CMouseState const&) { SetRollover(true); }

void CAngleSlider::MouseMoveContextual(CMouseState const&) { SetRollover(true); }

void CAngleSlider::MouseLeave() { SetRollover(false); }

void CAngleSlider::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble())
        return;
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CViewTracker>(*this, 0u, nullptr, 0);
        // Must be set before tracking starts, since TrackBegin reads the starting point from it.
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

void CAngleSlider::ClickContextual(CMouseClick const& click) { Click(click); }

bool CAngleSlider::TrackBegin(CViewTracker* tracker)
{
    CMouseClick const& click = tracker->GetOriginalClick();
    mTracking.Begin(*this, click.Where(), click, [this](CPointD const& at) { return PositionOfPoint(at); });
    return true;
}

// The unnamed argument is ignored, so each call is forwarded to mTracking, including one where
// only the modifiers changed.
bool CAngleSlider::TrackChange(CViewTracker* tracker, bool, bool modifiersChanged)
{
    CMouseState const& mouse = tracker->CurrentMouse();
    mTracking.Change(*this, mouse.Where(), modifiersChanged, mouse,
                     [this](CPointD const& at) { return PositionOfPoint(at); });
    return true;
}

void CAngleSlider::TrackEnd(CViewTracker* tracker, bool cancelled)
{
    mTracking.End(*this, cancelled, tracker->CurrentMouse());
}

} // namespace Dravon
