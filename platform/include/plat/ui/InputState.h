#pragma once

#include <array>
#include <cstdint>

#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Point.h"

namespace plat::ui {

// The live state of the keyboard and the mouse: which keys and buttons are
// down, the modifiers held and where the pointer is. It follows the input
// events as the application takes them from its queue, so what a program
// reads here always agrees with the events it has seen: between taking a
// mouse-down and its mouse-up the button is down.
class InputState {
public:
    // The platform's 128-bit key map: bit (code % 8) of byte (code / 8) is
    // set while the key with that virtual key code is down.
    using KeyMap = std::array<std::uint8_t, 16>;

    static KeyMap keyMap();

    // False for codes past the key map (above 127).
    static bool isKeyDown(KeyCode code);

    static ModifierFlags modifierFlags();

    // Bit 0 the left button, bit 1 the right, bit 2 any other.
    static unsigned pressedMouseButtons();

    // On the screen (origin bottom left, y up).
    static Point mouseLocation();
};

} // namespace plat::ui
