#include "plat/ui/Control.h"

#include "plat/gfx/Geometry.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"

namespace plat::ui {

Control::Control(Rect frame)
    : m_frame(frame)
{
}

Control::~Control() = default;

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

void Control::displayIfNeededIgnoringOpacity()
{
    if (!m_needsDisplay)
        return;
    m_needsDisplay = false;
    if (m_hidden || !m_window || !m_window->contentView())
        return;
    m_window->contentView()->displayRect(m_frame);
}

Point Control::convertFromWindowBase(Point base) const
{
    if (!m_window)
        return base;
    // The content fills the bottom of the frame and is flipped.
    double const contentHeight = m_window->contentRect().height;
    return { base.x - m_frame.origin.x, contentHeight - base.y - m_frame.origin.y };
}

bool Control::isEventInside(Event const& event) const
{
    Point const at = convertFromWindowBase(event.locationInWindow);
    Rect const frame = gfx::Standardized(m_frame);
    return at.x >= 0 && at.y >= 0 && at.x < frame.width && at.y < frame.height;
}

void Control::removeFromSuperview()
{
    if (m_window)
        m_window->remove(*this);
}

void Control::sendAction()
{
    // A copy: the action may destroy this control.
    if (Action const action = m_action)
        action(*this);
}

} // namespace plat::ui
