#include "windows/CTip.h"

#include <optional>

#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "core/CTimer.h"
#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "plat/text/String.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "views/CView.h"
#include "windows/STRAVELLToolTip.h"

namespace Dravon {

namespace {

// The process's tip state.
CTip* gCurrentTip = nullptr;
CTip* gCurrentHelpText = nullptr;
bool gVisible = false;
bool gPending = false;
bool gRecentlyHidden = false;
CSystemTime gHideTime;
bool gTipsDisabled = false;

// A tip that follows one that showed no longer than this ago shows at once.
constexpr double kQuickShowWindow = 1.0;
constexpr double kDefaultShowDelay = 1.0;
// Hide delays below the least mean the default.
constexpr double kLeastHideDelay = 0.5;
constexpr double kDefaultHideDelay = 5.0;

// The tip timer, made when the program loads. It is never destroyed: a
// timer may still be ticking when the program ends, and the timer lists it
// would leave need not outlive it.
CTimer& gTipTimer = *new CTimer(&CTip::HandleTimer, nullptr, nullptr);

// The tag side of the platform's help system for a placement.
std::int16_t TagSide(ETipPlacement placement)
{
    switch (placement) {
    case kTip_PlaceAbsoluteCenter:
        return 23;
    case kTip_PlaceAbove:
        return 13;
    case kTip_PlaceBelow:
        return 14;
    case kTip_PlaceLeft:
        return 2;
    case kTip_PlaceRight:
        return 4;
    default:
        return 0;
    }
}

// A showing tip that goes away starts the time within which the next one
// shows at once.
void NoteHidden(bool wasVisible)
{
    if (!wasVisible)
        return;
    gHideTime = CSystemTime::Now();
    gRecentlyHidden = true;
}

// The screen a tip shows on: the key window's, or the window's under the
// mouse when the mouse is over one.
std::optional<plat::ui::Screen> TipScreen()
{
    std::optional<plat::ui::Screen> screen;
    if (plat::ui::Window const* const key = plat::ui::Window::keyWindow())
        screen = key->screen();
    if (CView const* const mouseView = CView::GetMouseView()) {
        CContext const* const root = mouseView->GetContext();
        if (plat::ui::Window const* const window = root ? root->GetOSWindow() : nullptr)
            screen = window->screen();
    }
    return screen;
}

// The process's help text; nothing without a process.
void ChangeHelpText(CString const& text, CView* view)
{
    if (CProcess* const process = CProcess::Get())
        process->ChangeHelpText(text, view);
}

} // namespace

CTip::CTip() = default;

CTip::CTip(CView& view, CString const& text, unsigned int options) : mOptions(options), mView(&view), mText(text) {}

CTip::CTip(CView& view, CString const& text, CRectL const& rect, unsigned int options)
    : mOptions(options), mView(&view), mText(text), mRect(rect)
{
}

CTip::CTip(CView& view, CString const& text, CRectL const& rect, ETipPlacement placement, unsigned int options)
    : mOptions(options), mView(&view), mText(text), mRect(rect), mPlacement(placement)
{
}

CTip::~CTip()
{
    if (gCurrentTip == this) {
        bool const wasVisible = gVisible;
        gVisible = gPending = gRecentlyHidden = false;
        gTipTimer.StopTicking();
        InitializeTip();
        STRAVELLToolTip::Release();
        NoteHidden(wasVisible);
        gCurrentTip = nullptr;
    }
    if (gCurrentHelpText == this) {
        ChangeHelpText(CString(), nullptr);
        gCurrentHelpText = nullptr;
    }
    DisposeTip();
}

void CTip::InitializeTip() { mHelp = HelpContent(); }

void CTip::DisposeTip()
{
    STRAVELLToolTip::Release();
    InitializeTip();
}

void CTip::FillHelpContent(CString const& text, CRectL const& global)
{
    mHelp.top = CoordinateCast<std::int16_t>(global.top);
    mHelp.left = CoordinateCast<std::int16_t>(global.left);
    mHelp.bottom = CoordinateCast<std::int16_t>(global.bottom);
    mHelp.right = CoordinateCast<std::int16_t>(global.right);
    mHelp.tagSide = TagSide(mPlacement);
    if (std::unique_ptr<plat::text::String> string = text.CreateCFString()) {
        mHelp.content[0].type = kContentString;
        mHelp.content[0].string = std::move(string);
    }
}

void CTip::Show(bool immediately)
{
    CString text = mText;
    CRectL rect = mRect;
    gPending = gVisible = gRecentlyHidden = false;
    gTipTimer.StopTicking();
    text.ConvertYarlet();
    if (mView) {
        if (rect.IsEmpty())
            mView->CalcTipRect(this, rect);
        mView->LocalToGlobal(rect);
        if (text.IsEmpty())
            mView->CalcTipText(this, text);
    }
    if (rect.IsEmpty() || text.IsEmpty())
        return;
    if (!immediately) {
        gPending = true;
        gTipTimer.SetPeriod(mShowDelay < 0.0 ? kDefaultShowDelay : mShowDelay);
        gTipTimer.StartTicking();
        return;
    }
    InitializeTip();
    FillHelpContent(text, rect);
    std::optional<plat::ui::Screen> const screen = TipScreen();
    plat::ui::Rect const onScreen = TranslateScreenCRecttoCG(rect);
    if (plat::text::String const* const string = mHelp.content[0].string.get())
        STRAVELLToolTip::SetString(*string, onScreen, mPlacement, screen ? &*screen : nullptr);
    gVisible = true;
    gTipTimer.SetPeriod(mHideDelay < kLeastHideDelay ? kDefaultHideDelay : mHideDelay);
    gTipTimer.StartTicking();
}

void CTip::Hide()
{
    gPending = gVisible = gRecentlyHidden = false;
    gTipTimer.StopTicking();
    mHelp.content[0].string.reset();
    STRAVELLToolTip::Release();
    InitializeTip();
}

void CTip::Cancel()
{
    if (gCurrentTip != this)
        return;
    // Only a tip still waiting to show is dropped: one that showed stays
    // current, hidden, so that a second click or key (a double click, a
    // word typed) does not let the pointer's next move bring it back.
    bool const pending = gPending;
    Hide();
    if (pending)
        gCurrentTip = nullptr;
}

bool CTip::IsVisible() const { return gCurrentTip == this && gVisible; }

CTip* CTip::GetCurrentTip() { return gCurrentTip; }

void CTip::SetCurrentTip(CTip* tip)
{
    if (gTipsDisabled)
        tip = nullptr;
    if (tip == gCurrentTip)
        return;
    if (CTip* const old = gCurrentTip) {
        bool const wasVisible = gVisible;
        old->Hide();
        NoteHidden(wasVisible);
    }
    gCurrentTip = tip;
    if (tip == nullptr)
        return;
    double const elapsed = CSystemTime::Now() - gHideTime;
    tip->Show(elapsed <= kQuickShowWindow && gRecentlyHidden && tip->mQuickShow);
}

void CTip::ClearCurrentTip()
{
    CTip* const tip = gCurrentTip;
    if (tip == nullptr)
        return;
    bool const wasVisible = gVisible;
    tip->Hide();
    NoteHidden(wasVisible);
    gCurrentTip = nullptr;
}

void CTip::VoidTip(CTip* tip)
{
    if (tip != nullptr && tip == gCurrentTip)
        ClearCurrentTip();
}

bool CTip::TipsEnabled() { return !gTipsDisabled; }

void CTip::EnableTips() { gTipsDisabled = false; }

void CTip::DisableTips()
{
    if (gTipsDisabled)
        return;
    ClearCurrentTip();
    gTipsDisabled = true;
}

void CTip::SetTipsEnabled(bool enabled)
{
    if (enabled == !gTipsDisabled)
        return;
    if (!enabled)
        ClearCurrentTip();
    gTipsDisabled = !enabled;
}

CTip* CTip::GetCurrentHelpText() { return gCurrentHelpText; }

void CTip::SetCurrentHelpText(CTip* tip)
{
    if (tip == gCurrentHelpText)
        return;
    gCurrentHelpText = tip;
    if (CProcess::Get() == nullptr)
        return;
    CString text;
    CView* view = nullptr;
    if (tip) {
        view = tip->mView;
        text = tip->mText;
        text.ConvertYarlet();
        if (text.IsEmpty() && view)
            view->CalcHelpText(tip, text);
    }
    ChangeHelpText(text, view);
}

void CTip::ClearCurrentHelpText()
{
    if (gCurrentHelpText == nullptr)
        return;
    gCurrentHelpText = nullptr;
    ChangeHelpText(CString(), nullptr);
}

void CTip::VoidHelpText(CTip* tip)
{
    if (tip != nullptr && tip == gCurrentHelpText)
        ClearCurrentHelpText();
}

plat::ui::Rect CTip::GetFrame() { return STRAVELLToolTip::TipFrame(); }

void CTip::HandleTimer(CTimer*, CSystemTime const&, CSystemTime const&, void*)
{
    gTipTimer.StopTicking();
    CTip* const tip = gCurrentTip;
    if (tip == nullptr)
        return;
    if (gPending)
        tip->Show(true);
    else if (gVisible)
        tip->Hide();
}

void CTip::TipEvent(void const*, unsigned int eventClass, unsigned int eventKind)
{
    CTip* const tip = gCurrentTip;
    if (tip == nullptr)
        return;
    bool const cancels = (eventClass == kEventClassKeyboard && eventKind != kEventRawKeyModifiersChanged)
        || eventClass == kEventClassTextInput
        || (eventClass == kEventClassMouse && (eventKind == kEventMouseDown || eventKind == kEventMouseUp));
    if (cancels)
        tip->Cancel();
}

} // namespace Dravon
