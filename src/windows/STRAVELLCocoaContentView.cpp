/*
 * Turns the platform view's callbacks into calls on the attached window and hands back to the base
 * view much of what the window leaves unhandled. Presses, releases, wheel turns and keys are
 * wrapped in a THandlerInfo and pass through Forward, while hover, gesture and drag callbacks call
 * the window or the desktop directly. The shared state is mWindow, which is null before init and
 * after detaching, so handlers must cope with null. A key handler may destroy the view, so the key
 * methods touch members after the call only when ForwardKey returned a value.
 */
#include "windows/STRAVELLCocoaContentView.h"

#include <cmath>

#include "core/CApplication.h"
#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "graphics/CRegion.h"
#include "graphics/Cursors.h"
#include "graphics/PlatformColors.h"
#include "graphics/CCursor.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/Application.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/InputState.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/Window.h"
#include "windows/CDesktop.h"
#include "windows/CDrag.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CGesture.h"
#include "windows/CKeyboardKey.h"
#include "windows/CMouse.h"
#include "windows/CMouseState.h"
#include "windows/CPopup.h"
#include "windows/CTip.h"
#include "windows/CWindow.h"
#include "windows/TrackerRouting.h"
#include "windows/STRAVELLCocoaFieldEditor.h"

namespace Dravon {

namespace {

// The key code of the space bar.
constexpr unsigned short kSpaceBarKeyCode = 49;

// Whether this process is in front; without a process object, whether the
// application is active.
bool ProcessIsFront()
{
    if (CProcess const* const process = CProcess::Get())
        return process->IsFrontProcess();
    return plat::ui::Application::shared().isActive();
}

// The window's local coordinates of a mouse state of the event.
template <class State>
State InWindow(CWindow const& window, State state)
{
    // The state came in by value, so only the returned copy holds window coordinates; the caller's
    // own stays global.
    CPointD where = state.Where();
    window.GlobalToLocal(where);
    state.SetWhere(where);
    return state;
}

// Typing puts the tip away.
void CancelTipForKey(plat::ui::Event const& event)
{
    CTip::TipEvent(&event, CTip::kEventClassKeyboard,
                   event.isARepeat ? CTip::kEventRawKeyRepeat : CTip::kEventRawKeyDown);
}

} // namespace

void STRAVELLCocoaContentView::init(CWindow* window)
{
    // Stored before the null test, so init(nullptr) detaches the view. The tracking area and drag
    // types of an earlier call stay registered, which is why later callbacks can still arrive and
    // find no window.
    mWindow = window;
    if (!window)
        return;
    MakeTrackingArea();
    registerForDraggedTypes(
        {plat::ui::kFilenamesPboardType, plat::ui::kURLPboardType, plat::ui::kFilesPromisePboardType});
}

void STRAVELLCocoaContentView::MakeTrackingArea()
{
    // Runs on each geometry change, so the previous area has to go first or areas would pile up on
    // the view.
    if (mTrackingArea)
        removeTrackingArea(mTrackingArea);
    // The empty rectangle is enough because kTrackingOptions asks for tracking in the visible
    // rectangle.
    mTrackingArea = plat::ui::TrackingArea::create(plat::ui::Rect(), kTrackingOptions, this);
    addTrackingArea(mTrackingArea);
}

void STRAVELLCocoaContentView::geometryChanged()
{
    MakeTrackingArea();
    if (mWindow)
        mWindow->UpdateSize();
    // Comes after UpdateSize, so the window has followed the new size by the time the redraw is
    // requested.
    setNeedsDisplay(true);
}

void STRAVELLCocoaContentView::frameDidChange() { geometryChanged(); }

void STRAVELLCocoaContentView::viewDidChangeBackingProperties()
{
    if (mWindow)
        mWindow->BackingScaleFactorChanged();
}

bool STRAVELLCocoaContentView::isOpaque() const
{
    // A view that sits in no platform window counts as not opaque.
    plat::ui::Window const* const native = window();
    return native && native->isOpaque();
}

bool STRAVELLCocoaContentView::acceptsFirstResponder() const
{
    if (!mWindow)
        return true;
    plat::ui::Window const* const native = window();
    if (!native || !native->isVisible())
        return false;
    // The pointer's present position decides, not an event: the view under it is asked, and where
    // there is none the window's CanTarget answers. A focus change that no click caused is
    // therefore judged by the pointer as well.
    CPointD where = CMouse::Location();
    mWindow->GlobalToLocal(where);
    // A view the focus may not come to (its pane may not be a target)
    // leaves the keyboard where it is.
    if (CView const* const view = mWindow->FindViewByLocation(where))
        return view->MayBecomeBullseye();
    return mWindow->CanTarget();
}

bool STRAVELLCocoaContentView::becomeFirstResponder()
{
    if (!mWindow)
        return false;
    // Where the focus lies now picks one of three ways: in this platform window, the window
    // becomes the target; in a popup that cannot become key, nothing moves; anywhere else, or
    // nowhere, the window takes the bullseye.
    CMessenger const* const bullseye = CMessenger::Bullseye();
    plat::ui::Window const* const focus = bullseye ? bullseye->OSWindowTarget() : nullptr;
    if (focus && focus == window())
        return mWindow->BecomeTarget(true);
    // The focus lies in a window that never becomes key (a popup open over
    // this key window): this view takes the keys for it, and the focus
    // stays where it is.
    if (focus && window() && window()->isKeyWindow() && !focus->isKeyWindow() && !focus->canBecomeKeyWindow())
        return true;
    return mWindow->BecomeBullseye(true);
}

bool STRAVELLCocoaContentView::ignoreEvent(plat::ui::Event const&) const
{
    if (mWindow && mWindow->WorksWhenModal())
        return false;
    plat::ui::Window const* const modal = plat::ui::Application::shared().modalWindow();
    plat::ui::Window const* const native = window();
    if (!modal || modal == native)
        return false;
    // Climbs from this window towards its ancestors. If A is modal, B is A's child and C is B's
    // child, an event for C first meets B, then A, and is let through. Without a platform window
    // the loop does not run.
    for (plat::ui::Window const* parent = native ? native->parentWindow() : nullptr; parent;
         parent = parent->parentWindow())
        if (parent == modal)
            return false;
    // While popups are open the popup stack decides.
    return !CPopup::PopupsAreOpen();
}

bool STRAVELLCocoaContentView::Forward(plat::ui::Event const& event)
{
    if (!mWindow)
        return false;
    THandlerInfo info;
    info.event = plat::ui::makeEvent(event);
    // Any result other than kEventNotHandled counts as handled. No member is read after this call,
    // because the handler may have destroyed the view.
    return mWindow->HandleWindowEvent(info) != CProcess::kEventNotHandled;
}

// -- Presses and releases

void STRAVELLCocoaContentView::mouseDown(plat::ui::Event const& event)
{
    // The gate comes before the tip, so a press that a modal session blocks leaves the tip
    // showing.
    if (ignoreEvent(event))
        return;
    // A press puts the tip away; it does not come back until the pointer
    // has left its view.
    CTip::TipEvent(&event, CTip::kEventClassMouse, CTip::kEventMouseDown);
    if (CPopup::PopupsAreOpen()) {
        // The popup stack gets whole global coordinates, cut towards zero before and after the
        // translation: 10.7 becomes 10 and -3.4 becomes -3. When PassWindowClick returns false the
        // press ends here, and neither the window nor the base view sees it.
        plat::ui::Point const screen = plat::ui::InputState::mouseLocation();
        CPointD const global = TranslateScreenCGToCPointD({std::trunc(screen.x), std::trunc(screen.y)});
        CPointL const at(CoordinateCast<int>(std::trunc(global.x)), CoordinateCast<int>(std::trunc(global.y)));
        if (!CPopup::PassWindowClick(mWindow, at))
            return;
    }
    if (mWindow && !Forward(event))
        View::mouseDown(event);
}

void STRAVELLCocoaContentView::rightMouseDown(plat::ui::Event const& event)
{
    // With an application object, a right press first asks for activation and for this window to
    // become key, then takes the same path as a left press. This stands before the gate in
    // mouseDown, so it happens for a gated press too.
    if (CApplication::Get()) {
        plat::ui::Application& application = plat::ui::Application::shared();
        if (!application.isActive())
            application.activate();
        if (plat::ui::Window* const native = window(); native && !native->isKeyWindow())
            native->makeKeyAndOrderFront();
    }
    mouseDown(event);
}

void STRAVELLCocoaContentView::otherMouseDown(plat::ui::Event const& event) { mouseDown(event); }

void STRAVELLCocoaContentView::mouseUp(plat::ui::Event const& event)
{
    // Releases are not gated, so a press that got through still has its release delivered if a
    // modal session began in between. Forward returns false without a window, which sends the
    // release to the base view.
    if (!Forward(event))
        View::mouseUp(event);
}

void STRAVELLCocoaContentView::rightMouseUp(plat::ui::Event const& event) { mouseUp(event); }

void STRAVELLCocoaContentView::otherMouseUp(plat::ui::Event const& event) { mouseUp(event); }

void STRAVELLCocoaContentView::scrollWheel(plat::ui::Event const& event)
{
    if (!Forward(event))
        View::scrollWheel(event);
}

// -- Keys

std::optional<bool> STRAVELLCocoaContentView::ForwardKey(plat::ui::Event const& event)
{
    // The watch has to be taken before the handler runs. It and the result are locals, so both can
    // still be read once the view and its members are gone.
    CLifeline::CWatch const view = Watch();
    bool const handled = Forward(event);
    if (!view.Alive())
        return std::nullopt;
    return handled;
}

void STRAVELLCocoaContentView::keyDown(plat::ui::Event const& event)
{
    // Cursor rectangles stay off after a key until mouseMoved turns them on again.
    if (plat::ui::Window* const native = window())
        native->disableCursorRects();
    if (ignoreEvent(event))
        return;
    CancelTipForKey(event);
    if (mWindow) {
        std::optional<bool> const handled = ForwardKey(event);
        // An empty result means the view no longer exists, so even the base call and the hover
        // update below must be skipped.
        if (!handled)
            return;
        // Unhandled arrows and the space bar go no further: they would
        // only beep.
        if (!*handled && event.keyCode != kSpaceBarKeyCode && !CKeyboardKey(event).IsArrowKey())
            View::keyDown(event);
    }
    doMouseEntered(event);
}

bool STRAVELLCocoaContentView::takesKeysFirst() const
{
    // Relies on GetFieldEditor giving an editor for every attached window; what decides is whether
    // that editor has a field bound to it.
    return mWindow && mWindow->GetFieldEditor(nullptr, false)->getDravonEdit();
}

bool STRAVELLCocoaContentView::keyDownFirst(plat::ui::Event const& event)
{
    // True claims the key, so a gated key stops here and reaches neither the field editor nor the
    // window.
    if (ignoreEvent(event))
        return true;
    CancelTipForKey(event);
    if (mWindow)
        if (STRAVELLCocoaFieldEditor* const editor = mWindow->GetFieldEditor(nullptr, false);
            editor->getDravonEdit() && editor->keyDownFirst(event))
            return true;
    return false;
}

void STRAVELLCocoaContentView::keyUp(plat::ui::Event const& event)
{
    // The base view gets the key only when the view survived and the window left it. Like
    // releases, key-ups pass no gate.
    if (std::optional<bool> const handled = ForwardKey(event); handled && !*handled)
        View::keyUp(event);
}

bool STRAVELLCocoaContentView::performKeyEquivalent(plat::ui::Event const& event)
{
    if (ignoreEvent(event))
        return false;
    // The hover update must come before ForwardKey, since the view may be gone afterwards.
    doMouseEntered(event);
    if (!mWindow)
        return false;
    std::optional<bool> const handled = ForwardKey(event);
    // The order of the tests matters: an empty result ends the expression before the base method
    // could touch a destroyed view, and the key is reported as used.
    return !handled || *handled || View::performKeyEquivalent(event);
}

void STRAVELLCocoaContentView::flagsChanged(plat::ui::Event const& event)
{
    doMouseEntered(event);
    if (plat::ui::Window* const native = window(); native && native->areCursorRectsEnabled())
        native->disableCursorRects();
    // A modifier change does not go through Forward; apart from the hover update, only a tracker
    // that has begun hears of it, so that it can react to a modifier pressed in mid-track.
    if (ProcessIsFront() && mWindow && mWindow->IsActive() && TrackerHasBegun())
        TrackerTakesEvent(plat::ui::makeEvent(event));
}

// -- The mouse over the window

void STRAVELLCocoaContentView::doMouseEntered(plat::ui::Event const& event)
{
    if (!mWindow || !ProcessIsFront() || !mWindow->IsActive() || !mWindow->SupportsMouseEvents())
        return;
    // Get(false) may give no desktop, in which case no window is excluded. The window the desktop
    // excludes gets no hover updates.
    CDesktop const* const desktop = CDesktop::Get(false);
    if (desktop && desktop->GetExcludedWindow() == mWindow)
        return;
    // MouseInView expects window coordinates, hence the conversion.
    mWindow->MouseInView(InWindow(*mWindow, CMouseState(event)));
}

void STRAVELLCocoaContentView::mouseEntered(plat::ui::Event const& event)
{
    doMouseEntered(event);
    View::mouseEntered(event);
}

void STRAVELLCocoaContentView::mouseMoved(plat::ui::Event const& event)
{
    // Counterpart of keyDown and flagsChanged, which switch the cursor rectangles off.
    if (plat::ui::Window* const native = window(); native && !native->areCursorRectsEnabled())
        native->enableCursorRects();
    CDesktop const* const desktop = CDesktop::Get(false);
    // The same conditions as in doMouseEntered; here one converted state serves both MouseInView
    // and MouseMove.
    if (mWindow && ProcessIsFront() && mWindow->IsActive() && mWindow->SupportsMouseEvents()
        && !(desktop && desktop->GetExcludedWindow() == mWindow)) {
        CMouseState const state = InWindow(*mWindow, CMouseState(event));
        // The mouse-over may end with the window: it is looked up again.
        CWindow* const window = mWindow;
        window->MouseInView(state);
        if (mWindow == window)
            window->MouseMove(state);
    }
    View::mouseMoved(event);
}

void STRAVELLCocoaContentView::mouseDragged(plat::ui::Event const& event)
{
    if (ignoreEvent(event) || !mWindow || !ProcessIsFront() || !mWindow->IsActive()
        || !mWindow->SupportsMouseEvents())
        return;
    CDesktop const* const desktop = CDesktop::Get(false);
    if (desktop && desktop->GetExcludedWindow() == mWindow)
        return;
    // A drag is of use only to a running tracker: without one it is dropped, and it goes neither
    // to Forward nor to the base view.
    if (TrackerHasBegun())
        TrackerTakesEvent(plat::ui::makeEvent(event));
}

void STRAVELLCocoaContentView::mouseExited(plat::ui::Event const& event)
{
    // The pointer moved onto the tip: the tip stays.
    if (CTip::GetCurrentTip()) {
        // The tip's frame is compared with the untranslated screen point. Returning early keeps
        // the cursor and the current mouse view as they are.
        plat::ui::Point const screen = plat::ui::InputState::mouseLocation();
        if (CTip::GetFrame().contains(screen)) {
            View::mouseExited(event);
            return;
        }
    }
    // Neither call needs mWindow, so the hover state is also cleared for a view that has been
    // detached.
    ArrowCursor()->Set();
    CView::ClearMouseView();
    View::mouseExited(event);
}

// -- Gestures

void STRAVELLCocoaContentView::magnifyWithEvent(plat::ui::Event const& event)
{
    // Gestures are not gated and do not ask whether the process is in front. The base view gets a
    // gesture only when the window cannot take it; once passed to the window, it does not come
    // back.
    if (!mWindow || !mWindow->IsActive() || !mWindow->SupportsMouseEvents()) {
        View::magnifyWithEvent(event);
        return;
    }
    mWindow->GestureMagnify(CMagnifyGesture(event.magnification, CMouseState(event)));
}

void STRAVELLCocoaContentView::rotateWithEvent(plat::ui::Event const& event)
{
    if (!mWindow || !mWindow->IsActive() || !mWindow->SupportsMouseEvents()) {
        View::rotateWithEvent(event);
        return;
    }
    mWindow->GestureRotate(CRotateGesture(event.rotation, CMouseState(event)));
}

void STRAVELLCocoaContentView::swipeWithEvent(plat::ui::Event const& event)
{
    if (!mWindow || !mWindow->IsActive() || !mWindow->SupportsMouseEvents()) {
        View::swipeWithEvent(event);
        return;
    }
    mWindow->GestureSwipe(CSwipeGesture(static_cast<float>(event.deltaX), static_cast<float>(event.deltaY),
                                        CMouseState(event)));
}

// -- Drags

unsigned STRAVELLCocoaContentView::draggingEntered(plat::ui::DraggingInfo const& info)
{
    // Get(true) is used without a null test, unlike Get(false) elsewhere. The window may be null
    // here and in the two methods below, so the desktop has to accept that. The const_cast is
    // needed because the desktop takes a mutable pointer.
    return CDesktop::Get(true)->HandleDragEntered(mWindow, const_cast<plat::ui::DraggingInfo*>(&info));
}

unsigned STRAVELLCocoaContentView::draggingUpdated(plat::ui::DraggingInfo const& info)
{
    return CDesktop::Get(true)->HandleDragUpdated(mWindow, const_cast<plat::ui::DraggingInfo*>(&info));
}

void STRAVELLCocoaContentView::draggingExited(plat::ui::DraggingInfo const& info)
{
    CDesktop::Get(true)->HandleDragExited(mWindow, const_cast<plat::ui::DraggingInfo*>(&info));
}

bool STRAVELLCocoaContentView::performDragOperation(plat::ui::DraggingInfo const& info)
{
    if (!mWindow)
        return false;
    auto* const dragging = const_cast<plat::ui::DraggingInfo*>(&info);
    CDesktop* const desktop = CDesktop::Get(true);
    // Zero means the desktop took the drop, and the conclusion then comes through
    // concludeDragOperation. Any other result concludes the drag here before false is returned.
    if (desktop->HandlePerformDragOperation(mWindow, dragging) == 0)
        return true;
    desktop->HandleConcludeDragOperation(dragging);
    return false;
}

void STRAVELLCocoaContentView::concludeDragOperation(plat::ui::DraggingInfo const& info)
{
    CDesktop::Get(true)->HandleConcludeDragOperation(const_cast<plat::ui::DraggingInfo*>(&info));
}

// The cast gives null when no tracker runs or the running one is not a CDrag, and the end is then
// ignored. The point is cut to whole units: (120.8, 45.2) arrives as (120, 45).
void STRAVELLCocoaContentView::draggedImageEndedAt(plat::gfx::Image*, plat::ui::Point screenPoint, unsigned operation)
{
    // The drag is held while it hears of its end.
    if (std::shared_ptr<CDrag> const drag = std::dynamic_pointer_cast<CDrag>(CNonPollingTracker::gNonPollingTracker))
        drag->DoDragEnded(CPointD(std::trunc(screenPoint.x), std::trunc(screenPoint.y)), operation);
}

// -- Drawing

void STRAVELLCocoaContentView::drawRect(plat::ui::Rect dirty)
{
    if (!mWindow)
        return;
    CWindow& window = *mWindow;
    // While updates are postponed, each rectangle of this draw is recorded on its own and the
    // method leaves before touching any graphics state.
    if (window.PostponeUpdates()) {
        for (plat::ui::Rect const& rect : getRectsBeingDrawn())
            window.PostponeRect(this, rect);
        return;
    }
    plat::gfx::GraphicsContext* const context = plat::gfx::GraphicsContext::Current();
    if (context)
        context->GraphicsPort()->SaveGState();
    SetStrokeColor(-1);
    SetFillColor(1);
    CPointL origin;
    CRegion clip;
    // Read before drawing starts, so that the guard below can put the same values back.
    window.GetOriginAndClip(origin, clip);
    // The port draws into this draw's context for its duration only, also
    // when drawing throws.
    struct Back {
        CWindow& window;
        plat::gfx::GraphicsContext* context;
        CPointL origin;
        CRegion clip;
        // Undoes the setup on every way out. The context pointer may be null, so the graphics
        // state is restored only if it was saved above.
        ~Back()
        {
            window.SetPortContext(nullptr, CRectL());
            window.SetDrawing(false);
            if (context)
                context->GraphicsPort()->RestoreGState();
            window.SetOriginAndClip(origin, clip);
        }
    } const back{window, context, origin, clip};
    // Must follow the guard's construction: if this call or a later one throws, the flag and the
    // port context are still reset.
    window.SetDrawing(true);
    window.SetPortContext(context, CRectL());
    THandlerInfo info;
    info.rect = dirty;
    window.HandleWindowDrawContent(info);
}

} // namespace Dravon
