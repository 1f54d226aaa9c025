#include "controls/CSliderPopup.h"

#include <algorithm>
#include <cstdint>

#include "controls/CVeltranoSlider.h"
#include "core/CMessage.h"
#include "layout/LayoutSum.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindowState.h"
#include "windows/EventIDs.h"

namespace Dravon {

CObjID const kID_SliderPopupSlider("dravon/sliderPopup/slider");

namespace {

// The popup's window features: it may hold the keyboard focus.
constexpr unsigned int kSliderPopupFeatures = 0x100;
// The inner slider's view options and binding. The slider takes no focus
// of its own: the popup holds the keyboard for it, so that the arrows reach
// the popup's stepping (its two steps, up and down swapped on a vertical
// popup) rather than the slider's own.
constexpr unsigned int kSliderOptions = 0;
constexpr unsigned int kSliderBinding = 33;

constexpr unsigned int kLeftArrow = 123;
constexpr unsigned int kRightArrow = 124;
constexpr unsigned int kDownArrow = 125;
constexpr unsigned int kUpArrow = 126;

} // namespace

CSliderPopup::CSliderPopup(CView& owner, int extraLength, CObjID id, EControlSize size, EControlOrient orient,
                           ESliderTicks ticks, CNumber tickLocation, CNumber value, CNumber minimum, CNumber maximum,
                           CNumber smallStep, CNumber largeStep)
    : CPopup(owner, kSliderPopupFeatures, CWindowState(), id), CSliderControl(value, minimum, maximum),
      mExtraLength(extraLength), mSmallStep(smallStep), mLargeStep(largeStep), mSize(size), mOrient(orient),
      mTicks(ticks), mTickLocation(tickLocation)
{
    CSliderControl::CheckValues();
}

CSliderPopup::~CSliderPopup() { DestructWindow(); }

void CSliderPopup::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    StoreAndCheck(value, minimum, maximum);
    if (mSlider)
        mSlider->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
}

bool CSliderPopup::HandleValue(CValueMessage const& message)
{
    return PassNumbersOn(*this, *this, message, kID_SliderPopupSlider) || CMessenger::HandleValue(message);
}

CView* CSliderPopup::PopupView() const { return mSlider; }

CPointL CSliderPopup::PopupSize() const
{
    // The extra length saturates, and a negative one is none: the popup is
    // never shorter than the one its slider's default length gives, the
    // least that shows the slider's indicator and track whole.
    int const length = LayoutSum(std::int64_t(CVeltranoSlider::DefaultLength(kSlider_Standard, mSize)) + 5,
                                 std::max(mExtraLength, 0));
    int const thickness = CVeltranoSlider::DefaultThickness(kSlider_Standard, mSize) + 9;
    return IsVertical() ? CPointL(thickness, length) : CPointL(length, thickness);
}

void CSliderPopup::DoBuild()
{
    CPopup::DoBuild();
    CRectL bounds;
    GetBounds(bounds);
    int const thickness = CVeltranoSlider::DefaultThickness(kSlider_Standard, mSize);
    CRectL frame;
    switch (mOrient) {
    case kControlOrient_Vertical:
    case kControlOrient_Left:
        frame = CRectL(bounds.left + 6, bounds.top + 3, bounds.left + 6 + thickness, bounds.bottom - 3);
        break;
    case kControlOrient_Right:
        frame = CRectL(bounds.left + 3, bounds.top + 3, bounds.left + 3 + thickness, bounds.bottom - 3);
        break;
    case kControlOrient_Down:
        frame = CRectL(bounds.left + 3, bounds.top + 3, bounds.right - 3, bounds.top + 3 + thickness);
        break;
    default:
        frame = CRectL(bounds.left + 3, bounds.top + 6, bounds.right - 3, bounds.top + 6 + thickness);
        break;
    }
    mSlider = new CVeltranoSlider(*this, frame, kSliderOptions, kSliderBinding, kID_SliderPopupSlider, mSize, mOrient,
                                  mTicks, mTickLocation, GetValue(), GetMinimum(), GetMaximum());
}

void CSliderPopup::OpenDisplay()
{
    CPopup::OpenDisplay();
    // The keys typed while the popup is open are its own; the focus goes
    // back down the owner's chain when it closes.
    if (CanBullseye() && !IsBullseye())
        BecomeBullseye(false);
}

void CSliderPopup::DoDispose()
{
    delete mSlider;
    mSlider = nullptr;
    CPopup::DoDispose();
}

bool CSliderPopup::HandleKeyboard(CKeyboardMessage const& message)
{
    if (mSlider && IsVisible() && IsActive() && IsAble() && message.ID() == kMsg_KeyDown) {
        CNumber const step = message.Modifiers().IsShift() ? mLargeStep : mSmallStep;
        // On a vertical popup up goes down the range and down up it.
        bool const upDecrements = IsVertical();
        switch (message.Key().KeyCode()) {
        case kLeftArrow:
            mSlider->Decrement(step);
            return true;
        case kRightArrow:
            mSlider->Increment(step);
            return true;
        case kDownArrow:
            upDecrements ? mSlider->Increment(step) : mSlider->Decrement(step);
            return true;
        case kUpArrow:
            upDecrements ? mSlider->Decrement(step) : mSlider->Increment(step);
            return true;
        default:
            break;
        }
    }
    return CPopup::HandleKeyboard(message);
}

void CSliderPopup::TrackDispose(CViewTracker* tracker)
{
    if (CView* const owner = GetOwnerView())
        owner->TrackDispose(tracker);
}

} // namespace Dravon
