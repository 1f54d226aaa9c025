#pragma once

// A key-down event as the platform delivers it to a window, for tests that
// hand events to windows and controls themselves.

#include <string>

#include "plat/ui/Event.h"

namespace plat::testing {

inline ui::Event KeyDownEvent(std::u16string characters, ui::ModifierFlags modifiers = 0)
{
    ui::Event event;
    event.type = ui::EventType::KeyDown;
    event.characters = event.charactersIgnoringModifiers = characters;
    event.modifierFlags = modifiers;
    return event;
}

} // namespace plat::testing
