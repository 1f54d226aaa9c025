// The window's platform events: the dispatcher and the handler family.
#include <cmath>
#include <cstdint>

#include "core/CException.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "core/ReportLadder.h"
#include "graphics/CCursor.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/Cursors.h"
#include "plat/ui/Event.h"
#include "windows/CDesktop.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/TrackerRouting.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

// A platform event comes in through one dispatcher, which offers it first to a running tracker and
// then picks a handler by event type. Presses and releases go to the window's views in local
// coordinates, wheel turns to the view under the pointer, and keys to the current bullseye. The
// handlers for showing, activation, resizing and moving are not reached from the dispatcher's
// switch; they update the window's state and pass the change on as announcements. A status of 0
// means the event was used, kNotHandled that it was not. Code that runs a click or key handler
// holds a lifeline watch, since that handler may destroy the window.
constexpr int kHandled = 0;
constexpr int kNotHandled = CProcess::kEventNotHandled;

} // namespace

// -- The dispatcher

int CWindow::HandleWindowEvent(THandlerInfo& info)
{
    // An exception from the tracker or from a handler ends in the catch below: it is reported, and
    // the event counts as not handled.
    try {
        // The tracker is asked before the switch, so a tracking operation under way can claim an
        // event that would otherwise start a click or reach a view. The null test stands first
        // because TrackerTakesEvent is handed the event itself.
        if (info.event && TrackerHasBegun() && TrackerTakesEvent(info.event))
            return kHandled;
        // Past this point the event is known to exist; the switch and the key case read it without
        // another test.
        if (!info.event)
            return HandleDefaultEvent(info);
        using enum plat::ui::EventType;
        // The three buttons share one case each for press, release and drag; which button it was
        // stays in the event, from which the click message is built.
        switch (info.event->type) {
        case LeftMouseDown:
        case RightMouseDown:
        case OtherMouseDown:
            return HandleWindowHandleContentClick(info);
        case LeftMouseUp:
        case RightMouseUp:
        case OtherMouseUp:
            return HandleMouseUp(info);
        case MouseMoved:
            return HandleMouseMoved(info);
        case LeftMouseDragged:
        case RightMouseDragged:
        case OtherMouseDragged:
            return HandleMouseDragged(info);
        case KeyDown: {
            // The key's handler may close this window, or delete it: the key
            // was used then, and it does not come again as text.
            CLifeline::CWatch const window = WatchStanding();
            int const status = info.event->isARepeat ? HandleRawKeyRepeat(info) : HandleRawKeyDown(info);
            // The text step below is a member call, so it may run only while the window exists.
            if (!window.Alive())
                return kHandled;
            // A key is offered twice at most: first as a raw key, then, if nobody took it, as a
            // character. A bullseye that refuses the raw key still gets a kMsg_KeyChar message;
            // one that accepts it never sees the character.
            return status == kNotHandled ? HandleTextInputUnicodeForKeyEvent(info) : status;
        }
        case KeyUp:
            return HandleRawKeyUp(info);
        case FlagsChanged:
            return HandleRawKeyModifiersChanged(info);
        case ScrollWheel:
            return HandleMouseWheelMoved(info);
        default:
            return HandleDefaultEvent(info);
        }
    } catch (...) {
        ReportCurrentExceptionOrUnknown();
    }
    return kNotHandled;
}

int CWindow::HandleDefaultEvent(THandlerInfo&) { return kNotHandled; }

// -- The window

int CWindow::HandleWindowClose(THandlerInfo&)
{
    // The command may end in the window being closed, so nothing of the window is touched
    // afterwards and the answer is a constant.
    ReceiveCommand(CCommandMessage(this, kID_CloseBox));
    return kHandled;
}

void CWindow::AnnounceWholeResizeAndMove()
{
    // Sends the full run of values without any tracking: 6, 7, 8, 2 for the resize, then the same
    // for the move. Each end also passes through HandleWindowBoundsChanged, so the view is fitted
    // to the port before the 8 goes out. The resizing and moving options are not changed here.
    ResizeBegin();
    ResizeTracking();
    ResizeEnd();
    MoveBegin();
    MoveTracking();
    MoveEnd();
}

int CWindow::HandleWindowCollapsed(THandlerInfo& info)
{
    // The state is set before the announcements, so a listener that asks the window during them
    // already finds it minimized.
    int const status = HandleDefaultEvent(info);
    SetMinimized();
    AnnounceWholeResizeAndMove();
    return status;
}

int CWindow::HandleWindowExpanded(THandlerInfo& info)
{
    // Same order as for collapsing: the new state first, then the announcements.
    int const status = HandleDefaultEvent(info);
    SetNormalized();
    AnnounceWholeResizeAndMove();
    return status;
}

int CWindow::HandleWindowPaint(THandlerInfo& info) { return HandleDefaultEvent(info); }

int CWindow::HandleWindowShown(THandlerInfo& info)
{
    int const status = HandleDefaultEvent(info);
    Show();
    return status;
}

int CWindow::HandleWindowHidden(THandlerInfo& info)
{
    Hide();
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowActivated(THandlerInfo& info)
{
    SetDefaults();
    // Asked with false, the desktop may be absent; the window then activates as usual.
    CDesktop const* const desktop = CDesktop::Get(false);
    // While the desktop is dormant, an activation is turned back into a deactivation and reported
    // as handled, so the default step is left out.
    if (desktop && desktop->InDormantState()) {
        Deactivate();
        return kHandled;
    }
    Activate();
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowDeactivated(THandlerInfo& info)
{
    SetDefaults();
    Deactivate();
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowGetClickActivation(THandlerInfo&) { return kNotHandled; }

int CWindow::HandleWindowFocusAcquired(THandlerInfo&)
{
    // The event counts as handled even when the window does not become the target.
    if (TargetOnActivate() && IsAble())
        BecomeTarget(true);
    return kHandled;
}

int CWindow::HandleWindowFocusRelinquish(THandlerInfo& info)
{
    // Only utility windows give up the target when focus leaves, and not while a popup is open;
    // otherwise opening a popup could cost the window its target.
    if (HasOption(kOptUtility) && !CPopup::PopupsAreOpen())
        RetireTarget(false);
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowCollapse(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowCollapseAll(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowExpand(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowExpandAll(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClosed(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowCloseAll(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowZoom(THandlerInfo&) { return kNotHandled; }

int CWindow::HandleWindowZoomed(THandlerInfo& info)
{
    SetNormalized();
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowZoomAll(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowGetIdealSize(THandlerInfo&) { return kNotHandled; }
int CWindow::HandleWindowGetMinimumSize(THandlerInfo&) { return kNotHandled; }
int CWindow::HandleWindowGetMaximumSize(THandlerInfo&) { return kNotHandled; }
int CWindow::HandleWindowConstrain(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowBoundsChanging(THandlerInfo& info) { return HandleDefaultEvent(info); }

int CWindow::HandleWindowBoundsChanged(THandlerInfo& info)
{
    // The view is fitted to the port first, even for a hidden window, so that a listener of the
    // tracking value finds the new size. If both options are on, resizing wins and no move value
    // is sent.
    FollowPortSize();
    if (IsVisible()) {
        if (IsResizing())
            ResizeTracking();
        else if (IsMoving())
            MoveTracking();
    }
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowClickDragRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClickResizeRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClickCollapseRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClickCloseRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClickZoomRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClickContentRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowClickProxyIconRgn(THandlerInfo& info) { return HandleDefaultEvent(info); }

int CWindow::HandleWindowResizeStarted(THandlerInfo& info)
{
    // A hidden window starts no resize and so announces none. The completed handler needs no such
    // test: SetResizing ignores a value that is already set, so a skipped start gives no stray
    // end, while a window hidden midway still gets its end.
    if (IsVisible())
        SetResizing(true);
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowResizeCompleted(THandlerInfo& info)
{
    SetResizing(false);
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowDragStarted(THandlerInfo& info)
{
    // Works like the resize pair: the start depends on visibility, the end does not.
    if (IsVisible())
        SetMoving(true);
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowDragCompleted(THandlerInfo& info)
{
    SetMoving(false);
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowProxyBeginDrag(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowProxyEndDrag(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowContextualMenuSelect(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleWindowPathSelect(THandlerInfo& info) { return HandleDefaultEvent(info); }

// -- The mouse

int CWindow::HandleWindowCursorChange(THandlerInfo& info)
{
    // The pointer is followed only in an active window that takes mouse events. In every other
    // case the arrow is set and the mouse view cleared, so no view keeps its cursor or hover
    // state.
    if (IsActive() && SupportsMouseEvents() && info.event) {
        CMouseState state(*info.event);
        CPointD where = state.Where();
        GlobalToLocal(where);
        state.SetWhere(where);
        MouseInView(state);
    } else {
        ArrowCursor()->Set();
        ClearMouseView();
    }
    return kHandled;
}

void CWindow::ClickInVisibleRegion(THandlerInfo const& info, bool press)
{
    if (!info.event || !IsVisible() || !SupportsMouseEvents())
        return;
    CMouseClick click(*info.event, press ? kMsg_MouseDown : kMsg_MouseUp);
    CRegion visible;
    // The region is compared with the point after its conversion to local coordinates; a click
    // outside it is dropped without a message.
    GetVisibleView(visible);
    CPointD where = click.Where();
    GlobalToLocal(where);
    click.SetWhere(where);
    if (!visible.Contains(where.ToLPointForRectContainment()))
        return;
    // The click's handler may close this window: it is touched again only
    // when it still exists.
    CLifeline::CWatch const window = Watch();
    // OrientAndClipAll changes the drawing state, so the port is saved before it; the saver's
    // destructor runs when the method returns.
    CSaveGraphicsPort const save(this);
    OrientAndClipAll();
    if (press)
        ClickView(click);
    else
        MouseUpView(click);
    if (window.Alive())
        SetDefaults();
}

int CWindow::HandleWindowHandleContentClick(THandlerInfo& info)
{
    // A press is reported as handled even when it missed the visible region or the window takes no
    // mouse events.
    ClickInVisibleRegion(info, true);
    return kHandled;
}

int CWindow::HandleMouseDown(THandlerInfo& info) { return HandleDefaultEvent(info); }

int CWindow::HandleMouseUp(THandlerInfo& info)
{
    // The watch inside ClickInVisibleRegion ends with that call, so this method needs its own to
    // know whether the window is still there.
    CLifeline::CWatch const window = Watch();
    ClickInVisibleRegion(info, false);
    // A window closed by the release took it: nothing more of it is asked.
    return window.Alive() ? HandleDefaultEvent(info) : kHandled;
}

int CWindow::HandleMouseMoved(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleMouseDragged(THandlerInfo& info) { return HandleDefaultEvent(info); }

int CWindow::HandleMouseTurn(THandlerInfo& info, bool scroll)
{
    if (!info.event)
        return scroll ? HandleDefaultEvent(info) : kNotHandled;
    CMouseState state(*info.event);
    CPointD local = state.Where();
    GlobalToLocal(local);
    // The view is looked up with a point local to the window, but the message must carry one local
    // to the view. That is why the global point is read again below and converted by the target.
    CView* target = FindViewByLocation(local);
    if (!target)
        target = this;
    CPointD where = state.Where();
    target->GlobalToLocal(where);
    state.SetWhere(where);
    CKeyboardMod mods = state.Mods();
    // The lowest modifier bit is passed on as the page-scroll flag.
    mods.SetPageScroll((mods.Get() & 0x1) != 0);
    state.SetModifiers(mods);
    // Ten times the deltas, saturating, NaN giving 0.
    int const dx = TruncToInt32(info.event->deltaX * 10.0);
    int const dy = TruncToInt32(info.event->deltaY * 10.0);
    // A scroll hands over both axes at once with their signs kept; a wheel turn hands over one
    // axis with its sign reversed. A deltaY of 3 gives 30 as a scroll and -30 as a wheel turn.
    if (scroll) {
        if (target->ReceiveMouseScroll(state, CPointL(dx, dy)))
            return kHandled;
        return HandleDefaultEvent(info);
    }
    // Negated in 64 bits: the most negative delta saturates instead of
    // overflowing.
    auto const negated = [](int delta) { return SaturateToInt32(-static_cast<std::int64_t>(delta)); };
    // The axis is chosen from the untruncated values, and a tie goes to vertical. With deltaX 0.04
    // and deltaY 0.02 both integers are 0, yet the turn still counts as horizontal.
    bool const vertical = std::fabs(info.event->deltaY * 10.0) >= std::fabs(info.event->deltaX * 10.0);
    bool const taken = vertical ? target->ReceiveMouseWheel(state, kWheelAxis_Vertical, negated(dy))
                                : target->ReceiveMouseWheel(state, kWheelAxis_Horizontal, negated(dx));
    return taken ? kHandled : kNotHandled;
}

int CWindow::HandleMouseWheelMoved(THandlerInfo& info) { return HandleMouseTurn(info, false); }

int CWindow::HandleMouseScrollEvent(THandlerInfo& info) { return HandleMouseTurn(info, true); }

// -- Keys

int CWindow::SendKeyToBullseye(THandlerInfo const& info, bool asCharacter)
{
    if (!info.event)
        return kNotHandled;
    CKeyboardMessage message(*info.event);
    if (asCharacter)
        message.SetID(kMsg_KeyChar);
    // The bullseye is asked of CMessenger and not of this window, so the receiver is not looked up
    // among this window's views. Without a bullseye the key is not handled.
    CMessenger* const bullseye = CMessenger::Bullseye();
    return bullseye && bullseye->ReceiveKeyboard(message) ? kHandled : kNotHandled;
}

int CWindow::HandleRawKeyDown(THandlerInfo& info) { return SendKeyToBullseye(info, false); }
int CWindow::HandleRawKeyRepeat(THandlerInfo& info) { return SendKeyToBullseye(info, false); }
int CWindow::HandleRawKeyUp(THandlerInfo& info) { return SendKeyToBullseye(info, false); }
int CWindow::HandleRawKeyModifiersChanged(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleHotKeyPressed(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleHotKeyReleased(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleTextInputUpdateActiveInputArea(THandlerInfo& info) { return HandleDefaultEvent(info); }

int CWindow::HandleTextInputUnicodeForKeyEvent(THandlerInfo& info)
{
    int const status = SendKeyToBullseye(info, true);
    return status == kHandled ? kHandled : HandleDefaultEvent(info);
}

int CWindow::HandleTextInputOffsetToPos(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleTextInputPosToOffset(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleTextInputShowHideBottomWindow(THandlerInfo& info) { return HandleDefaultEvent(info); }
int CWindow::HandleTextInputGetSelectedText(THandlerInfo& info) { return HandleDefaultEvent(info); }

} // namespace Dravon
