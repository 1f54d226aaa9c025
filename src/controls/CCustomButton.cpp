/*
 * Implements a push, radio or check button as a pane, from its measured size to the message it
 * sends. The builder measures the localised label and then creates the pane, which keeps its own
 * copy of that label. Mouse and focus handlers record rollover, press and focus and ask for a
 * redraw, and drawing reads that state back. A mouse click is handed to a tracker, while a
 * simulated press shows the pressed look itself and then calls ButtonClicked. There the kind
 * decides between a command and a changed value.
 */
#include "controls/CCustomButton.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "controls/CButtonTracker.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CPointD.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "views/CContext.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

CPaneBuilder<CCustomButton> gBuilder("CCustomButton");

// These are the bits SetState may change; it leaves the other bits of mFlags alone.
constexpr unsigned int kInteraction = CCustomButton::kTracking | CCustomButton::kPressed | CCustomButton::kRollover;
// The value message of a check button's click.
constexpr int kValueToggled = 2;
constexpr double kPressSeconds = 0.2;
constexpr int kDefaultSide = 18;
constexpr int kInteriorInset = 2;
// The label's text flags: grey, or in the pen's colour when enabled.
constexpr unsigned int kLabelDisabled = 0x43;
constexpr unsigned int kLabelEnabled = 0x51;
constexpr unsigned int kLabelForeground = 0x10;

CString LocalisedLabel(CExpressView& view)
{
    // Measuring and construction both take the label from here, so the width is worked out from
    // the same localised text that is drawn.
    CString label = LyxaButtonLabel(view, CString());
    label.ConvertYarlet();
    return label;
}

} // namespace

CPaneBuilder<CCustomButton>* CCustomButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CCustomButton>::Build(CView& parent, CExpressView& view) { return new CCustomButton(parent, view); }

void CPaneBuilder<CCustomButton>::Measure(CContext& context, CExpressView& view)
{
    bool const widthSet = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const heightSet = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    // The label, centred in the interior, shows whole: as tall as its line
    // and as wide as its text with room for the rounded ends.
    int labelWidth = 0, labelHeight = 0;
    // The font is measured only when at least one side is open; a layout that gives both sizes is
    // taken as it is.
    if (!widthSet || !heightSet) {
        CString const label = LocalisedLabel(view);
        if (!label.IsEmpty()) {
            CFont const font = LyxaControlFont(view);
            CFontMetrics metrics;
            context.FontMetrics(font, metrics);
            // With ascent 11, descent 3 and leading 1 the height is 15 + 6 = 21. A text 40 wide
            // then needs 40 + 21 = 61, because the extra width is the larger of 18 and the height.
            labelHeight = LayoutSum(std::int64_t(metrics.ascent) + metrics.descent + metrics.leading,
                                    2 * kInteriorInset + 2);
            labelWidth = LayoutSum(context.StringWidth(label, font, 0), std::max(kDefaultSide, labelHeight));
        }
    }
    // An empty label leaves both label sizes at 0, so the button falls back to 18 on each open
    // side.
    if (!widthSet)
        view.SetMetric(CExpressView::kWidth, std::max(kDefaultSide, labelWidth));
    if (!heightSet)
        view.SetMetric(CExpressView::kHeight, std::max(kDefaultSide, labelHeight));
    // Runs last so that the base class measures with the sizes just filled in.
    CPaneBuilder<CPane>::Measure(context, view);
}

CCustomButton::CCustomButton(CView& parent, CExpressView& view)
    : CPane(parent, view)
    , CButtonControl(LyxaButtonKind(view, kPushButton))
    , mValue(LyxaButtonValue(view, kButtonOff))
    , mLabel(LocalisedLabel(view))
{
}

CCustomButton::CCustomButton(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value)
    : CPane(parent, view, frame, options, binding, id)
    , CButtonControl(kind)
    , mValue(value)
    , mLabel(LocalisedLabel(view))
{
}

// There is no layout view to read a label from, so mLabel stays empty and DrawInterior draws
// nothing.
CCustomButton::CCustomButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value)
    : CPane(parent, frame, options, binding, id)
    , CButtonControl(kind)
    , mValue(value)
{
}

bool CCustomButton::IsPressLocation(CPointD const& point) const
{
    // Tests the view's region and not just a bounding rectangle, so a press counts only inside
    // that region.
    CRegion region;
    GetViewRegion(region);
    return region.Contains(point.ToLPointForRectContainment());
}

void CCustomButton::ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time)
{
    switch (Kind()) {
    case kPushButton:
    case kRadioButton:
        InvalidateContent();
        SendCommand(CCommandMessage(this, modifiers, time, ID()));
        break;
    case kCheckButton: {
        // Read before Toggle, since the message carries both the new and the previous value. Push
        // and radio buttons send a command instead, and their value is not changed here.
        EButtonValue const old = GetValue();
        Toggle();
        InvalidateContent();
        EButtonValue const now = GetValue();
        SendValue(CValMsg<EButtonValue>(this, modifiers, time, ID(), kValueToggled, now, old, old));
        break;
    }
    default:
        break;
    }
}

bool CCustomButton::SimulatePress()
{
    // A hidden, inactive or disabled button refuses the press, and false tells the caller that no
    // message was sent.
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    EButtonValue value;
    CFlags<unsigned int> flags;
    GetState(value, flags);
    // The pressed bit is added to the saved flags, so a rollover already showing survives the
    // press.
    SetState(value, flags.Get() | kPressed, true);
    Wait(CSystemTime(kPressSeconds));
    // The saved state is put back before ButtonClicked, so the message goes out with the button
    // released and a check button toggles from its original value.
    SetState(value, flags, true);
    CProcess* const process = CProcess::Get();
    // No real click exists here, so modifiers and time come from the last system event, or are
    // default values when there is no process object.
    ButtonClicked(process ? process->LastOSEventMods() : CKeyboardMod(),
                  process ? process->LastOSEventTime() : CSystemTime());
    return true;
}

int CCustomButton::ButtonState() const
{
    // The order of the tests sets the priority. Disabled comes first, giving 4 in an active window
    // and 5 in an inactive one, then inactive with 3. A button both pressed and under the mouse
    // gives 1, not 2.
    if (!IsAble())
        return IsActive() ? 4 : 5;
    if (!IsActive())
        return 3;
    if ((mFlags.Get() & kPressed) != 0)
        return 1;
    return (mFlags.Get() & kRollover) != 0 ? 2 : 0;
}

void CCustomButton::GetState(EButtonValue& value, CFlags<unsigned int>& flags) const
{
    value = mValue;
    flags = mFlags;
}

void CCustomButton::SetState(EButtonValue value, CFlags<unsigned int> flags, bool)
{
    // The exclusive or leaves the bits that differ, and the mask keeps only the interaction ones.
    // A call that differs only in other bits therefore returns without a redraw.
    if (value == mValue && ((mFlags.Get() ^ flags.Get()) & kInteraction) == 0)
        return;
    mValue = value;
    // Keeps the pane's other flags and takes just the interaction bits from the argument, so
    // callers can pass a whole flag set.
    mFlags.Set((mFlags.Get() & ~kInteraction) | (flags.Get() & kInteraction));
    // A hidden button still stores the new state; only the redraw request is left out.
    if (IsVisible()) {
        CRegion region;
        GetButtonRegion(region);
        InvalidateContent(region);
    }
}

void CCustomButton::SetValue(EButtonValue value)
{
    // Sets the value without sending a message; the value message comes from ButtonClicked.
    if (value == mValue)
        return;
    mValue = value;
    if (IsVisible()) {
        CRegion region;
        GetButtonRegion(region);
        InvalidateContent(region);
    }
}

void CCustomButton::GetButtonRegion(CRegion& region) const
{
    CRectL bounds;
    GetBounds(bounds);
    region = CRegion(bounds);
}

void CCustomButton::Bullseye_Activate()
{
    CPane::Bullseye_Activate();
    // Draw passes mFocused to the skin, so it has to be set before the redraw is asked for.
    mFocused = true;
    InvalidatePane();
}

void CCustomButton::Bullseye_Deactivate()
{
    CPane::Bullseye_Deactivate();
    mFocused = false;
    InvalidatePane();
}

void CCustomButton::MouseEnter(CMouseState const&)
{
    SetState(mValue, mFlags.Get() | kRollover, true);
    InvalidatePane();
}

// Repeated moves are cheap: once the rollover bit is set, SetState finds no difference and returns
// early.
void CCustomButton::MouseMove(CMouseState const&) { SetState(mValue, mFlags.Get() | kRollover, true); }

void CCustomButton::MouseMoveContextual(CMouseState const&) { SetState(mValue, mFlags.Get() | kRollover, true); }

void CCustomButton::MouseLeave()
{
    // Clears only the rollover bit, so a press in progress keeps its pressed look when the mouse
    // leaves.
    SetState(mValue, mFlags.Get() & ~unsigned(kRollover), true);
    InvalidatePane();
}

void CCustomButton::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble())
        return;
    // The click is captured by reference, so the tracker has to be made before this call returns.
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CButtonTracker>(*this);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

void CCustomButton::Draw(CViewState const& state)
{
    // A rounded button does not cover its corners, so the background has to be painted before it.
    PaintBehind(state);
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CRegion const update(state.GetDrawArea());
    CRectL const bounds = state.GetDrawBounds();
    CRectL const interior(bounds.left + kInteriorInset, bounds.top + kInteriorInset, bounds.right - kInteriorInset,
                          bounds.bottom - kInteriorInset);
    {
        // The block ends the skin's life before the label is drawn over the button.
        CWidgetSkin skin(this, update.GetBounds(), port);
        skin.DrawRoundedRectButton(bounds, false, (mFlags.Get() & kPressed) != 0, IsEnabled() && IsActive(),
                                   mFocused, (mFlags.Get() & kRollover) != 0);
    }
    DrawInterior(update, interior);
}

void CCustomButton::DrawInterior(CRegion const&, CRectL const& interior)
{
    // The context is used only when drawing is not buffered and a context exists; otherwise the
    // pane's own port is used.
    CSystemPort* const port = BufferedDrawing() || GetContext() == nullptr ? GetPort() : GetContext();
    if (port == nullptr || mLabel.IsEmpty())
        return;
    // Spans the pen changes below, so they do not carry over into later drawing on the same port.
    CSaveGraphicsPort const save(port);
    unsigned int flags = kLabelDisabled;
    if (IsEnabled() && IsActive()) {
        if (CDrawTools* const tools = CDrawTools::Get(true))
            port->SetPen(tools->Pen_3DTextNormal(), false, 1.0f);
        flags = kLabelEnabled;
        // Comes after the standard pen so that a foreground colour set for the button replaces it.
        // A disabled or inactive button skips both pens and keeps the grey flags.
        if (IsForegroundColorSet(true)) {
            port->SetPen(GetPen(), false, 1.0f);
            flags |= kLabelForeground;
        }
    }
    CView const* const parent = GetParent();
    // The label follows the parent's control font; the button's own is used only when it has no
    // parent.
    port->DrawString(mLabel, interior, parent ? parent->ControlFont() : ControlFont(), kAlign_Center, kAlign_Center,
                     flags);
}

} // namespace Dravon
