/*
 * Answers where the mouse is and whether a button is down, either live from the platform's input
 * state or from queued events. TrackMouseLocation joins the two: it looks at the event queue
 * first, takes the position from the event it finds, and falls back on the live location when the
 * wait runs out. Positions leave here converted from platform screen coordinates to global ones.
 */
#include "windows/CMouse.h"

#include "core/PlatformGeometry.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"
#include "plat/ui/Window.h"

namespace Dravon {

CPointD CMouse::Location() { return TranslateScreenCGToCPointD(plat::ui::InputState::mouseLocation()); }

bool CMouse::ButtonDown() { return (plat::ui::InputState::pressedMouseButtons() & 0x7) != 0; }

CPointD CMouse::EventLocation(plat::ui::Event const& event)
{
    plat::ui::Point where = event.locationInWindow;
    // With window number 0, or when no window has that number, the location is taken as already
    // being on the screen.
    if (event.windowNumber != 0)
        if (plat::ui::Window const* window = plat::ui::Window::withNumber(event.windowNumber))
            where = window->convertBaseToScreen(where);
    return TranslateScreenCGToCPointD(where);
}

bool CMouse::TrackMouseLocation(double timeout, CPointD& where)
{
    using enum plat::ui::EventType;
    using plat::ui::eventMaskOf;
    plat::ui::Application& application = plat::ui::Application::shared();

    plat::ui::EventMask const following = eventMaskOf(LeftMouseUp) | eventMaskOf(RightMouseUp)
        | eventMaskOf(MouseMoved) | eventMaskOf(LeftMouseDragged) | eventMaskOf(RightMouseDragged);
    // A NaN time-out waits not at all.
    double const until = timeout > 0.0 ? plat::loop::Clock::now() + timeout : plat::loop::kDistantPast;
    // The last argument leaves the event in the queue, so a release seen here can still be handled
    // by whoever reads events next.
    if (plat::ui::EventPtr const event
        = application.nextEvent(following, until, plat::loop::kEventTrackingMode, false)) {
        where = EventLocation(*event);
        // A release on its way ends the press, even while the button's state
        // (which follows the events taken) still says down.
        if (event->type == LeftMouseUp || event->type == RightMouseUp)
            return false;
        // Takes the drag just seen off the queue without waiting; left there, it would answer the
        // next call again at the same place.
        if (event->type == LeftMouseDragged || event->type == RightMouseDragged)
            application.nextEvent(eventMaskOf(event->type), plat::loop::kDistantPast, plat::loop::kEventTrackingMode,
                                  true);
        return ButtonDown();
    }

    where = Location();
    plat::ui::EventMask const buttons = eventMaskOf(LeftMouseDown) | eventMaskOf(LeftMouseUp)
        | eventMaskOf(RightMouseDown) | eventMaskOf(RightMouseUp) | eventMaskOf(OtherMouseDown)
        | eventMaskOf(OtherMouseUp);
    // A look without waiting, for presses and releases of any button, other buttons included,
    // which the first look leaves out.
    bool const pending
        = application.nextEvent(buttons, plat::loop::kDistantPast, plat::loop::kEventTrackingMode, false) != nullptr;
    return !pending && ButtonDown();
}

} // namespace Dravon
