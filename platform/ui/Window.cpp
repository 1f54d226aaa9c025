#include "plat/ui/Window.h"

#include <algorithm>

#include "plat/ui/Control.h"
#include "plat/ui/Screen.h"

namespace plat::ui {

namespace {

// The live windows, in order of creation, and the key window among them.
std::vector<Window*> gWindows;
Window* gKeyWindow = nullptr;
int gLastNumber = 0;

} // namespace

Window::Window(Rect contentRect, std::string title)
    : m_number(++gLastNumber)
    , m_contentRect(contentRect)
    , m_title(std::move(title))
{
    gWindows.push_back(this);
    setContentView(std::make_unique<View>(Rect{{0, 0}, contentRect.width, contentRect.height},
                                          Screen::mainScreen().backingScaleFactor));
}

void Window::setContentRect(Rect rect)
{
    m_contentRect = rect;
    if (m_contentView)
        m_contentView->setFrame({{0, 0}, rect.width, rect.height});
}

Rect Window::frameRectForContentRect(Rect content)
{
    content.height += kTitleBarHeight;
    return content;
}

Rect Window::contentRectForFrameRect(Rect frame)
{
    frame.height -= kTitleBarHeight;
    return frame;
}

Point Window::convertBaseToScreen(Point base) const
{
    Point const origin = frame().origin;
    return { origin.x + base.x, origin.y + base.y };
}

Point Window::convertScreenToBase(Point screen) const
{
    Point const origin = frame().origin;
    return { screen.x - origin.x, screen.y - origin.y };
}

void Window::setContentView(std::unique_ptr<View> view)
{
    if (m_contentView)
        m_contentView->m_window = nullptr;
    m_contentView = std::move(view);
    if (m_contentView)
        m_contentView->m_window = this;
}

Window::~Window()
{
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
    gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), this), gWindows.end());
    m_firstResponder = nullptr;
}

void Window::makeKeyAndOrderFront()
{
    m_visible = true;
    m_miniaturized = false;
    gKeyWindow = this;
}

void Window::orderOut()
{
    m_visible = false;
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
}

void Window::miniaturize()
{
    m_miniaturized = true;
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
}

void Window::deminiaturize()
{
    m_miniaturized = false;
}

Window* Window::keyWindow()
{
    return gKeyWindow;
}

Window* Window::withNumber(int number)
{
    auto const found = std::find_if(gWindows.begin(), gWindows.end(),
                                    [number](Window const* w) { return w->m_number == number; });
    return found == gWindows.end() ? nullptr : *found;
}

void Window::adopt(std::unique_ptr<Control> control)
{
    control->m_window = this;
    m_controls.push_back(std::move(control));
}

std::vector<Control*> Window::controls() const
{
    std::vector<Control*> controls;
    for (std::unique_ptr<Control> const& c : m_controls)
        controls.push_back(c.get());
    return controls;
}

bool Window::makeFirstResponder(Control* control)
{
    if (control == m_firstResponder)
        return true;
    if (control && (control->window() != this || !control->acceptsFirstResponder()))
        return false;
    if (m_firstResponder)
        m_firstResponder->resignFirstResponder();
    m_firstResponder = control;
    if (control)
        control->becomeFirstResponder();
    return true;
}

bool Window::performKeyEquivalent(Event const& event)
{
    if (event.type != EventType::KeyDown)
        return false;
    // A control's action may close and destroy this window: nothing of the
    // window is touched after a control has used the event.
    for (Control* const control : controls()) {
        if (control->performKeyEquivalent(event))
            return true;
    }
    return false;
}

void Window::sendEvent(Event const& event)
{
    if (event.type != EventType::KeyDown || performKeyEquivalent(event))
        return;
    if (m_firstResponder)
        m_firstResponder->keyDown(event);
}

void sendEventToWindows(Event const& event)
{
    Window* const window = event.type == EventType::KeyDown || event.type == EventType::KeyUp
        ? Window::keyWindow()
        : Window::withNumber(event.windowNumber);
    if (window)
        window->sendEvent(event);
}

} // namespace plat::ui
