// Keyboard focus and tab navigation: which views are tab stops, the order
// Tab and Shift-Tab visit them in, and the handing on of the focus.
#include "core/CKeyboardMod.h"
#include "views/CPane.h"
#include "views/CView.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {

namespace {

constexpr unsigned int kTab = 9;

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
