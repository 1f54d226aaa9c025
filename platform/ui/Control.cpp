#include "plat/ui/Control.h"

#include <algorithm>

#include "plat/gfx/Geometry.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"

namespace plat::ui {

Control::Control(Rect frame)
    : m_frame(frame)
{
}

Control::~Control()
{
    // Subviews that others still hold outlive their holder, in nothing.
    for (std::shared_ptr<Control> const& subview : m_subviews)
        subview->m_superview = nullptr;
}

namespace {

// How one axis of a frame takes up a change of its container's size: the
// change is shared equally by the flexible parts (the margin before, the
// size, the margin after); with none flexible, the frame stays.
void resizeAxis(double& origin, double& size, double delta, bool before, bool sizable, bool after)
{
    int const parts = int(before) + int(sizable) + int(after);
    if (parts == 0)
        return;
    double const share = delta / parts;
    if (before)
        origin += share;
    if (sizable)
        size += share;
}

} // namespace

void Control::resizeWithContentDelta(double dx, double dy)
{
    resizeAxis(m_frame.origin.x, m_frame.width, dx, m_autoresizing & kMinXMargin, m_autoresizing & kWidthSizable,
               m_autoresizing & kMaxXMargin);
    // The content is flipped: its top is the minimum y.
    resizeAxis(m_frame.origin.y, m_frame.height, dy, m_autoresizing & kMinYMargin, m_autoresizing & kHeightSizable,
               m_autoresizing & kMaxYMargin);
}

void Control::setFrame(Rect frame)
{
    double const dx = frame.width - m_frame.width;
    double const dy = frame.height - m_frame.height;
    m_frame = frame;
    if (dx != 0 || dy != 0)
        for (std::shared_ptr<Control> const& subview : m_subviews)
            subview->resizeWithContentDelta(dx, dy);
}

void Control::setHidden(bool hidden)
{
    m_hidden = hidden;
    if (hidden && m_window)
        m_window->letHiddenResponderGo();
}

Rect Control::frameInContent() const
{
    Rect frame = m_frame;
    for (Control const* holder = m_superview; holder; holder = holder->m_superview) {
        frame.origin.x += holder->m_frame.origin.x;
        frame.origin.y += holder->m_frame.origin.y;
    }
    return frame;
}

bool Control::isHiddenOrHasHiddenAncestor() const
{
    for (Control const* control = this; control; control = control->m_superview)
        if (control->m_hidden)
            return true;
    return false;
}

void Control::displayIfNeededIgnoringOpacity()
{
    if (!m_needsDisplay)
        return;
    m_needsDisplay = false;
    if (isHiddenOrHasHiddenAncestor() || !m_window || !m_window->contentView())
        return;
    m_window->contentView()->displayRect(frameInContent());
}

Point Control::convertFromWindowBase(Point base) const
{
    if (!m_window)
        return base;
    // The content fills the bottom of the frame and is flipped.
    double const contentHeight = m_window->contentRect().height;
    Rect const frame = frameInContent();
    return { base.x - frame.origin.x, contentHeight - base.y - frame.origin.y };
}

bool Control::isEventInside(Event const& event) const
{
    Point const at = convertFromWindowBase(event.locationInWindow);
    Rect const frame = gfx::Standardized(m_frame);
    return at.x >= 0 && at.y >= 0 && at.x < frame.width && at.y < frame.height;
}

void Control::removeFromSuperview()
{
    if (Control* const holder = m_superview) {
        auto const found = std::find_if(holder->m_subviews.begin(), holder->m_subviews.end(),
                                        [this](std::shared_ptr<Control> const& c) { return c.get() == this; });
        // The holder's reference may be the last: this control goes last.
        std::shared_ptr<Control> const held = std::move(*found);
        holder->m_subviews.erase(found);
        m_superview = nullptr;
        Window* const window = m_window;
        moveToWindow(nullptr);
        if (window)
            window->forgetDeparted();
        return;
    }
    if (m_window)
        m_window->remove(*this);
}

void Control::addSubview(std::shared_ptr<Control> subview)
{
    if (!subview || subview.get() == this || subview->m_superview == this)
        return;
    subview->removeFromSuperview();
    subview->m_superview = this;
    Control& added = *subview;
    m_subviews.push_back(std::move(subview));
    added.moveToWindow(m_window);
}

std::vector<Control*> Control::subviews() const
{
    std::vector<Control*> subviews;
    for (std::shared_ptr<Control> const& subview : m_subviews)
        subviews.push_back(subview.get());
    return subviews;
}

Responder* Control::hitTest(Point local)
{
    // Subviews added later stand in front.
    for (auto subview = m_subviews.rbegin(); subview != m_subviews.rend(); ++subview) {
        Control& control = **subview;
        Rect const frame = gfx::Standardized(control.m_frame);
        if (control.m_hidden || !frame.contains(local))
            continue;
        if (Responder* const hit = control.hitTest({local.x - frame.origin.x, local.y - frame.origin.y}))
            return hit;
    }
    return this;
}

void Control::moveToWindow(Window* window)
{
    bool const moved = m_window != window;
    m_window = window;
    for (std::shared_ptr<Control> const& subview : m_subviews)
        subview->moveToWindow(window);
    if (moved)
        viewDidMoveToWindow();
}

void Control::sendAction()
{
    // A copy: the action may destroy this control.
    if (Action const action = m_action)
        action(*this);
}

} // namespace plat::ui
