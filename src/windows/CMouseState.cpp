#include "windows/CMouseState.h"

#include "plat/ui/Event.h"
#include "plat/ui/InputState.h"

namespace Dravon {
namespace {

// A location in a window's base coordinates needs the window; until the
// window layer maps them, the live mouse location (which follows the events
// taken) stands for it.
CPointD ScreenLocation(plat::ui::Event const& event)
{
    plat::ui::Point const where = event.windowNumber == 0 ? event.locationInWindow
                                                           : plat::ui::InputState::mouseLocation();
    return CPointD(where.x, where.y);
}

} // namespace

CMouseState::CMouseState(plat::ui::Event const& event)
    : mLocation(ScreenLocation(event)), mModifiers(CKeyboardMod::FromOSFlags(event.modifierFlags)),
      mTime(event)
{
}

CMouseState::CMouseState(CPointD const& location)
    : mLocation(location), mModifiers(CKeyboardMod::FromOSFlags(plat::ui::InputState::modifierFlags())),
      mTime(CSystemTime::Now())
{
}

bool CMouseState::HasValidMousePosition(plat::ui::Event const& event)
{
    using enum plat::ui::EventType;
    switch (event.type) {
    case LeftMouseDown:
    case LeftMouseUp:
    case RightMouseDown:
    case RightMouseUp:
    case MouseMoved:
    case LeftMouseDragged:
    case RightMouseDragged:
    case MouseEntered:
    case MouseExited:
    case ScrollWheel:
    case OtherMouseDown:
    case OtherMouseUp:
    case OtherMouseDragged:
        return true;
    default:
        return false;
    }
}

CMouseClick::CMouseClick(plat::ui::Event const& event)
    : CMouseState(event), mButton(ButtonOf(event)), mClickCount(event.clickCount)
{
}

int CMouseClick::ButtonOf(plat::ui::Event const& event)
{
    using enum plat::ui::EventType;
    switch (event.type) {
    case LeftMouseDown:
    case LeftMouseUp:
    case LeftMouseDragged:
        return 0;
    case RightMouseDown:
    case RightMouseUp:
    case RightMouseDragged:
        return 1;
    default:
        return 2;
    }
}

} // namespace Dravon
