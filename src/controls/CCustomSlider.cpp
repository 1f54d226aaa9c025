/*
 * Turns a number between two limits into a pixel position along a track and back, and draws and
 * steers a slider from that mapping. The shown place comes from CurrentPosition, which uses the
 * stored position only while tracking and otherwise works it out from the value. Arrow keys and
 * double clicks lead from a clamped number through SetValue and an invalidation to a value
 * message; SetState and SetValueAndLimits send none themselves. The subclass supplies the position
 * range and the regions, and the range is asked for anew at each mapping instead of being kept.
 */
#include "controls/CCustomSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "controls/CSliderTracker.h"
#include "core/CMessage.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {

namespace {

CPaneBuilder<CCustomSlider> gBuilder("CCustomSlider");

constexpr unsigned int kLeftArrow = 123;
constexpr unsigned int kRightArrow = 124;
constexpr unsigned int kDownArrow = 125;
constexpr unsigned int kUpArrow = 126;

// How far a drag may stray from the bounds, along and across the axis.
constexpr int kDragAlong = 100;
constexpr int kDragAcross = 50;
// How much the indicators grow when only the indicator moved.
constexpr int kMoveSlop = 5;

// Positions stay within half the 32-bit range, so that the geometry may add
// an indicator's size to any of them without overflowing.
constexpr std::int64_t kPositionLimit = std::numeric_limits<int>::max() / 2;

// Takes 64 bits so that a sum such as low + offset is formed without wrapping; only after the
// clamp is the cast to int sure to fit.
int PinnedPosition(std::int64_t position)
{
    return static_cast<int>(std::clamp(position, -kPositionLimit, kPositionLimit));
}

// The offset along a span of positions at which the value lies between the
// limits. When the straight product overflows (limits as far apart as
// -1e308 and 1e308, or a span times 1e308), the fraction is taken first,
// at half scale, where no difference overflows.
double OffsetInSpan(double span, double value, double minimum, double maximum)
{
    // With span 200, limits 0 to 100 and value 25 this is 200 * 25 / 100 = 50.
    double const exact = span * (value - minimum) / (maximum - minimum);
    // A value that is itself NaN or infinite goes back as it came out, for the caller to sort out;
    // only a finite one is worth a second try. With span 100, limits -1e308 and 1e308 and value 0
    // the straight form is infinity over infinity, while the halves give 0.5e308 / 1e308 and so
    // 50.
    if (std::isfinite(exact) || std::isnan(value) || std::isinf(value))
        return exact;
    return span * ((value / 2 - minimum / 2) / (maximum / 2 - minimum / 2));
}

// The value at an offset along a span of positions; when the straight
// product overflows, the weighted sum of the limits, exact at both ends.
double ValueInSpan(double offset, double span, double minimum, double maximum)
{
    // The inverse of OffsetInSpan: offset 50 of span 200 between 0 and 100 gives 25. The span must
    // not be zero, which PositionToValue rules out before calling.
    double const exact = (maximum - minimum) * offset / span + minimum;
    if (std::isfinite(exact))
        return exact;
    double const fraction = offset / span;
    return minimum * (1 - fraction) + maximum * fraction;
}

// A value clamped to the limits; one that is not a number is the minimum.
CNumber Clamped(CNumber value, CNumber minimum, CNumber maximum)
{
    if (std::isnan(double(value)))
        return minimum;
    return value.Pin(minimum, maximum);
}

} // namespace

CPaneBuilder<CCustomSlider>* CCustomSlider::GetBuilder() { return &gBuilder; }

// The stored position stays 0 in both constructors: GetPositionRange is pure virtual, so no
// mapping can run until the subclass exists. Until tracking starts, CurrentPosition does not read
// it.
CCustomSlider::CCustomSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout),
      CSliderControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0)),
      mSize(LyxaControlSize(layout, kControlSize_Normal)),
      mOrient(LyxaControlOrient(layout, kControlOrient_Default))
{
    SetMultiOnMouseUp(true);
    CNumber fallback;
    if (layout.Find_CNumber("slider_default", fallback))
        SetDoubleClickDefault(fallback);
}

CCustomSlider::CCustomSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orient,
                             CNumber value, CNumber minimum, CNumber maximum)
    : CPane(parent, frame, options, binding, id), CSliderControl(value, minimum, maximum), mSize(size),
      mOrient(orient)
{
    SetMultiOnMouseUp(true);
}

void CCustomSlider::SetMapProc(MapProc proc, void* data)
{
    mMapProc = proc;
    mMapData = proc ? data : nullptr;
    // The same value may lie elsewhere under the new procedure, so a position kept from the old
    // mapping would be stale.
    mPosition = ValueToPosition(GetValue());
    if (IsVisible())
        InvalidateContent();
}

void CCustomSlider::SetMultiClickProc(MultiClickProc proc, void* data)
{
    mMultiClickProc = proc;
    mMultiClickData = proc ? data : nullptr;
}

void CCustomSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    if (!StoreAndCheck(value, minimum, maximum))
        return;
    mPosition = ValueToPosition(GetValue());
    if (IsVisible())
        InvalidateContent();
}

void CCustomSlider::SetDoubleClickDefault(CNumber value)
{
    // Kept as given, even outside the limits; MultiClick clamps it when it is used, so limits
    // changed later still count.
    mDoubleClickDefault = value;
    mHasDoubleClickDefault = true;
}

void CCustomSlider::ClearDoubleClickDefault() { mHasDoubleClickDefault = false; }

// Takes effect only while the plain default is set too, because MultiClick asks for that one
// first.
void CCustomSlider::SetShiftDoubleClickDefault(CNumber value)
{
    mShiftDoubleClickDefault = value;
    mHasShiftDoubleClickDefault = true;
}

void CCustomSlider::ClearShiftDoubleClickDefault() { mHasShiftDoubleClickDefault = false; }

bool CCustomSlider::InIndicator(CPointD const& point) const
{
    CRegion indicator;
    GetIndicatorRegion(indicator, CurrentPosition());
    return indicator.Contains(point.ToLPointForRectContainment());
}

bool CCustomSlider::InTrack(CPointD const& point) const
{
    CRegion track;
    GetTrackRegion(track);
    return track.Contains(point.ToLPointForRectContainment());
}

bool CCustomSlider::InDrag(CPointD const& point) const
{
    CRectL bounds;
    GetBounds(bounds);
    // Held in 64 bits, like the growth below, so that bounds near the ends of the int range cannot
    // wrap when grown. A horizontal slider with bounds 0 to 200 by 0 to 20 accepts x from -100 to
    // 299 and y from -50 to 69.
    std::int64_t const x = TruncToInt32(point.x);
    std::int64_t const y = TruncToInt32(point.y);
    std::int64_t const growX = IsVertical() ? kDragAcross : kDragAlong;
    std::int64_t const growY = IsVertical() ? kDragAlong : kDragAcross;
    return x >= bounds.left - growX && x < bounds.right + growX && y >= bounds.top - growY
        && y < bounds.bottom + growY;
}

int CCustomSlider::CurrentPosition() const
{
    // Outside tracking the place is computed afresh, so a changed position range shows without
    // anyone updating mPosition.
    return (mFlags.Get() & kTracking) != 0 ? mPosition : ValueToPosition(GetValue());
}

int CCustomSlider::PinPosition(int position) const
{
    int low = 0;
    int high = 0;
    GetPositionRange(low, high);
    // std::clamp is undefined when its upper bound is below the lower one; with low 10 and high 4
    // the upper bound becomes 10 and the result is low.
    return std::clamp(position, low, std::max(low, high));
}

// Doubles that are not numbers, infinite or beyond the integers never
// become integers: they give the low end or a pinned position.
int CCustomSlider::ValueToPosition(CNumber value) const
{
    int low = 0;
    int high = 0;
    GetPositionRange(low, high);
    double const minimum = GetMinimum();
    double const maximum = GetMaximum();
    // Equal limits leave nothing to divide by, so the indicator rests at the low end.
    if (maximum == minimum)
        return low;
    double const span = double(high) - double(low);
    // With low 10, high 210, limits 0 to 100 and value 25 the span is 200, the offset 50 and the
    // position 60.
    double const exact = RoundF(OffsetInSpan(span, value, minimum, maximum));
    int offset = std::isnan(exact) ? 0 : TruncToInt32(exact);
    if (!mMapProc)
        return PinnedPosition(std::int64_t(low) + offset);
    // The procedure takes the value by reference and may write to it; working on a copy that is
    // then dropped means only its offset counts.
    CNumber copy = value;
    mMapProc(offset, copy, false, *this, high - low, mMapData);
    // The procedure may answer with any offset, so one below zero gives the low end and one past
    // the length the high end.
    if (offset < 0)
        return low;
    return PinnedPosition(std::int64_t(low) + std::min<std::int64_t>(offset, std::int64_t(high) - low));
}

CNumber CCustomSlider::PositionToValue(int position) const
{
    int low = 0;
    int high = 0;
    GetPositionRange(low, high);
    // A range of no length would divide by zero in ValueInSpan.
    if (low == high)
        return GetMinimum();
    double const minimum = GetMinimum();
    double const maximum = GetMaximum();
    // Position 60 in the range 10 to 210 gives offset 50 and, with limits 0 to 100, the value 25.
    // Without a procedure nothing is clamped: position 0 would give -5, so pin the position first
    // or pass the value through SetState.
    CNumber value = ValueInSpan(double(position) - low, double(high) - low, minimum, maximum);
    if (!mMapProc)
        return value;
    int offset = SaturateToInt32(std::int64_t(position) - low);
    mMapProc(offset, value, true, *this, high - low, mMapData);
    // The procedure may have written any number, NaN included.
    return Clamped(value, GetMinimum(), GetMaximum());
}

void CCustomSlider::GetState(CFlags<unsigned int>& flags, CNumber& value, int& position) const
{
    flags = mFlags;
    value = GetValue();
    // This is the place shown, which outside tracking may differ from mPosition.
    position = CurrentPosition();
}

void CCustomSlider::SetState(CFlags<unsigned int> flags, CNumber value, int position, bool)
{
    value = Clamped(value, GetMinimum(), GetMaximum());
    position = PinPosition(position);
    // The exclusive or leaves the bits that differ, and the mask drops those that are no state
    // flags. Going from rollover (0x4) to rollover with tracking (0xC) leaves 0x8, so the whole
    // content is redrawn.
    if (((flags.Get() ^ mFlags.Get()) & kStateBits) == 0) {
        bool const tracking = (mFlags.Get() & kTracking) != 0;
        // Both places must be known before StoreValue below, or the old one would be computed from
        // the new value. While tracking the positions decide, otherwise the values do.
        int const oldPlace = tracking ? mPosition : ValueToPosition(GetValue());
        int const newPlace = tracking ? position : ValueToPosition(value);
        StoreValue(value);
        mPosition = position;
        // The numbers are already stored here, so a hidden slider, or a value change too small to
        // move a pixel, skips only the redraw.
        if (oldPlace == newPlace || !IsVisible())
            return;
        CRegion before;
        CRegion after;
        GetIndicatorRegion(before, oldPlace);
        GetIndicatorRegion(after, newPlace);
        CRegion both;
        CRegion::UnionF(before, after, both);
        both.Inset(-kMoveSlop, -kMoveSlop);
        InvalidateContent(both);
        return;
    }
    StoreValue(value);
    // Bits outside kStateBits keep their present setting, whatever the caller passed.
    mFlags.Set((mFlags.Get() & ~kStateBits) | (flags.Get() & kStateBits));
    mPosition = position;
    InvalidateContent();
}

// The sign of the step is dropped, so a negative step still goes up here and down in Decrement.
void CCustomSlider::Increment(CNumber step) { ChangeTo(double(GetValue()) + std::fabs(double(step)), kSliderValue_Stepped); }

void CCustomSlider::Decrement(CNumber step) { ChangeTo(double(GetValue()) - std::fabs(double(step)), kSliderValue_Stepped); }

void CCustomSlider::ChangeTo(CNumber value, int kind)
{
    // A step that is not a number goes nowhere.
    if (std::isnan(double(value)))
        return;
    CNumber const old = GetValue();
    value = Clamped(value, GetMinimum(), GetMaximum());
    // A step against a limit ends here, with no redraw and no message.
    if (SameNumber(value, old))
        return;
    SetValue(value);
    if (IsVisible())
        InvalidateContent();
    // The value is read back after SetValue. A step has no earlier start of its own, so the old
    // value serves as both previous and start.
    SendNumbers(kind, GetValue(), old, old);
}

void CCustomSlider::SendNumbers(int kind, CNumber value, CNumber previous, CNumber start)
{
    SendValue(CValMsg<CNumber>(this, ID(), kind, value, previous, start));
}

void CCustomSlider::DrawBehind(CViewState const& state)
{
    if (!BufferedDrawing()) {
        PaintBehind(state);
        return;
    }
    ApplyEraser();
    if (CSystemPort* const port = state.GetPort())
        port->EraseRegion(state.GetDrawArea());
}

void CCustomSlider::Draw(CViewState const& state)
{
    CRegion rest = state.GetDrawArea();
    int const position = CurrentPosition();
    CRegion indicator;
    GetIndicatorRegion(indicator, position);
    CRegion part;
    // Works from front to back: each part is drawn only where it meets the area still open and is
    // then taken out of it, so no later layer paints over an earlier one.
    if (CRegion::IntersectF(rest, indicator, part)) {
        DrawIndicator(part, indicator, position);
        CRegion::DifferenceF(rest, part, rest);
    }
    CRegion track;
    GetTrackRegion(track);
    if (CRegion::IntersectF(rest, track, part)) {
        DrawTrack(part, track);
        CRegion::DifferenceF(rest, part, rest);
    }
    if (!rest.IsEmpty())
        DrawBehind(CViewState(state, rest));
}

void CCustomSlider::SetRollover(bool on)
{
    unsigned int const flags = on ? mFlags.Get() | kRollover : mFlags.Get() & ~kRollover;
    // SetState compares flags, so the stream of mouse moves redraws only when the rollover flag
    // really flips.
    SetState(flags, GetValue(), mPosition, true);
}

void CCustomSlider::MouseEnter(CMouseState const&) { SetRollover(true); }

void CCustomSlider::MouseMove(CMouseState const&) { SetRollover(true); }

void CCustomSlider::MouseMoveContextual(CMouseState const&) { SetRollover(true); }

void CCustomSlider::MouseLeave() { SetRollover(false); }

void CCustomSlider::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble())
        return;
    if (!InIndicator(click.Where()))
        VoidMultiClick();
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CSliderTracker>(*this);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

void CCustomSlider::ClickContextual(CMouseClick const& click) { Click(click); }

bool CCustomSlider::MultiClick(CMouseClick const& click, unsigned int count)
{
    // Decided before the procedure runs, since the procedure gets the slider itself and may move
    // the indicator.
    bool const onIndicator = count == 2 && mHasDoubleClickDefault && InIndicator(click.Where());
    if (mMultiClickProc)
        mMultiClickProc(click, count, *this, mMultiClickData);
    if (!onIndicator)
        return false;
    bool const shifted = mHasShiftDoubleClickDefault && click.Modifiers().IsShift();
    // A default of 150 with limits 0 to 100 restores 100.
    CNumber const target = Clamped(shifted ? mShiftDoubleClickDefault : mDoubleClickDefault, GetMinimum(),
                                   GetMaximum());
    CNumber const old = GetValue();
    // Already at the default: no message goes out and the answer is false, though the double click
    // did hit the indicator.
    if (SameNumber(target, old))
        return false;
    SetValue(target);
    if (IsVisible())
        InvalidateContent();
    SendNumbers(kSliderValue_Restored, GetValue(), old, old);
    return true;
}

CNumber CCustomSlider::KeyStep() const
{
    double const range = double(GetMaximum()) - double(GetMinimum());
    // Limits whose difference overflows still step by a hundredth of it.
    double const step = std::isfinite(range) ? range / 100.0 : GetMaximum() / 100.0 - GetMinimum() / 100.0;
    // Limits 0 to 50 would give 0.5 and step by 1 instead; 0 to 3 keeps 0.03, and 0 to 1000 steps
    // by 10.
    return range > 5.0 && step < 1.0 ? 1.0 : step;
}

bool CCustomSlider::HandleKeyboard(CKeyboardMessage const& message)
{
    // An arrow key counts as handled even when the value is at its limit; other keys, or a slider
    // that is hidden, inactive or not able, fall through to the pane.
    if (IsVisible() && IsActive() && IsAble() && message.ID() == kMsg_KeyDown) {
        switch (message.Key().KeyCode()) {
        case kLeftArrow:
        case kDownArrow:
            Decrement(KeyStep());
            return true;
        case kRightArrow:
        case kUpArrow:
            Increment(KeyStep());
            return true;
        default:
            break;
        }
    }
    return CPane::HandleKeyboard(message);
}

} // namespace Dravon
