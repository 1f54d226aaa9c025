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

} // namespace Dravon
