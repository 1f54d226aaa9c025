// The routing of the user's events to windows and responders, as the window
// server and the windows do it (plat/ui/Window.h).
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "plat/ui/Application.h"
#include "plat/ui/Control.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "ui/EventRouting.h"

namespace plat::ui {

struct TrackingAccess {
    static void setInside(TrackingArea& area, bool inside) { area.m_inside = inside; }
};

namespace {

// The window that had the last press, by number, until its release.
int gPressWindow = 0;

bool IsPress(EventType type)
{
    return type == EventType::LeftMouseDown || type == EventType::RightMouseDown || type == EventType::OtherMouseDown;
}

bool IsRelease(EventType type)
{
    return type == EventType::LeftMouseUp || type == EventType::RightMouseUp || type == EventType::OtherMouseUp;
}

bool IsDrag(EventType type)
{
    return type == EventType::LeftMouseDragged || type == EventType::RightMouseDragged
        || type == EventType::OtherMouseDragged;
}

bool IsPointed(EventType type)
{
    return type == EventType::ScrollWheel || type == EventType::Magnify || type == EventType::Rotate
        || type == EventType::Swipe;
}

// The event's location on the screen: a location in a window that is gone
// is taken as it stands.
Point ScreenPoint(Event const& event)
{
    if (event.windowNumber != 0)
        if (Window const* const window = Window::withNumber(event.windowNumber))
            return window->convertBaseToScreen(event.locationInWindow);
    return event.locationInWindow;
}

// Where the pointer is while it drags a window's frame: within the screens'
// bounds, as far as a mouse goes; none for a location that is not a number.
std::optional<Point> PointerOnScreens(Point screen)
{
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
        return std::nullopt;
    std::vector<Screen> const screens = Screen::screens();
    if (screens.empty())
        return screen;
    double left = screens.front().frame.origin.x, bottom = screens.front().frame.origin.y;
    double right = left + screens.front().frame.width, top = bottom + screens.front().frame.height;
    for (Screen const& each : screens) {
        left = std::min(left, each.frame.origin.x);
        bottom = std::min(bottom, each.frame.origin.y);
        right = std::max(right, each.frame.origin.x + each.frame.width);
        top = std::max(top, each.frame.origin.y + each.frame.height);
    }
    return Point {std::clamp(screen.x, left, right), std::clamp(screen.y, bottom, top)};
}

// The front-most window on screen whose frame holds the point.
Window* WindowUnder(Point screen)
{
    for (int const number : Window::windowNumbersFrontToBack())
        if (Window* const window = Window::withNumber(number); window && window->frame().contains(screen))
            return window;
    return nullptr;
}

// The event as its window sees it.
Event InWindow(Event event, Window const& window, Point screen)
{
    event.windowNumber = window.windowNumber();
    event.locationInWindow = window.convertScreenToBase(screen);
    return event;
}

// A point of the window's base coordinates in its content view's (y down
// from the content's top left).
Point InContent(Window const& window, Point base)
{
    double const height = window.contentRect().height;
    return {base.x, height - base.y};
}

bool AreaIsActive(TrackingArea const& area, Window const& window)
{
    unsigned int const options = area.options();
    if (options & TrackingArea::kActiveAlways)
        return true;
    if ((options & TrackingArea::kActiveInActiveApp) && Application::shared().isActive())
        return true;
    if ((options & TrackingArea::kActiveInKeyWindow) && window.isKeyWindow())
        return true;
    return (options & TrackingArea::kActiveWhenFirstResponder) && window.isKeyWindow()
        && window.firstResponder() == area.owner();
}

bool StillTracks(Window const* window, int number, View const* view, std::shared_ptr<TrackingArea> const& area)
{
    if (Window::withNumber(number) != window || window->contentView() != view)
        return false;
    auto const& areas = view->trackingAreas();
    return std::find(areas.begin(), areas.end(), area) != areas.end();
}

// The tracking areas of every window on screen follow the pointer. Owners
// may close windows or change areas as they hear of it: each area is looked
// up again before it is told anything.
void Track(Event const& event, Point screen, bool dragging)
{
    Window* const under = WindowUnder(screen);
    for (int const number : Window::windowNumbersFrontToBack()) {
        Window* const window = Window::withNumber(number);
        View* const view = window ? window->contentView() : nullptr;
        if (!view)
            continue;
        std::vector<std::shared_ptr<TrackingArea>> const areas = view->trackingAreas();
        for (std::shared_ptr<TrackingArea> const& area : areas) {
            if (!StillTracks(window, number, view, area))
                break;
            unsigned int const options = area->options();
            if (dragging && !(options & TrackingArea::kEnabledDuringMouseDrag))
                continue;
            Rect const rect = (options & TrackingArea::kInVisibleRect)
                ? Rect{{0, 0}, view->frame().width, view->frame().height}
                : area->rect();
            Event const seen = InWindow(event, *window, screen);
            bool const inside = window == under && window->isVisible() && AreaIsActive(*area, *window)
                && rect.contains(InContent(*window, seen.locationInWindow));
            Responder* const owner = area->owner();
            if (inside != area->isInside()) {
                TrackingAccess::setInside(*area, inside);
                if ((options & TrackingArea::kMouseEnteredAndExited) && owner) {
                    Event crossing = seen;
                    crossing.type = inside ? EventType::MouseEntered : EventType::MouseExited;
                    inside ? owner->mouseEntered(crossing) : owner->mouseExited(crossing);
                    if (!StillTracks(window, number, view, area))
                        break;
                }
            }
            if (inside && event.type == EventType::MouseMoved && (options & TrackingArea::kMouseMoved) && owner)
                owner->mouseMoved(seen);
        }
    }
}

} // namespace

void Window::sendEvent(Event const& event)
{
    switch (event.type) {
    case EventType::KeyDown:
        // The key's own responder may close the window by using the key:
        // nothing of the window is touched after it did.
        if (m_firstResponder && m_firstResponder->takesKeysFirst()) {
            if (m_firstResponder->keyDownFirst(event) || controlsTakeKeyEquivalent(event))
                return;
            if (m_firstResponder)
                m_firstResponder->keyDown(event);
            return;
        }
        if (controlsTakeKeyEquivalent(event))
            return;
        if (m_firstResponder)
            m_firstResponder->keyDown(event);
        return;
    case EventType::KeyUp:
        if (m_firstResponder)
            m_firstResponder->keyUp(event);
        return;
    case EventType::FlagsChanged:
        if (m_firstResponder)
            m_firstResponder->flagsChanged(event);
        return;
    case EventType::ScrollWheel:
        if (m_contentView)
            m_contentView->scrollWheel(event);
        return;
    case EventType::Magnify:
        if (m_contentView)
            m_contentView->magnifyWithEvent(event);
        return;
    case EventType::Rotate:
        if (m_contentView)
            m_contentView->rotateWithEvent(event);
        return;
    case EventType::Swipe:
        if (m_contentView)
            m_contentView->swipeWithEvent(event);
        return;
    default:
        break;
    }
    if (IsPress(event.type))
        mouseDownEvent(event);
    else if (IsDrag(event.type))
        mouseDraggedEvent(event);
    else if (IsRelease(event.type))
        mouseUpEvent(event);
}

void Window::mouseDownEvent(Event const& event)
{
    m_press = Press::None;
    m_pressResponder = nullptr;
    Point const screen = convertBaseToScreen(event.locationInWindow);
    bool const left = event.type == EventType::LeftMouseDown;
    Rect const content = contentRect();
    // The title bar: the frame above the content.
    if (left && m_frame.contains(screen) && screen.y >= content.origin.y + content.height) {
        std::optional<Rect> const closeBox = closeBoxFrame();
        m_press = closeBox && closeBox->contains(screen) ? Press::CloseBox : Press::Move;
        m_pressPoint = screen;
        m_pressFrame = m_frame;
        m_willMoveSent = false;
        return;
    }
    if (std::optional<Rect> const corner = resizeCornerFrame(); left && corner && corner->contains(screen)) {
        m_press = Press::Resize;
        m_pressPoint = screen;
        m_pressFrame = m_frame;
        return;
    }

    int const number = m_number;
    bool const wasKey = isKeyWindow();
    if (left && !wasKey && canBecomeKeyWindow()) {
        orderFront();
        makeKeyWindow();
        makeMainWindow();
        if (withNumber(number) != this)
            return;
    }
    // Controls drawn later stand in front; a press that a control lets pass
    // goes on to the ones behind it, then to the content view.
    Point const local = InContent(*this, event.locationInWindow);
    Responder* responder = nullptr;
    for (auto control = m_controls.rbegin(); control != m_controls.rend() && !responder; ++control) {
        Rect const frame = gfx::Standardized((*control)->frame());
        if (!(*control)->isHidden() && frame.contains(local))
            responder = (*control)->hitTest({local.x - frame.origin.x, local.y - frame.origin.y});
    }
    if (!responder) {
        if (!m_contentView || (!wasKey && left && !m_contentView->acceptsFirstMouse(&event)))
            return;
        responder = m_contentView.get();
    }
    // A left press gives the keyboard to what it lands on, when that takes
    // it, as the platform's windows do.
    if (left && responder != m_firstResponder && responder->acceptsFirstResponder()) {
        makeFirstResponder(responder);
        if (withNumber(number) != this)
            return;
    }
    m_press = Press::Content;
    m_pressResponder = responder;
    switch (event.type) {
    case EventType::LeftMouseDown:
        responder->mouseDown(event);
        break;
    case EventType::RightMouseDown:
        responder->rightMouseDown(event);
        break;
    default:
        responder->otherMouseDown(event);
        break;
    }
}

void Window::mouseDraggedEvent(Event const& event)
{
    Point const screen = convertBaseToScreen(event.locationInWindow);
    // The frame follows the pointer only as far as it can go: the point of
    // the frame it holds stays on the screens, so the window can be reached
    // again.
    std::optional<Point> const pointer
        = m_press == Press::Move || m_press == Press::Resize ? PointerOnScreens(screen) : screen;
    if (!pointer)
        return;
    double const dx = pointer->x - m_pressPoint.x;
    double const dy = pointer->y - m_pressPoint.y;
    switch (m_press) {
    case Press::None:
    case Press::CloseBox:
        return;
    case Press::Move:
        if (!m_willMoveSent) {
            m_willMoveSent = true;
            if (m_delegate)
                m_delegate->windowWillMove(*this);
        }
        setFrameOrigin({m_pressFrame.origin.x + dx, m_pressFrame.origin.y + dy});
        return;
    case Press::Resize: {
        gfx::Size proposed{std::max(0.0, m_pressFrame.width + dx), std::max(0.0, m_pressFrame.height - dy)};
        if (m_delegate)
            proposed = m_delegate->windowWillResize(*this, proposed);
        double const top = m_pressFrame.origin.y + m_pressFrame.height;
        setFrame({{m_pressFrame.origin.x, top - proposed.height}, proposed.width, proposed.height});
        return;
    }
    case Press::Content:
        break;
    }
    if (Responder* const responder = m_pressResponder) {
        switch (event.type) {
        case EventType::LeftMouseDragged:
            responder->mouseDragged(event);
            break;
        case EventType::RightMouseDragged:
            responder->rightMouseDragged(event);
            break;
        default:
            responder->otherMouseDragged(event);
            break;
        }
    }
}

void Window::mouseUpEvent(Event const& event)
{
    Press const press = std::exchange(m_press, Press::None);
    Responder* const responder = std::exchange(m_pressResponder, nullptr);
    if (press == Press::CloseBox) {
        Point const screen = convertBaseToScreen(event.locationInWindow);
        if (std::optional<Rect> const closeBox = closeBoxFrame(); closeBox && closeBox->contains(screen))
            performClose();
        return;
    }
    if (press == Press::Move || press == Press::Resize)
        return;
    // A release without a press of this window goes to the content view.
    Responder* const to = press == Press::Content ? responder : m_contentView.get();
    if (!to)
        return;
    switch (event.type) {
    case EventType::LeftMouseUp:
        to->mouseUp(event);
        break;
    case EventType::RightMouseUp:
        to->rightMouseUp(event);
        break;
    default:
        to->otherMouseUp(event);
        break;
    }
}

void sendEventToWindows(Event const& event)
{
    EventType const type = event.type;
    if (type == EventType::KeyDown || type == EventType::KeyUp || type == EventType::FlagsChanged) {
        if (Window* const key = Window::keyWindow())
            key->sendEvent(event);
        return;
    }
    Point const screen = ScreenPoint(event);
    Window* window = nullptr;
    if (IsPress(type)) {
        window = event.windowNumber != 0 ? Window::withNumber(event.windowNumber) : WindowUnder(screen);
        gPressWindow = window ? window->windowNumber() : 0;
    } else if (IsDrag(type)) {
        Track(event, screen, true);
        window = Window::withNumber(gPressWindow);
    } else if (IsRelease(type)) {
        window = gPressWindow != 0 ? Window::withNumber(std::exchange(gPressWindow, 0)) : WindowUnder(screen);
    } else if (type == EventType::MouseMoved) {
        Track(event, screen, false);
        return;
    } else if (IsPointed(type)) {
        window = event.windowNumber != 0 ? Window::withNumber(event.windowNumber) : WindowUnder(screen);
    } else {
        window = Window::withNumber(event.windowNumber);
    }
    if (window)
        window->sendEvent(InWindow(event, *window, screen));
}

namespace detail {

void resetRouting() { gPressWindow = 0; }

} // namespace detail

} // namespace plat::ui
