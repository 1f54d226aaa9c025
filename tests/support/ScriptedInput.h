#pragma once

// Hands the scripted user's input to the program as an application loop
// does: every event the script gives, one after the other, sent through the
// application's own routing, until none comes for a second of virtual time.

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Control.h"
#include "plat/ui/Window.h"

namespace plat::testing {

inline void DeliverScriptedInput()
{
    ui::Application& application = ui::Application::shared();
    while (ui::EventPtr const event
           = application.nextEvent(ui::kEventMaskAny, loop::Clock::now() + 1.0, loop::kDefaultMode, true))
        application.sendEvent(event);
}

// The centre of a control on the screen (its window's content is flipped);
// the control's own centre when it is in no window.
inline ui::Point ScreenCentreOf(ui::Control const& control)
{
    ui::Rect const frame = control.frame();
    ui::Point const centre { frame.origin.x + frame.width / 2, frame.origin.y + frame.height / 2 };
    ui::Window const* const window = control.window();
    if (!window)
        return centre;
    return window->convertBaseToScreen({ centre.x, window->contentRect().height - centre.y });
}

} // namespace plat::testing
