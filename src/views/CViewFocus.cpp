// Keyboard focus and tab navigation: which views are tab stops, the order
// Tab and Shift-Tab visit them in, and the handing on of the focus.
#include <utility>

#include "core/CKeyboardMod.h"
#include "core/CLifeline.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CView.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {

namespace {

constexpr unsigned int kTab = 9;

// The view handing the focus on before it goes out of use; null when none.
CView const* gLeavingUse = nullptr;

// Whether the messenger is the view or a view below it. Only the
// messenger's line of views is read: the view may have gone.
bool Encloses(CView const* view, CMessenger const* messenger)
{
    for (auto const* inner = dynamic_cast<CView const*>(messenger); inner; inner = inner->GetParent())
        if (inner == view)
            return true;
    return false;
}

} // namespace

bool CView::CanTabStop() const { return IsTabStopView() && CanBullseye(); }

CView* CView::FirstTabStop()
{
    if (!CanTarget())
        return nullptr;
    if (CanTabStop())
        return IsVisible() ? this : nullptr;
    for (CPane* const child : mChildren) {
        if (CView* const stop = child->FirstTabStop())
            return stop;
    }
    return nullptr;
}

CView* CView::LastTabStop()
{
    if (!CanTarget())
        return nullptr;
    for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child) {
        if (CView* const stop = (*child)->LastTabStop())
            return stop;
    }
    return CanTabStop() && IsVisible() ? this : nullptr;
}

CView* CView::SearchChildTabStops(CPane* from, bool forward) const
{
    std::size_t const count = mChildren.size();
    std::size_t const index = from ? GetChildIndex(from) : count;
    if (forward) {
        for (std::size_t i = from ? (index < count ? index + 1 : count) : 0; i < count; ++i) {
            if (CView* const stop = mChildren[i]->FirstTabStop())
                return stop;
        }
    } else if (from) {
        for (std::size_t i = index < count ? index : 0; i-- > 0;) {
            if (CView* const stop = mChildren[i]->LastTabStop())
                return stop;
        }
    }
    return nullptr;
}

// The root of a tree wraps around: past its last stop comes its first.
CView* CView::NextTabStop(CPane* from, bool forward)
{
    if (!CanTarget())
        return nullptr;
    if (CView* const stop = SearchChildTabStops(from, forward))
        return stop;
    if (forward)
        return FirstTabStop();
    if (from && CanTabStop())
        return this;
    return LastTabStop();
}

bool CView::IsLeavingUse() const { return gLeavingUse && Encloses(gLeavingUse, this); }

// No key may reach a view the user no longer sees or may not use, so the
// focus leaves it first, while everything still stands as the user saw it:
// to the control that owns the view and takes the focus back from it (a
// sheet from its cell's field), else to the next tab stop after the view as
// Tab would, else to the view's owners (the window). The move is forced: a
// field goes out of use whatever its entry holds, so it gives up the focus
// without asking. A focus elsewhere stays where it is.
bool CView::HandOnFocus(bool (CView::*still)() const)
{
    if (!IsTarget())
        return true;
    CLifeline::CWatch const alive = Watch();
    struct Leaving {
        CView const* before;
        ~Leaving() { gLeavingUse = before; }
    } const leaving {std::exchange(gLeavingUse, this)};
    CMessenger* const owner = GetOwner();
    auto* const heir = dynamic_cast<CView*>(owner ? owner->GetRetireBullseye() : nullptr);
    bool moved = heir && heir != GetContext() && heir->GetContext() == GetContext() && !Encloses(this, heir)
        && heir->BecomeBullseye(true);
    if (!moved && alive.Alive()) {
        auto* const pane = dynamic_cast<CPane*>(this);
        CView* const parent = GetParent();
        CView* const next = pane && parent ? parent->NextTabStop(pane, true) : nullptr;
        if (next && !Encloses(this, next)) {
            next->ScrollToRevealIfNecessary();
            moved = next->BecomeBullseyeWithSelect(true);
        }
    }
    if (!moved && alive.Alive())
        RetireTarget(true);
    return alive.Alive() && (this->*still)();
}

void CView::PassFocusIn(bool) { BecomeBullseyeWithSelect(false); }

bool CView::PassFocusOut(bool forward)
{
    CView* const next = NextTabStop(nullptr, forward);
    return next != nullptr && next->BecomeBullseyeWithSelect(false);
}

bool CView::HandleKeyboard(CKeyboardMessage const& message)
{
    bool const tabs = IsVisible() && IsActive() && IsAble() && message.MatchesChar(kTab)
        && (message.Modifiers().Get() & (CKeyboardMod::kCommand | CKeyboardMod::kOption | CKeyboardMod::kControl)) == 0
        && !NoTabNavigate();
    if (!tabs)
        return CMessenger::HandleKeyboard(message);
    bool const forward = !message.Modifiers().IsShift();
    CView* const next = NextTabStop(nullptr, forward);
    // With nowhere to go, or a focus that will not let go, the key is used
    // up all the same.
    if (next == nullptr || !ConfirmSurrender(false))
        return true;
    next->ScrollToRevealIfNecessary();
    next->PassFocusIn(forward);
    return true;
}

// A pane goes on in its parent where its own children end, so navigation
// climbs to the root, which wraps.
CView* CPane::NextTabStop(CPane* from, bool forward)
{
    if (CView* const stop = SearchChildTabStops(from, forward))
        return stop;
    if (!forward && from && CanTabStop())
        return this;
    return mParent ? mParent->NextTabStop(this, forward) : nullptr;
}

} // namespace Dravon
