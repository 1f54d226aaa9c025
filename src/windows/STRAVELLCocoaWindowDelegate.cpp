/*
 * Answers the platform's questions about zooming, resizing and closing, and passes its
 * notifications on to the framework window. Resizes and moves come in pairs: the callback before
 * the change sets the window's resizing or moving state, and the one after it clears the state and
 * then matches the colour space. Code that calls the framework window tests mWindow for null
 * first, because the link can be cleared while the platform window still sends notifications.
 * Popups and the running tracker are dealt with whether or not that link is set.
 */
#include "windows/STRAVELLCocoaWindowDelegate.h"

#include <algorithm>

#include "core/CPointL.h"
#include "core/CProcess.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"
#include "windows/CDesktop.h"
#include "windows/CMonitor.h"
#include "windows/CPopup.h"
#include "windows/CTip.h"
#include "windows/CWindow.h"
#include "windows/STRAVELLCocoaContentView.h"
#include "windows/TrackerRouting.h"

namespace Dravon {

namespace {

void ClosePopups()
{
    if (CPopup::PopupsAreOpen())
        CPopup::CloseAllPopups(true);
}

// A framework size as the platform's.
double Limit(int size) { return static_cast<double>(size); }

} // namespace

bool STRAVELLCocoaWindowDelegate::windowShouldZoom(plat::ui::Window& window, plat::ui::Rect toFrame)
{
    if (!mWindow)
        return true;
    // The zoom is allowed only if the target fits both the window's greatest size and the visible
    // part of its screen. With a greatest size of 800 by 600 on a 1440 by 900 area, a target of
    // 1000 by 500 is refused because 800 is less than 1000. A window on no screen has a visible
    // area of zero, which refuses a target of any real size.
    CPointL const most = mWindow->GetMaxSize();
    std::optional<plat::ui::Screen> const screen = window.screen();
    plat::ui::Rect const visible = screen ? screen->visibleFrame : plat::ui::Rect();
    double const width = std::min(Limit(most.x), visible.width);
    double const height = std::min(Limit(most.y), visible.height);
    return width >= toFrame.width && height >= toFrame.height;
}

plat::ui::Rect STRAVELLCocoaWindowDelegate::windowWillUseStandardFrame(plat::ui::Window& window,
                                                                       plat::ui::Rect defaultFrame)
{
    // Before the first zoom there is no earlier frame to return to, so one is made up. A default
    // frame of 1000 by 800 at (0, 0) gives 800 by 640 at (100, 80), which leaves a tenth free on
    // each side.
    if (!mStandardFrame)
        mStandardFrame = plat::ui::Rect {{defaultFrame.origin.x + defaultFrame.width * 0.2 * 0.5,
                                          defaultFrame.origin.y + defaultFrame.height * 0.2 * 0.5},
                                         defaultFrame.width * 0.8, defaultFrame.height * 0.8};
    plat::ui::Rect const frame = window.frame();
    // Only the sizes are compared, so a window of the default size counts as zoomed wherever it
    // has been moved. The remembered frame must be copied out before it is overwritten with the
    // default one.
    if (frame.width == defaultFrame.width && frame.height == defaultFrame.height) {
        plat::ui::Rect const answer = *mStandardFrame;
        mStandardFrame = defaultFrame;
        return answer;
    }
    mStandardFrame = frame;
    return defaultFrame;
}

plat::gfx::Size STRAVELLCocoaWindowDelegate::windowWillResize(plat::ui::Window& window, plat::gfx::Size proposed)
{
    // Popups and the tip go before the null test, so they close even when no framework window is
    // attached.
    ClosePopups();
    CTip::ClearCurrentTip();
    if (!mWindow)
        return proposed;
    plat::ui::View const* const content = window.contentView();
    // The least height is that of the content while the proposed height covers the whole frame, so
    // the title bar is added to it. With a least height of 200 and a title bar of 22, a proposal
    // of 210 becomes 222. Without a content view the title bar counts as 0.
    double const titleBar = window.frame().height - (content ? content->frame().height : window.frame().height);
    CPointL const least = mWindow->GetMinSize();
    CPointL const most = mWindow->GetMaxSize();
    double const minWidth = Limit(least.x);
    double const minHeight = Limit(least.y) + titleBar;
    plat::gfx::Size size;
    // The minimum is tested first and so wins over a maximum that is smaller than it.
    size.width = minWidth > proposed.width ? minWidth : std::min(proposed.width, Limit(most.x));
    size.height = minHeight > proposed.height ? minHeight : std::min(proposed.height, Limit(most.y));
    mWindow->SetResizing(true);
    return size;
}

void STRAVELLCocoaWindowDelegate::windowDidResize(plat::ui::Window& window)
{
    if (!mWindow)
        return;
    mWindow->SetResizing(false);
    UpdateColorSpace(window);
}

void STRAVELLCocoaWindowDelegate::windowWillMove(plat::ui::Window&)
{
    ClosePopups();
    if (mWindow)
        mWindow->SetMoving(true);
}

void STRAVELLCocoaWindowDelegate::windowDidMove(plat::ui::Window& window)
{
    if (!mWindow)
        return;
    mWindow->SetMoving(false);
    UpdateColorSpace(window);
}

void STRAVELLCocoaWindowDelegate::UpdateColorSpace(plat::ui::Window& window)
{
    if (!mWindow)
        return;
    CRectL frame;
    mWindow->GetGlobalFrame(frame);
    CDesktop const* const desktop = CDesktop::Get(true);
    // When no monitor or no colour space is found, the window keeps the colour space it has.
    if (CMonitor const* const monitor = desktop ? desktop->GetMaximumIntersectingMonitor(frame) : nullptr)
        if (plat::gfx::ColorSpace* const space = monitor->GetColorSpace())
            window.setColorSpace(plat::gfx::Ref<plat::gfx::ColorSpace>::RetainOf(space));
}

void STRAVELLCocoaWindowDelegate::windowDidBecomeKey(plat::ui::Window& window)
{
    if (!mWindow)
        return;
    mWindow->ActivateAndFocus();
    // The mouse-over state follows at once when the pointer is over the
    // window.
    plat::ui::Point const mouse = plat::ui::InputState::mouseLocation();
    // The cast gives null for a missing content view as well as for one of another class, and in
    // both cases no mouse entry is reported.
    auto* const content = dynamic_cast<STRAVELLCocoaContentView*>(window.contentView());
    if (!content || !window.frame().contains(mouse))
        return;
    plat::ui::Event moved;
    moved.type = plat::ui::EventType::MouseMoved;
    moved.windowNumber = window.windowNumber();
    moved.locationInWindow = window.convertScreenToBase(mouse);
    content->doMouseEntered(moved);
}

void STRAVELLCocoaWindowDelegate::windowDidResignKey(plat::ui::Window& window)
{
    AbortRunningTracker();
    ClosePopups();
    // A window that could still be main stays active when it loses only the key state;
    // windowDidResignMain deactivates it later. One that cannot be main is deactivated here.
    if (mWindow && !window.canBecomeMainWindow())
        mWindow->Deactivate();
}

void STRAVELLCocoaWindowDelegate::windowDidResignMain(plat::ui::Window&)
{
    AbortRunningTracker();
    ClosePopups();
    if (mWindow)
        mWindow->Deactivate();
}

bool STRAVELLCocoaWindowDelegate::windowShouldClose(plat::ui::Window&) { return !mWindow || mWindow->ConfirmClose(); }

void STRAVELLCocoaWindowDelegate::Tell(int (CWindow::*handler)(THandlerInfo&))
{
    if (!mWindow)
        return;
    // The info lives on the stack, so a handler may use it only during the call. The handler's
    // result is dropped.
    THandlerInfo info;
    info.event = plat::ui::Application::shared().currentEvent();
    (mWindow->*handler)(info);
}

void STRAVELLCocoaWindowDelegate::windowWillClose(plat::ui::Window&) { Tell(&CWindow::HandleWindowClose); }

void STRAVELLCocoaWindowDelegate::windowDidMiniaturize(plat::ui::Window&) { Tell(&CWindow::HandleWindowCollapsed); }

void STRAVELLCocoaWindowDelegate::windowDidDeminiaturize(plat::ui::Window&) { Tell(&CWindow::HandleWindowExpanded); }

} // namespace Dravon
