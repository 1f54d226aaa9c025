#pragma once

namespace Dravon {

// The look of a button or a control part, in the order of the six pictures
// of an icon set and of the button graphics' state draws.
enum EButtonState : int {
    kButtonStateNormal = 0,
    kButtonStatePress = 1,
    kButtonStateRollover = 2,
    kButtonStateInactive = 3,
    kButtonStateDisabled = 4,
    kButtonStateDisactive = 5, // disabled and inactive
};

// The look of a button from its state: not enabled, disabled or disactive
// by activity; enabled but inactive, inactive; else pressed over rolled
// over over normal.
constexpr EButtonState MakeButtonState(bool enabled, bool active, bool pressed, bool rollover)
{
    if (!enabled)
        return active ? kButtonStateDisabled : kButtonStateDisactive;
    if (!active)
        return kButtonStateInactive;
    if (pressed)
        return kButtonStatePress;
    return rollover ? kButtonStateRollover : kButtonStateNormal;
}

} // namespace Dravon
