/*
 * Combines a number field with a button that drops down a slider for the same value. The control
 * holds the value and limits itself, and the field and the popup each work on a copy. A change
 * made in either one arrives in HandleValue, which stores it, shows it in the other and sends the
 * numbers on under this control's ID. Construct makes the field at once, while Click makes the
 * popup at the first press on the button and keeps it for later ones. mOpen is the state the
 * button is drawn in, so code that opens or closes the popup must also set it and invalidate the
 * button.
 */
#include "controls/CEditPopupSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controls/CEditNumber.h"
#include "controls/CSliderPopup.h"
#include "controls/DropDownGeometry.h"
#include "controls/NumberFieldControls.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "core/NumericUtilities.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/ThemeMetrics.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "views/CViewState.h"
#include "windows/CDesktop.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMonitor.h"
#include "windows/CMouseState.h"
#include "windows/CViewTracker.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowIDs.h"

namespace Dravon {

CObjID const kID_EditPopupSliderEdit("dravon/editPopupSlider/edit");
CObjID const kID_EditPopupSliderPopup("dravon/editPopupSlider/popup");

namespace {

CPaneBuilder<CEditPopupSlider> gBuilder("CEditPopupSlider");

// Target and invalid on activate.
constexpr unsigned int kEditPopupSliderOptions = 0x84;
constexpr unsigned int kDownArrow = 125;
constexpr unsigned int kUpArrow = 126;
// The field's inset in its area: the frame a framed field would have.
constexpr int kFieldInset = 2;
// Room the popup keeps below the top of the screen's work area.
constexpr int kTopRoom = 22;

// The identity function, which Click hands to PopupWithClick.
double Unchanged(double x) { return x; }

// How many decimal digits |round(x)| has: 1 up to 9; a value beyond any
// integer, or not a number, counts as the largest or 0.
int DigitCount(double x)
{
    // The sign is dropped here; Measure adds the room for a minus sign itself.
    double const rounded = std::fabs(RoundF(x));
    std::uint64_t m = 0;
    // Converting a double beyond the range of a 64-bit integer is undefined, so the test stops a
    // little short of 2^64, about 1.84e19. NaN fails both comparisons and leaves m at 0.
    if (rounded >= 1.8e19)
        m = UINT64_MAX;
    else if (rounded >= 1.0)
        m = static_cast<std::uint64_t>(rounded);
    int digits = 1;
    // For 250 the loop goes to 25 and then 2, which makes three digits; 0 never enters it and
    // counts as one.
    while (m >= 10) {
        m /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

CPaneBuilder<CEditPopupSlider>* CEditPopupSlider::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CEditPopupSlider>::Build(CView& parent, CExpressView& view)
{
    return new CEditPopupSlider(parent, view);
}

// Fills in just the metrics the layout leaves undefined, so a given width or height stands. The
// height must be settled before the width, because the button's width is derived from it.
void CPaneBuilder<CEditPopupSlider>::Measure(CContext& context, CExpressView& view)
{
    bool const hasWidth = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const hasHeight = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (!hasWidth || !hasHeight) {
        CFont const font = LyxaControlFont(view);
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        if (!hasHeight)
            view.SetMetric(CExpressView::kHeight,
                           LayoutSum(CEditString::DefaultHeight(metrics, 1, true), LyxaPadHeight(view, 0)));
        if (!hasWidth) {
            // The text room starts from the limit with more digits, counted in widths of "0", plus
            // one more for a minus sign when the minimum is negative. Limits of -50 and 1000 give
            // four digits and the sign, so five widths.
            double const minimum = LyxaSliderMin(view, 0);
            double const maximum = LyxaSliderMax(view, 0);
            std::int64_t const zero = context.StringWidth(CString("0"), font, 0);
            std::int64_t digits = zero * std::max(DigitCount(minimum), DigitCount(maximum));
            if (minimum < 0)
                digits += zero;
            // A requested digit count can widen the room but not narrow it: with five widths from
            // the limits, a request for 3 changes nothing and one for 8 gives eight. Counts below
            // 1 are ignored.
            std::int64_t const textDigits = LyxaTextDigits(view, 0);
            if (textDigits >= 1)
                digits = std::max(digits, zero * textDigits);
            // Characters may be wider than digits, so they are counted at the font's largest
            // advance. The product is formed in 64 bits to keep a large count from overflowing
            // int.
            std::int64_t const textCharacters = LyxaTextCharacters(view, 0);
            if (textCharacters >= 1)
                digits = std::max(digits, std::int64_t(metrics.maxAdvance) * textCharacters);
            // Read back from the view, so it is the layout's own height or the default set above.
            int const height = view.GetMetric(CExpressView::kHeight);
            view.SetMetric(CExpressView::kWidth,
                           LayoutSum(std::int64_t(LyxaPadWidth(view, 0)) + 2 + CEditString::DefaultWidth(true)
                                         + digits,
                                     DropDownButtonWidth(height)));
        }
    }
    // Runs last, when both metrics are defined.
    CPaneBuilder<CPane>::Measure(context, view);
}

CEditPopupSlider::CEditPopupSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LyxaFrame(layout, &parent), LyxaViewOptions(layout, 0, kEditPopupSliderOptions, 0),
            LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID()))
    , CSliderControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0))
    , mFont(LyxaControlFont(layout))
    , mSliderPositions(LyxaSliderPositions(layout, 101))
    , mMinorInc(LyxaMinorIncrement(layout, 1.0))
    , mMajorInc(LyxaMajorIncrement(layout))
    , mTicks(LyxaSliderTicks(layout, kTicks_None))
    , mTickLocation(LyxaSliderTickLoc(layout, 0))
{
    // Must come before Construct, which copies the value and limits into the field.
    CSliderControl::CheckValues();
    Construct(mFont, LyxaTextAlignX(layout, kAlign_Default), LyxaMaxCharacters(layout, 0),
              LyxaNumberFormat(layout, 0, 0, 0), LyxaDecimalDigits(layout, 2), LyxaDisableExpr(layout, false));
}

// The caller's options are added to kEditPopupSliderOptions and cannot switch those off.
CEditPopupSlider::CEditPopupSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                   CFlags<unsigned int> binding, CObjID id, CFont const& font, ETextAlign align,
                                   int maxCharacters, CFlags<unsigned int> numberFormat, int decimalDigits,
                                   int sliderPositions, CNumber value, CNumber minimum, CNumber maximum,
                                   CNumber minorIncrement, CNumber majorIncrement, bool expressionsDisabled)
    : CPane(parent, frame, options.Get() | kEditPopupSliderOptions, binding, id)
    , CSliderControl(value, minimum, maximum)
    , mFont(font)
    , mSliderPositions(sliderPositions)
    , mMinorInc(minorIncrement)
    , mMajorInc(majorIncrement)
{
    CSliderControl::CheckValues();
    Construct(font, align, maxCharacters, numberFormat, decimalDigits, expressionsDisabled);
}

CEditPopupSlider::~CEditPopupSlider() = default;

// The common end of both constructors. The field is unframed because Draw paints one frame around
// field and button together, and its ID is how HandleValue recognises its messages.
void CEditPopupSlider::Construct(CFont const& font, ETextAlign align, int maxCharacters,
                                 CFlags<unsigned int> numberFormat, int decimalDigits, bool expressionsDisabled)
{
    mEdit = new CEditNumber(*this, GetItemRect(), CEditString::DefaultWhiteSpace(), kView_TabStop, kBind_Sizeable,
                            kID_EditPopupSliderEdit, CEditString::kText_Unframed, font, align, maxCharacters,
                            numberFormat, decimalDigits, GetValue(), GetMinimum(), GetMaximum(), mMinorInc,
                            mMajorInc, expressionsDisabled);
    // HandleKeyboard of this control steps the value for the up and down arrows, so the field is
    // told to leave them alone.
    mEdit->SetIgnoreYArrows(true);
}

// Forgets the field without deleting it, but destroys the popup. Both pointers are cleared before
// the base class takes the pane down; SetValueAndLimits, Draw and the size methods test them for
// null.
void CEditPopupSlider::DestructPane()
{
    mEdit = nullptr;
    mPopup.reset();
    CPane::DestructPane();
}

int CEditPopupSlider::GetPopupWidth(int height) { return DropDownButtonWidth(height); }

int CEditPopupSlider::DefaultWidth(int height)
{
    return LayoutSum(CEditString::DefaultWidth(true), DropDownButtonWidth(height));
}

int CEditPopupSlider::DefaultHeight(CFontMetrics const& metrics)
{
    return LayoutSum(std::int64_t(metrics.ascent) + metrics.descent + metrics.leading, 5);
}

CRectL CEditPopupSlider::GetItemFrame() const
{
    CRectL bounds;
    GetBounds(bounds);
    return DropDownItemFrame(bounds);
}

// The field's place inside the item frame. GetMinSize and GetDefaultSize add the same inset back,
// so the three must change together.
CRectL CEditPopupSlider::GetItemRect() const { return InsetBy(GetItemFrame(), kFieldInset); }

CRectL CEditPopupSlider::GetPopupRect() const
{
    CRectL bounds;
    GetBounds(bounds);
    return DropDownButtonRect(bounds);
}

// The field and popup are given the stored values, not the arguments, so that all three agree
// after the check. Before the first press there is no popup; Click passes it the current values
// when it opens.
void CEditPopupSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    StoreAndCheck(value, minimum, maximum);
    if (mEdit)
        mEdit->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
    if (mPopup)
        mPopup->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
}

// The mixed state lives in the field alone; without a field the answer is false.
bool CEditPopupSlider::GetMixed() const { return mEdit && mEdit->GetMixed(); }

void CEditPopupSlider::SetMixed(bool mixed)
{
    if (mEdit)
        mEdit->SetMixed(mixed);
}

// The field does the stepping, clamping or wrapping at its limits. The value stored here follows
// when the field's message reaches HandleValue.
void CEditPopupSlider::Increment(bool major)
{
    if (mEdit)
        mEdit->Increment(major ? mMajorInc : mMinorInc);
}

void CEditPopupSlider::Decrement(bool major)
{
    if (mEdit)
        mEdit->Decrement(major ? mMajorInc : mMinorInc);
}

CMessenger* CEditPopupSlider::GetDefaultBullseye() { return FieldBullseye(*this, mEdit, false); }

CMessenger* CEditPopupSlider::GetRetireBullseye() { return FieldBullseye(*this, mEdit, true); }

// Does nothing when the state is unchanged, which makes a late closing message harmless after
// Click or TrackDispose has already cleared mOpen.
void CEditPopupSlider::SetOpen(bool open)
{
    if (mOpen == open)
        return;
    mOpen = open;
    InvalidateContent(CRegion(GetPopupRect()));
}

void CEditPopupSlider::HandlePopupRollover(CMouseState const&)
{
    if (!mRollover)
        return;
    mRollover = false;
    InvalidateContent(CRegion(GetPopupRect()));
}

void CEditPopupSlider::MouseLeave() { HandlePopupRollover(CMouseState()); }

// The sender is compared as well as the ID, so that another popup's closing does not change this
// button.
bool CEditPopupSlider::HandleCommand(CCommandMessage const& message)
{
    if (message.ID() == kMsg_PopupClosed && mPopup && message.Sender() == static_cast<CMessenger*>(mPopup.get())) {
        SetOpen(false);
        return true;
    }
    return false;
}

bool CEditPopupSlider::HandleValue(CValueMessage const& message)
{
    bool const fromEdit = message.ID() == kID_EditPopupSliderEdit;
    bool const fromPopup = message.ID() == kID_EditPopupSliderPopup;
    // The cast yields null for a message that does not carry CNumber values; such a message goes
    // to the base handler even if its ID matches.
    auto const* const numbers = dynamic_cast<CValMsg<CNumber> const*>(&message);
    if ((!fromEdit && !fromPopup) || numbers == nullptr)
        return CMessenger::HandleValue(message);
    CNumber const value = numbers->NewValue();
    // Stored before the message is sent on, so a receiver that asks this control for its value
    // gets the new one.
    StoreValue(value);
    if (fromEdit && mPopup) {
        // The qualified call bypasses any override in the popup and sets just the slider value, so
        // the redraw is requested separately.
        mPopup->CSliderControl::SetValue(value);
        mPopup->InvalidateAll();
    } else if (fromPopup && mEdit) {
        ShowSliderValue(*mEdit, value);
    }
    // Passes on the original message's numbers, so receivers also see the old and start values of
    // a step or scrub.
    SendNumbersOn(*this, ID(), *numbers);
    return true;
}

void CEditPopupSlider::Click(CMouseClick const& click)
{
    CRectL const button = GetPopupRect();
    int const x = TruncToInt32(click.Where().x);
    int const y = TruncToInt32(click.Where().y);
    // The right and bottom edges are outside: a button from 80 to 100 takes x from 80 up to 99.9,
    // which truncates to 99.
    bool const onButton = x >= button.left && x < button.right && y >= button.top && y < button.bottom;
    if (!IsAble() || !IsActive() || !onButton) {
        // A press elsewhere, or on a disabled or inactive control, dismisses popups above the one
        // this control sits in. The cast gives null when its window is not a popup.
        CPopup::ClosePopupsAbove(dynamic_cast<CPopup*>(GetWindow()), false);
        return;
    }
    // Increments, ticks and slider positions are handed over just this once, while the value and
    // limits are refreshed at each opening.
    if (!mPopup)
        mPopup = std::make_unique<CSliderPopup>(*this, mSliderPositions, kID_EditPopupSliderPopup, kControlSize_Small,
                                                kControlOrient_Horizontal, mTicks, mTickLocation, GetValue(),
                                                GetMinimum(), GetMaximum(), mMinorInc, mMajorInc);
    // Asked before anything changes: a press on the button while the popup is open closes it.
    bool const opening = !mPopup->IsOpen();
    if (opening) {
        mOpen = true;
        mRollover = false;
    } else {
        mOpen = false;
        CPopup::ClosePopupsTo(mPopup.get(), false);
    }
    InvalidateContent(CRegion(button));
    if (!opening)
        return;

    CRectL bounds;
    GetBounds(bounds);
    CPointL anchor(bounds.right, bounds.bottom);
    LocalToGlobal(anchor);
    // The click is copied because its position must be turned into global coordinates, like the
    // anchor at the control's bottom right corner.
    CMouseClick global = click;
    CPointD where = global.Where();
    LocalToGlobal(where);
    global.SetWhere(where);
    // The popup keeps its upper half clear of the top of the work area.
    if (CDesktop* const desktop = CDesktop::Get(true)) {
        desktop->UpdateMonitors();
        CMonitor const* const monitor =
            desktop->GetMaximumIntersectingMonitor(CRectL(anchor.x, anchor.y, LayoutSum(anchor.x, 1), LayoutSum(anchor.y, 1)));
        if (monitor) {
            // With a work area starting at 25 and a popup 100 high, the least anchor is 25 + 22 +
            // 50 = 97: an anchor at 60 moves down to 97, one at 300 stays.
            std::int64_t const least =
                std::int64_t(monitor->GetWorkBounds().top) + kTopRoom + mPopup->PopupSize().y / 2;
            anchor.y = LayoutSum(std::max<std::int64_t>(anchor.y, least), 0);
        }
    }
    mPopup->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
    mPopup->PopupWithClick(global, anchor, 1.0, 0.0, &Unchanged);
}

// Tells a click from a press and hold by the time since the original press. With a double-click
// time of 0.5 seconds, 0.2 seconds leaves the popup open for further clicks, while 0.8 closes it.
void CEditPopupSlider::TrackDispose(CViewTracker* tracker)
{
    if (!tracker)
        return;
    double const held = CSystemTime::Now().Seconds() - tracker->GetOriginalClick().Time().Seconds();
    if (held <= CSystemTime::DoubleClick().Seconds())
        return;
    mOpen = false;
    if (mPopup)
        CPopup::ClosePopupsTo(mPopup.get(), false);
    InvalidateContent(CRegion(GetPopupRect()));
}

bool CEditPopupSlider::HandleKeyboard(CKeyboardMessage const& message)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    // Shift selects the major increment. Arrow events other than key-down go on to the view's
    // handling.
    if (mEdit && message.ID() == kMsg_KeyDown) {
        bool const major = message.Modifiers().IsShift();
        switch (message.Key().KeyCode()) {
        case kDownArrow:
            Decrement(major);
            return true;
        case kUpArrow:
            Increment(major);
            return true;
        default:
            break;
        }
    }
    // The view's handling moves the focus for Tab.
    return CPane::HandleKeyboard(message);
}

bool CEditPopupSlider::HandleHotKey(CKeyboardMessage const& message)
{
    return mEdit ? mEdit->HandleHotKey(message) : CPane::HandleHotKey(message);
}

bool CEditPopupSlider::CanScrub() const { return mEdit && IsVisible() && IsActive() && IsAble(); }

void CEditPopupSlider::Scrub(CMouseState const& state, double delta, int phase)
{
    ScrubField(*this, mEdit, state, delta, phase);
}

CPointL CEditPopupSlider::GetMinSize() const
{
    if (!mEdit)
        return CPointL(0, 0);
    CPointL const field = mEdit->GetMinSize();
    // The inset counts above and below, so a field 18 high gives 22. The button's width depends on
    // this full height, so the height is computed first.
    int const height = LayoutSum(std::int64_t(field.y) + kFieldInset, kFieldInset);
    return CPointL(LayoutSum(std::int64_t(DropDownButtonWidth(height)) + kFieldInset + field.x, kFieldInset), height);
}

CPointL CEditPopupSlider::GetDefaultSize() const
{
    if (!mEdit)
        return CPointL(0, 0);
    CPointL const field = mEdit->GetDefaultSize();
    int const height = LayoutSum(std::int64_t(field.y) + kFieldInset, kFieldInset);
    return CPointL(LayoutSum(std::int64_t(DropDownButtonWidth(height)) + kFieldInset + field.x, kFieldInset), height);
}

void CEditPopupSlider::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    CDrawTools* const tools = CDrawTools::Get(true);
    if (port == nullptr || tools == nullptr)
        return;
    CRectL frame;
    GetBounds(frame);
    port->FillRect(frame, tools->Brush_3DFace());
    CRectL field;
    if (mEdit)
        mEdit->GetBounds(field);
    // Derived from the field's actual width, so the button fills what the field leaves: a frame
    // 120 wide with a field of 95 gives 120 - 95 - 5 = 20.
    int const buttonWidth = LayoutSum(std::int64_t(frame.right) - frame.left - (std::int64_t(field.right) - field.left),
                                      -5);
    CWidgetSkin skin(this, state.GetDrawBounds(), port);
    skin.DrawPopDownWithFrame(frame, buttonWidth, mOpen, IsAble() && IsActive(), false);
}

} // namespace Dravon
