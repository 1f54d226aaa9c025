#include "plat/ui/InputState.h"

#include "plat/ui/Window.h"
#include "ui/InputTracking.h"
#include "ui/Keyboard.h"

namespace plat::ui {

using detail::kModifierKeys;
using detail::ModifierKey;

namespace {

InputState::KeyMap gKeys {};
ModifierFlags gModifiers = 0;
unsigned gButtons = 0;
Point gMouse;

// The modifier flags that belong to the keyboard rather than to one device.
constexpr ModifierFlags kDeviceIndependentFlags = 0xFFFF0000;

void setKey(KeyCode code, bool down)
{
    if (code > 127)
        return;
    std::uint8_t const bit = static_cast<std::uint8_t>(1u << (code % 8));
    if (down)
        gKeys[code / 8] |= bit;
    else
        gKeys[code / 8] &= static_cast<std::uint8_t>(~bit);
}

unsigned buttonOf(EventType type)
{
    switch (type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
        return 1u;
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
        return 2u;
    default:
        return 4u;
    }
}

bool hasMousePosition(EventType type)
{
    auto const t = static_cast<std::uint32_t>(type);
    return (t >= 1 && t <= 9) || type == EventType::ScrollWheel || (t >= 25 && t <= 27);
}

} // namespace

InputState::KeyMap InputState::keyMap()
{
    return gKeys;
}

bool InputState::isKeyDown(KeyCode code)
{
    return code <= 127 && (gKeys[code / 8] & (1u << (code % 8))) != 0;
}

ModifierFlags InputState::modifierFlags()
{
    return gModifiers;
}

unsigned InputState::pressedMouseButtons()
{
    return gButtons;
}

Point InputState::mouseLocation()
{
    return gMouse;
}

namespace detail {

void trackInput(Event const& event)
{
    // Events the program makes for itself carry no input state.
    if (event.type == EventType::ApplicationDefined)
        return;

    gModifiers = event.modifierFlags & kDeviceIndependentFlags;
    // The modifier keys are down exactly while their flags are set (the left
    // key stands for either).
    for (ModifierKey const& m : kModifierKeys)
        setKey(m.code, (gModifiers & m.flag) != 0);

    switch (event.type) {
    case EventType::KeyDown:
        setKey(event.keyCode, true);
        break;
    case EventType::KeyUp:
        setKey(event.keyCode, false);
        break;
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown:
        gButtons |= buttonOf(event.type);
        break;
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
    case EventType::OtherMouseUp:
        gButtons &= ~buttonOf(event.type);
        break;
    default:
        break;
    }

    // A location in a window that is gone says nothing of where the
    // pointer is.
    if (hasMousePosition(event.type)) {
        if (event.windowNumber == 0)
            gMouse = event.locationInWindow;
        else if (Window const* window = Window::withNumber(event.windowNumber))
            gMouse = window->convertBaseToScreen(event.locationInWindow);
    }
}

void resetInput()
{
    gKeys = {};
    gModifiers = 0;
    gButtons = 0;
    gMouse = {};
}

} // namespace detail

} // namespace plat::ui
