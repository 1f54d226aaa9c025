/*
 * Keeps the windows of the program, their front-to-back order and which of them are key and main.
 * The file-level lists hold plain pointers: a window enters the live list when constructed, enters
 * the screen order when it is ordered in, and leaves both when destroyed. The screen order stays
 * sorted by level, highest first, with children in front of their parent. Giving up key or main
 * status tells the delegate first and then passes the status to another visible window. Delegates
 * and responders may destroy a window while being called, so several methods look its number up
 * again before they go on.
 */
#include "plat/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "plat/ui/Button.h"
#include "plat/ui/Control.h"
#include "plat/ui/Screen.h"
#include "plat/ui/ScrollView.h"
#include "plat/ui/TextField.h"
#include "plat/ui/View.h"
#include "ui/DisplayPass.h"
#include "ui/WindowStatus.h"

namespace plat::ui {

namespace {

// The live windows, in order of creation; the windows on screen, front to
// back; the key and main windows among them.
std::vector<Window*> gWindows;
std::vector<Window*> gScreenOrder;
Window* gKeyWindow = nullptr;
Window* gMainWindow = nullptr;
// Raised before use, so the first window is number 1 and 0 can mean that no window is named, as in
// orderWindow.
int gLastNumber = 0;

// The shared area, 0 when the rectangles are apart or only touch.
double Overlap(Rect const& a, Rect const& b)
{
    double const w = std::min(a.origin.x + a.width, b.origin.x + b.width) - std::max(a.origin.x, b.origin.x);
    double const h = std::min(a.origin.y + a.height, b.origin.y + b.height) - std::max(a.origin.y, b.origin.y);
    return w > 0 && h > 0 ? w * h : 0.0;
}

// True for a miniaturized window too, as it keeps its place in the list; isVisible tells the two
// apart.
bool OnScreen(Window const* window)
{
    return std::find(gScreenOrder.begin(), gScreenOrder.end(), window) != gScreenOrder.end();
}

// The index in the screen list before which a window of `level` goes to
// stand in front of its level (first) or behind it (!first).
std::size_t LevelSlot(int level, bool first)
{
    // Relies on the list being sorted by level. With levels 3, 0, 0 a window of level 0 goes to
    // index 1 for the front of its level and to index 3 for the back.
    std::size_t at = 0;
    while (at < gScreenOrder.size()
           && (gScreenOrder[at]->level() > level || (!first && gScreenOrder[at]->level() == level)))
        ++at;
    return at;
}

// Hands on the status a window gave up by leaving the screen, as the
// platform does: key status to the main window when it may take it, else
// to the front-most window on screen that may; main status to the
// front-most window on screen that may take it.
void HandOnStatus(bool key, bool main)
{
    // The windows hear of it and may change the order: a copy is walked.
    auto const first = [](bool (Window::*may)() const) -> Window* {
        std::vector<Window*> const order = gScreenOrder;
        for (Window* const window : order)
            if (window->isVisible() && (window->*may)())
                return window;
        return nullptr;
    };
    // A delegate told of the loss may already have made another window key; that choice stands.
    if (key && !gKeyWindow) {
        Window* heir = gMainWindow;
        // When main status was given up as well there is no main window yet, so key status goes to
        // the front-most window that may take it.
        if (!heir || !heir->isVisible() || !heir->canBecomeKeyWindow())
            heir = first(&Window::canBecomeKeyWindow);
        if (heir)
            heir->makeKeyWindow();
    }
    if (main && !gMainWindow)
        if (Window* const heir = first(&Window::canBecomeMainWindow))
            heir->makeMainWindow();
}

} // namespace

// Fills whichever of the two roles is vacant; a role that is taken is left alone.
void detail::handOnStatus() { HandOnStatus(true, true); }

Window::Window(Rect contentRect, std::string title) : Window(contentRect, kTitledWindowMask, std::move(title)) {}

// The window is alive and can be found by number from here on, but it is not on screen until it is
// ordered in.
Window::Window(Rect contentRect, unsigned int styleMask, std::string title)
    : m_number(++gLastNumber)
    , m_title(std::move(title))
    , m_styleMask(styleMask)
    , m_hasShadow((styleMask & kWindowStyleTitled) != 0)
{
    // Needs m_styleMask already set, because the title bar's height is added to the content.
    m_frame = frameRectForContentRect(contentRect);
    gWindows.push_back(this);
    setContentView(std::make_unique<View>(Rect{{0, 0}, contentRect.width, contentRect.height},
                                          Screen::mainScreen().backingScaleFactor));
}

Window::~Window()
{
    // Read before resignStatus clears the globals; HandOnStatus needs to know what was given up.
    bool const key = gKeyWindow == this;
    bool const main = gMainWindow == this;
    resignStatus();
    takeOffScreen();
    if (m_parent)
        m_parent->removeChildWindow(this);
    // Children are not destroyed with their parent. They have left the screen with it and now
    // stand without one.
    for (Window* const child : m_children)
        child->m_parent = nullptr;
    // Removed before status is handed on, so delegates called from there no longer find this
    // window by number.
    gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), this), gWindows.end());
    HandOnStatus(key, main);
    m_firstResponder = nullptr;
    m_defaultButton = nullptr;
    // Controls that others still hold outlive the window, in none.
    for (std::shared_ptr<Control> const& control : m_controls)
        control->moveToWindow(nullptr);
}

// Without the titled style the height is 0, even when the utility style is set.
double Window::titleBarHeight() const
{
    if ((m_styleMask & kWindowStyleTitled) == 0)
        return 0.0;
    return (m_styleMask & kWindowStyleUtility) != 0 ? kUtilityTitleBarHeight : kTitleBarHeight;
}

// The frame stays as it is and the content area gives way: losing the title bar makes the content
// taller by the bar's height. An unchanged size leaves the view and its raster alone.
void Window::setStyleMask(unsigned int styleMask)
{
    Rect const content = contentRect();
    m_styleMask = styleMask;
    Rect const now = contentRect();
    if (m_contentView && (now.width != content.width || now.height != content.height))
        m_contentView->setFrame({{0, 0}, now.width, now.height});
}

// Only the height grows. The origin is the lower left corner and the bar sits on top, so the
// origin is the same for both rectangles.
Rect Window::frameRectForContentRect(Rect content) const
{
    content.height += titleBarHeight();
    return content;
}

Rect Window::contentRectForFrameRect(Rect frame) const
{
    // A frame lower than the title bar gives a content height of 0 instead of a negative one.
    frame.height = std::max(0.0, frame.height - titleBarHeight());
    return frame;
}

// Changes the frame and fits the content and controls to it without telling the delegate.
void Window::setFrameQuietly(Rect frame)
{
    Rect const before = contentRect();
    m_frame = frame;
    Rect const content = contentRect();
    double const dx = content.width - before.width;
    double const dy = content.height - before.height;
    // A pure move stops here, which spares the content view a new raster and a full redraw.
    if (dx == 0 && dy == 0)
        return;
    if (m_contentView)
        m_contentView->setFrame({{0, 0}, content.width, content.height});
    for (std::shared_ptr<Control> const& control : m_controls)
        control->resizeWithContentDelta(dx, dy);
}

// The delegate hears of a resize before a move, and of neither when the frame is unchanged. The
// second argument has no effect.
void Window::setFrame(Rect frame, bool)
{
    Rect const old = m_frame;
    // The scale depends on which screen the frame lies on, so it has to be read before the frame
    // changes.
    double const scale = backingScaleFactor();
    setFrameQuietly(frame);
    if (m_contentView && backingScaleFactor() != scale)
        m_contentView->setBackingScaleFactor(backingScaleFactor());
    if (m_delegate && (old.width != frame.width || old.height != frame.height))
        m_delegate->windowDidResize(*this);
    if (m_delegate && old.origin != frame.origin)
        m_delegate->windowDidMove(*this);
}

void Window::setFrameOrigin(Point origin) { setFrame({origin, m_frame.width, m_frame.height}); }

void Window::setContentRect(Rect rect) { setFrame(frameRectForContentRect(rect)); }

// The lower left corner stays in place, so a taller content moves the top edge up.
void Window::setContentSize(double width, double height)
{
    Rect const content = contentRect();
    setContentRect({content.origin, width, height});
}

// Draws the whole content now, whether or not anything is marked.
void Window::display()
{
    if (m_contentView)
        m_contentView->displayRect({{}, m_contentView->frame().width, m_contentView->frame().height});
}

// Moves the frame vertically only and keeps its size. In a visible area from 0 to 800, a frame 300
// high at 600 comes down to 500, and one at -400 comes up to 0.
Rect Window::constrainFrameRect(Rect frame, std::optional<Screen> const& screen) const
{
    if (!screen)
        return frame;
    Rect const visible = screen->visibleFrame;
    double const top = frame.origin.y + frame.height;
    double const visibleTop = visible.origin.y + visible.height;
    if (top > visibleTop)
        frame.origin.y -= top - visibleTop;
    else if (top < visible.origin.y + std::min(frame.height, visible.height))
        frame.origin.y = visible.origin.y + std::min(frame.height, visible.height) - frame.height;
    return frame;
}

void Window::center()
{
    std::optional<Screen> const on = screen();
    Rect const visible = (on ? *on : Screen::mainScreen()).visibleFrame;
    Rect frame = m_frame;
    frame.origin.x = std::floor(visible.origin.x + (visible.width - frame.width) / 2);
    double const room = visible.height - frame.height;
    // Leaves a third of the spare height above the window and two thirds below: 300 high in 900
    // leaves 600, so the origin is 400 up and 200 stay above.
    frame.origin.y = std::floor(visible.origin.y + room - room / 3);
    setFrame(frame);
}

// Screen and window coordinates differ by the frame's origin alone; there is no scale and no flip.
Point Window::convertBaseToScreen(Point base) const
{
    return { m_frame.origin.x + base.x, m_frame.origin.y + base.y };
}

// The screen that holds the largest part of the window, or none when it lies off all of them.
std::optional<Screen> Window::screen() const
{
    std::optional<Screen> best;
    double bestArea = 0;
    bool const sizeless = m_frame.width <= 0 || m_frame.height <= 0;
    for (Screen const& s : Screen::screens()) {
        // A window of no size takes the screen its origin lies on.
        double const area = sizeless ? (s.frame.contains(m_frame.origin) ? 0.0 : -1.0) : Overlap(s.frame, m_frame);
        // The strict comparison keeps the earlier screen when two hold equal parts; a window of no
        // size takes the first screen that contains its origin.
        if (sizeless ? area == 0 && !best : area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    return best;
}

// A window off every screen uses the main screen's scale, and a factor that is not positive
// becomes 1, so callers can multiply by it freely.
double Window::backingScaleFactor() const
{
    std::optional<Screen> const on = screen();
    double const factor = on ? on->backingScaleFactor : Screen::mainScreen().backingScaleFactor;
    return factor > 0 ? factor : 1.0;
}

Rect Window::convertRectToBacking(Rect rect) const
{
    double const f = backingScaleFactor();
    return {{rect.origin.x * f, rect.origin.y * f}, rect.width * f, rect.height * f};
}

Point Window::convertScreenToBase(Point screen) const
{
    Point const origin = frame().origin;
    return { screen.x - origin.x, screen.y - origin.y };
}

void Window::setContentView(std::unique_ptr<View> view)
{
    if (m_contentView) {
        // The assignment below destroys the old view, so the window must stop pointing to it as a
        // responder first.
        forgetResponder(m_contentView.get());
        m_contentView->m_window = nullptr;
    }
    m_contentView = std::move(view);
    if (m_contentView)
        m_contentView->m_window = this;
}

// Asking for the context creates the raster if needed; null when there is no content view or it
// has no raster.
gfx::Ref<gfx::GraphicsContext> Window::graphicsContext() const
{
    if (!m_contentView || !m_contentView->backing())
        return nullptr;
    return gfx::GraphicsContext::Create(m_contentView->backing(), false);
}

void Window::setLevel(int level)
{
    if (level == m_level)
        return;
    // Set before the children are moved and before LevelSlot is asked, since both use the new
    // level.
    m_level = level;
    // Children keep standing at their parent's level.
    for (Window* const child : m_children)
        child->setLevel(level);
    if (OnScreen(this)) {
        // Taken out first because an entry with a changed level would break the sorting LevelSlot
        // relies on. placeOnScreen brings the children back in.
        takeOffScreen();
        placeOnScreen(LevelSlot(m_level, true));
    }
}

// Miniaturizing hides a window without removing it from the screen order, so both have to be
// asked.
bool Window::isVisible() const { return !m_miniaturized && OnScreen(this); }

// `at` is an index into the list without this window; a caller whose index could count the window
// itself has to take it out beforehand.
void Window::placeOnScreen(std::size_t at)
{
    gScreenOrder.erase(std::remove(gScreenOrder.begin(), gScreenOrder.end(), this), gScreenOrder.end());
    at = std::min(at, gScreenOrder.size());
    gScreenOrder.insert(gScreenOrder.begin() + static_cast<std::ptrdiff_t>(at), this);
    placeChildren();
    // What was marked while off the screen is drawn now.
    if (m_contentView && m_contentView->needsDisplay())
        detail::scheduleDisplay();
}

// Children stand just in front of their parent, at its level.
void Window::placeChildren()
{
    // Each child goes in at the parent's current index, so children added as c1 and c2 end up as
    // c1, c2, parent, the earliest in front.
    for (Window* const child : m_children) {
        if (child->m_miniaturized)
            continue;
        gScreenOrder.erase(std::remove(gScreenOrder.begin(), gScreenOrder.end(), child), gScreenOrder.end());
        auto const parent = std::find(gScreenOrder.begin(), gScreenOrder.end(), this);
        std::size_t at = static_cast<std::size_t>(parent - gScreenOrder.begin());
        // A child given another level on its own goes to the front of that level, which keeps the
        // list sorted.
        if (child->m_level != m_level)
            at = LevelSlot(child->m_level, true);
        gScreenOrder.insert(gScreenOrder.begin() + static_cast<std::ptrdiff_t>(at), child);
        child->placeChildren();
    }
}

// Children leave along with their parent, at every depth. Key and main status are not touched
// here; callers deal with them.
void Window::takeOffScreen()
{
    gScreenOrder.erase(std::remove(gScreenOrder.begin(), gScreenOrder.end(), this), gScreenOrder.end());
    for (Window* const child : m_children)
        child->takeOffScreen();
}

void Window::resignStatus()
{
    if (gKeyWindow == this) {
        // Cleared before the delegate is called, so the delegate sees no key window and may choose
        // a new one, which HandOnStatus then respects.
        gKeyWindow = nullptr;
        if (m_delegate)
            m_delegate->windowDidResignKey(*this);
    }
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        if (m_delegate)
            m_delegate->windowDidResignMain(*this);
    }
}

// Goes in front of its own level only, behind windows of higher levels, and takes neither key nor
// main status.
void Window::orderFront()
{
    m_miniaturized = false;
    placeOnScreen(LevelSlot(m_level, true));
}

void Window::orderBack()
{
    m_miniaturized = false;
    // Its own entry would make the index one too large. For A and B at level 0 and C below them,
    // sending A back would give 2, which in the shortened list B, C is behind C.
    gScreenOrder.erase(std::remove(gScreenOrder.begin(), gScreenOrder.end(), this), gScreenOrder.end());
    placeOnScreen(LevelSlot(m_level, false));
}

void Window::orderOut()
{
    bool const key = gKeyWindow == this;
    bool const main = gMainWindow == this;
    // Off the screen before status is handed on, or this window could be picked as its own heir.
    takeOffScreen();
    resignStatus();
    HandOnStatus(key, main);
}

void Window::orderWindow(WindowOrderingMode mode, int relativeTo)
{
    if (mode == kWindowOut) {
        orderOut();
        return;
    }
    // Number 0, the window's own number and unknown numbers all count as no other window; the
    // whole level is then used instead.
    Window* const other = relativeTo != 0 && relativeTo != m_number ? withNumber(relativeTo) : nullptr;
    if (!other || !OnScreen(other) || other->m_level != m_level) {
        if (mode == kWindowAbove)
            orderFront();
        else
            orderBack();
        return;
    }
    m_miniaturized = false;
    // Taken out before the index is read. In A, B, C, putting C above B leaves A, B with B at 1,
    // and inserting there gives A, C, B.
    gScreenOrder.erase(std::remove(gScreenOrder.begin(), gScreenOrder.end(), this), gScreenOrder.end());
    auto const at = std::find(gScreenOrder.begin(), gScreenOrder.end(), other) - gScreenOrder.begin();
    placeOnScreen(static_cast<std::size_t>(mode == kWindowAbove ? at : at + 1));
}

// The window comes to the front even when its style keeps it from becoming key or main.
void Window::makeKeyAndOrderFront()
{
    orderFront();
    makeKeyWindow();
    makeMainWindow();
}

void Window::makeKeyWindow()
{
    // Being key already is silent: neither delegate is told again.
    if (gKeyWindow == this || !canBecomeKeyWindow())
        return;
    Window* const previous = gKeyWindow;
    // Set before either delegate hears of it, so both see the new key window; the old one is told
    // first.
    gKeyWindow = this;
    if (previous && previous->m_delegate)
        previous->m_delegate->windowDidResignKey(*previous);
    if (m_delegate)
        m_delegate->windowDidBecomeKey(*this);
}

void Window::makeMainWindow()
{
    if (gMainWindow == this || !canBecomeMainWindow())
        return;
    Window* const previous = gMainWindow;
    gMainWindow = this;
    if (previous && previous->m_delegate)
        previous->m_delegate->windowDidResignMain(*previous);
    if (m_delegate)
        m_delegate->windowDidBecomeMain(*this);
}

// A window with neither a title bar nor a resizable frame cannot become key, nor main by default.
bool Window::canBecomeKeyWindow() const
{
    return (m_styleMask & (kWindowStyleTitled | kWindowStyleResizable)) != 0;
}

bool Window::canBecomeMainWindow() const { return canBecomeKeyWindow(); }

void Window::miniaturize()
{
    if (m_miniaturized)
        return;
    // Set before status is given up, so isVisible is false and HandOnStatus passes this window
    // over.
    m_miniaturized = true;
    bool const key = gKeyWindow == this;
    bool const main = gMainWindow == this;
    resignStatus();
    if (m_delegate)
        m_delegate->windowDidMiniaturize(*this);
    HandOnStatus(key, main);
}

// Comes back at the front of its level, but only if it was not ordered out meanwhile. Key and main
// status are not taken back.
void Window::deminiaturize()
{
    if (!m_miniaturized)
        return;
    m_miniaturized = false;
    if (OnScreen(this))
        placeOnScreen(LevelSlot(m_level, true));
    if (m_delegate)
        m_delegate->windowDidDeminiaturize(*this);
}

// The visible area of the window's screen, or of the main screen when it is off all of them; the
// delegate may put another frame in its place.
Rect Window::standardFrame()
{
    std::optional<Screen> const on = screen();
    Rect const visible = (on ? *on : Screen::mainScreen()).visibleFrame;
    return m_delegate ? m_delegate->windowWillUseStandardFrame(*this, visible) : visible;
}

// The delegate is not asked: it may keep state of its own across zooms.
bool Window::isZoomed() const
{
    std::optional<Screen> const on = screen();
    return m_frame == (on ? *on : Screen::mainScreen()).visibleFrame;
}

// Switches between the standard frame and the one the user had. The standard frame is asked for
// anew each time, so a different answer from the delegate makes the window count as not zoomed.
void Window::zoom()
{
    Rect const standard = standardFrame();
    bool const zoomed = m_frame == standard;
    // A window that is at the standard frame without having been zoomed has nothing saved and
    // stays where it is.
    Rect const to = zoomed ? m_userFrame.value_or(m_frame) : standard;
    if (m_delegate && !m_delegate->windowShouldZoom(*this, to))
        return;
    // Saved only after the delegate agreed, and only on the way to the standard frame, so going
    // back does not overwrite it.
    if (!zoomed)
        m_userFrame = m_frame;
    setFrame(to);
}

// The ordering mode has no effect. Null and the window itself are ignored. A child of a visible
// parent comes on screen at once; otherwise it waits until the parent is placed.
void Window::addChildWindow(Window* child, WindowOrderingMode)
{
    if (!child || child == this)
        return;
    // Leaves the former parent first, so a window is in one list of children at a time.
    if (child->m_parent)
        child->m_parent->removeChildWindow(child);
    child->m_parent = this;
    child->setLevel(m_level);
    m_children.push_back(child);
    if (OnScreen(this))
        placeChildren();
}

// Cuts the link only; the child keeps its level and its place on screen.
void Window::removeChildWindow(Window* child)
{
    auto const found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    child->m_parent = nullptr;
}

void Window::close()
{
    // The delegate may let go of the window while it hears of the close.
    int const number = m_number;
    if (m_delegate)
        m_delegate->windowWillClose(*this);
    // The lookup compares against the list of live windows and reads nothing of this object, which
    // may be gone by now.
    if (withNumber(number) != this)
        return;
    orderOut();
    m_closed = true;
}

// The way a user closes a window: it needs the closable style and the delegate's consent, neither
// of which close itself asks for.
void Window::performClose()
{
    if ((m_styleMask & kWindowStyleClosable) == 0)
        return;
    int const number = m_number;
    if (m_delegate && !m_delegate->windowShouldClose(*this))
        return;
    if (withNumber(number) == this)
        close();
}

std::optional<Rect> Window::closeBoxFrame() const
{
    double const bar = titleBarHeight();
    if (bar <= 0 || (m_styleMask & kWindowStyleClosable) == 0)
        return std::nullopt;
    double const top = m_frame.origin.y + m_frame.height;
    // Centred in the height of the bar: a bar of 20 with a box of 12 would leave 4 below and 4
    // above.
    return Rect{{m_frame.origin.x + kCloseBoxInset, top - bar + (bar - kCloseBoxSize) / 2}, kCloseBoxSize,
                kCloseBoxSize};
}

std::optional<Rect> Window::resizeCornerFrame() const
{
    if ((m_styleMask & kWindowStyleResizable) == 0)
        return std::nullopt;
    // A window smaller than the usual corner gets a corner that still fits inside it.
    double const size = std::min({kResizeCornerSize, m_frame.width, m_frame.height});
    return Rect{{m_frame.origin.x + m_frame.width - size, m_frame.origin.y}, size, size};
}

Window* Window::keyWindow() { return gKeyWindow; }

Window* Window::mainWindow() { return gMainWindow; }

// Searches live windows, on screen or not. Since a destroyed window's number is no longer found,
// this also serves as the test for whether a window survived a callback.
Window* Window::withNumber(int number)
{
    auto const found = std::find_if(gWindows.begin(), gWindows.end(),
                                    [number](Window const* w) { return w->m_number == number; });
    return found == gWindows.end() ? nullptr : *found;
}

// Returns numbers in a list of its own, so a caller can go on after windows close or change order
// and look each one up again.
std::vector<int> Window::windowNumbersFrontToBack()
{
    std::vector<int> numbers;
    for (Window const* const window : gScreenOrder)
        if (!window->m_miniaturized)
            numbers.push_back(window->m_number);
    return numbers;
}

// This is the live list itself, not a copy: creating or destroying a window during a walk changes
// it.
std::vector<Window*> const& Window::allWindows() { return gWindows; }

void Window::adopt(std::shared_ptr<Control> control)
{
    // A control belongs to one window at a time, so it leaves the other window before it is added
    // here.
    if (control->m_window && control->m_window != this)
        control->removeFromSuperview();
    if (control->m_window == this)
        return;
    // The shared pointer is moved away on the next line; this reference still reaches the control.
    Control& adopted = *control;
    m_controls.push_back(std::move(control));
    adopted.moveToWindow(this);
}

void Window::remove(Control& control)
{
    auto const found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [&control](std::shared_ptr<Control> const& c) { return c.get() == &control; });
    if (found == m_controls.end())
        return;
    if (m_firstResponder == &control)
        makeFirstResponder(nullptr);
    // Needed even after makeFirstResponder, because the control may refuse to resign, and because
    // it may also be the one that took the press.
    forgetResponder(&control);
    if (m_defaultButton == &control)
        setDefaultButtonCell(nullptr);
    // The last reference may be the window's: the control goes last.
    std::shared_ptr<Control> const held = std::move(*found);
    m_controls.erase(found);
    control.moveToWindow(nullptr);
    // What the control holds has left with it, and one of those may still be the first responder,
    // the press responder or the default button.
    forgetDeparted();
}

// The list is a copy, so controls may come and go while it is walked, but its plain pointers do
// not keep a control alive.
std::vector<Control*> Window::controls() const
{
    std::vector<Control*> controls;
    for (std::shared_ptr<Control> const& c : m_controls)
        controls.push_back(c.get());
    return controls;
}

void Window::setDefaultButtonCell(Button* button)
{
    // A button of another window, or of none, is ignored and the present default stays.
    if (button && button->window() != this)
        return;
    if (m_defaultButton == button)
        return;
    // Cleared only while it is still Return, so an equivalent the program has set since then is
    // kept.
    if (m_defaultButton && m_defaultButton->keyEquivalent() == u"\r")
        m_defaultButton->setKeyEquivalent(std::u16string());
    m_defaultButton = button;
    if (button)
        button->setKeyEquivalent(u"\r");
}

// Moves the focus in two steps, asking the old responder to resign and then the new one to accept.
// Null gives the focus to the window itself. False means that one of them refused, that the
// responder belongs elsewhere, or that the window was destroyed during the calls.
bool Window::makeFirstResponder(Responder* responder)
{
    if (responder == m_firstResponder)
        return true;
    if (responder && responder->responderWindow() != this)
        return false;
    int const number = m_number;
    if (m_firstResponder) {
        bool const resigned = m_firstResponder->resignFirstResponder();
        // The lookup has to come before any further use of a member, since resigning may have
        // destroyed the window.
        if (withNumber(number) != this || !resigned)
            return false;
    }
    // The window itself stands in while the new one is asked, and stays
    // when it refuses.
    m_firstResponder = nullptr;
    bool const became = !responder || responder->becomeFirstResponder();
    if (withNumber(number) != this || !became)
        return false;
    m_firstResponder = responder;
    return true;
}

// Drops the pointers without asking the responder, for one that is leaving or about to be
// destroyed.
void Window::forgetResponder(Responder const* responder)
{
    if (m_firstResponder == responder)
        m_firstResponder = nullptr;
    if (m_pressResponder == responder)
        m_pressResponder = nullptr;
}

// Hidden means the control or one of its ancestors is hidden; for a plain view, the scroll view
// around it is asked.
void Window::letHiddenResponderGo()
{
    auto const hidden = [](Responder const* responder) {
        if (auto const* const control = dynamic_cast<Control const*>(responder))
            return control->isHiddenOrHasHiddenAncestor();
        auto const* const view = dynamic_cast<View const*>(responder);
        ScrollView const* const scroll = view ? view->enclosingScrollView() : nullptr;
        return scroll && scroll->isHiddenOrHasHiddenAncestor();
    };
    // The polite way is tried first, and only a refusal leads on to the lines below.
    if (!m_firstResponder || !hidden(m_firstResponder) || makeFirstResponder(nullptr))
        return;
    // A text field that would not resign has its editing ended before the focus is taken from it.
    if (auto* const field = dynamic_cast<TextField*>(m_firstResponder))
        field->abortEditing();
    m_firstResponder = nullptr;
}

// Asks the remembered responders which window they are in, so they must still be alive when this
// runs.
void Window::forgetDeparted()
{
    if (m_firstResponder && m_firstResponder->responderWindow() != this)
        m_firstResponder = nullptr;
    if (m_pressResponder && m_pressResponder->responderWindow() != this)
        m_pressResponder = nullptr;
    if (m_defaultButton && m_defaultButton->window() != this)
        setDefaultButtonCell(nullptr);
}

namespace {

// The control, then what it holds, as key equivalents are offered; hidden
// ones and what they hold are passed over.
bool TakesKeyEquivalent(Control& control, Event const& event)
{
    if (control.isHidden())
        return false;
    // The control comes before what it holds, and the first one to use the event ends the search.
    if (control.performKeyEquivalent(event))
        return true;
    for (Control* const subview : control.subviews())
        if (TakesKeyEquivalent(*subview, event))
            return true;
    return false;
}

} // namespace

bool Window::controlsTakeKeyEquivalent(Event const& event)
{
    if (event.type != EventType::KeyDown)
        return false;
    // A control's action may close and destroy this window: nothing of the
    // window is touched after a control has used the event.
    for (Control* const control : controls()) {
        if (TakesKeyEquivalent(*control, event))
            return true;
    }
    return false;
}

// Controls are offered the key before the content view. Once one has used it the method returns
// without reading another member, as the window may be gone.
bool Window::performKeyEquivalent(Event const& event)
{
    if (controlsTakeKeyEquivalent(event))
        return true;
    return event.type == EventType::KeyDown && m_contentView && m_contentView->performKeyEquivalent(event);
}


// Differs from a plain window by hiding when the application is deactivated, unless that is
// switched off later.
Panel::Panel(Rect contentRect, unsigned int styleMask, std::string title)
    : Window(contentRect, styleMask, std::move(title))
{
    setHidesOnDeactivate(true);
}

void Panel::setFloatingPanel(bool floating)
{
    m_floating = floating;
    // The change of level also moves a panel that is on screen to the front of its new level, with
    // its children.
    setLevel(floating ? kFloatingWindowLevel : kNormalWindowLevel);
}


} // namespace plat::ui
