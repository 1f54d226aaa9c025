#include "plat/ui/Control.h"

#include "plat/ui/Window.h"

namespace plat::ui {

Control::Control(Rect frame)
    : m_frame(frame)
{
}

Control::~Control() = default;

void Control::sendAction()
{
    // A copy: the action may destroy this control.
    if (Action const action = m_action)
        action(*this);
}

} // namespace plat::ui
