#include <cstdint>

#include "controls/CPushButton.h"
#include "core/CoordinateCast.h"
#include "views/CPane.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

template <class T>
bool IsUsable(T const& view)
{
    return view.IsVisible() && view.IsAble() && view.IsActive();
}

// The view's own frame in its parent. A native control's host answers
// its enclosure less the room the platform control draws outside it;
// the frame is what the pane itself takes.
CRectL OwnFrame(CView const& view)
{
    CRectL frame;
    view.CView::GetEnclosureView(frame);
    return frame;
}

// Moves the view from its own frame `from` to `to`.
void MoveOwnFrame(CView& view, CRectL const& from, CRectL const& to)
{
    auto const difference = [](int a, int b) { return SaturateToInt32(std::int64_t(a) - b); };
    view.ChangeEnclosureView(CRectL(difference(to.left, from.left), difference(to.top, from.top),
                                    difference(to.right, from.right), difference(to.bottom, from.bottom)));
}

// The first usable button of the list in the role.
CPushButton* FirstUsable(CList<CPushButton> const& buttons, bool (CPushButton::*role)() const)
{
    for (unsigned long i = 0; i < buttons.Count(); ++i)
        if (CPushButton* const button = buttons[i]; button && IsUsable(*button) && (button->*role)())
            return button;
    return nullptr;
}

} // namespace

// -- Push buttons

void CWindow::AddPushButton(CPushButton* button)
{
    if (!button)
        return;
    mPushButtons.Append(button);
    if (IsVisible())
        UpdateDefaultButton();
}

void CWindow::RemovePushButton(CPushButton* button)
{
    if (!button)
        return;
    mPushButtons.Remove(button);
    if (IsVisible())
        UpdateDefaultButton();
}

CButtonControl* CWindow::GetOKButton() const { return FirstUsable(mPushButtons, &CPushButton::IsOKButton); }

CButtonControl* CWindow::GetCancelButton() const
{
    return FirstUsable(mPushButtons, &CPushButton::IsCancelButton);
}

CButtonControl* CWindow::GetDefaultButton() const { return FindDefaultButton(true); }

void CWindow::SetDefaultOKButton(CPushButton const* chosen)
{
    for (unsigned long i = 0; i < mPushButtons.Count(); ++i)
        if (CPushButton* const button = mPushButtons[i])
            button->SetOKButton(button == chosen);
    UpdateDefaultButton();
}

void CWindow::SetDefaultCancelButton(CPushButton const* chosen)
{
    for (unsigned long i = 0; i < mPushButtons.Count(); ++i)
        if (CPushButton* const button = mPushButtons[i])
            button->SetCancelButton(button == chosen);
}

CPushButton* CWindow::FindDefaultButton(bool usableOnly) const
{
    auto* candidate = dynamic_cast<CPushButton*>(GetOKButton());
    if (mPushButtons.IsEmpty())
        return candidate;
    // The focused button is the default while it has the focus, unless it
    // is the cancel button: Return must never cancel.
    for (unsigned long i = 0; i < mPushButtons.Count(); ++i) {
        CPushButton* const button = mPushButtons[i];
        if (!button || (usableOnly && !IsUsable(*button)))
            continue;
        if (button->IsBullseye() && !button->IsCancelButton())
            return button;
        if (!candidate && button->IsOKButton())
            candidate = button;
    }
    return candidate;
}

void CWindow::HighlightDefaultButton(CPushButton const* button)
{
    CPushButton const* const chosen = button ? button : FindDefaultButton(false);
    for (unsigned long i = 0; i < mPushButtons.Count(); ++i)
        if (CPushButton* const other = mPushButtons[i])
            other->SetDefaultState(other == chosen);
}

void CWindow::UpdateDefaultButton() { HighlightDefaultButton(nullptr); }

void CWindow::SwapOKCancelButtons()
{
    CPushButton* ok = nullptr;
    CPushButton* cancel = nullptr;
    for (unsigned long i = 0; i < mPushButtons.Count() && !(ok && cancel); ++i) {
        CPushButton* const button = mPushButtons[i];
        if (!button)
            continue;
        if (!ok && button->IsOKButton())
            ok = button;
        if (!cancel && button->IsCancelButton())
            cancel = button;
    }
    if (!ok || !cancel || ok == cancel)
        return;
    // The panes' own frames: a native host answers its enclosure shrunk
    // by its outset, and handing that back as a frame would shrink both
    // buttons on every swap.
    CRectL const okFrame = OwnFrame(*ok);
    CRectL const cancelFrame = OwnFrame(*cancel);
    MoveOwnFrame(*ok, okFrame, cancelFrame);
    MoveOwnFrame(*cancel, cancelFrame, okFrame);
}

void CWindow::SwapOKCancelOnMacOS() { SwapOKCancelButtons(); }

// -- Hot keys

void CWindow::AddHotKey(CPane* pane)
{
    if (pane)
        mHotKeys.Append(pane);
}

void CWindow::RemoveHotKey(CPane* pane)
{
    if (pane)
        mHotKeys.Remove(pane);
}

bool CWindow::HandleHotKeys(CKeyboardMessage const& message)
{
    if (!AreHotKeysShown())
        return false;
    for (unsigned long i = 0; i < mHotKeys.Count(); ++i) {
        CPane* const pane = mHotKeys[i];
        if (pane && IsUsable(*pane) && pane->GetHotKey() != 0 && message.MatchesHotKey(pane->GetHotKey())
            && pane->HandleHotKey(message))
            return true;
    }
    return false;
}

// -- Keys

bool CWindow::HandleKeyboard(CKeyboardMessage const& message)
{
    if (IsUsable(*this)) {
        CButtonControl* button = nullptr;
        if (message.IsOK())
            button = GetDefaultButton();
        else if (message.IsCancel())
            button = GetCancelButton();
        else if (!HasOption(kOptFloating) && HandleHotKeys(message))
            return true;
        // The focus the button takes may leave a field whose entry's handler
        // closes the window: the key was used then.
        CLifeline::CWatch const window = WatchStanding();
        if (button && (button->SimulatePress() || !window.Alive()))
            return true;
    }
    return CContext::HandleKeyboard(message);
}

// -- Refreshing the default button

void CWindow::DoShow()
{
    CContext::DoShow();
    UpdateDefaultButton();
}

void CWindow::Target_Deactivate()
{
    CContext::Target_Deactivate();
    UpdateDefaultButton();
}

void CWindow::Bullseye_Changed()
{
    CContext::Bullseye_Changed();
    UpdateDefaultButton();
}

} // namespace Dravon
