#pragma once

namespace Dravon {

// The style of a skinned button's face (the layout constants
// "kButtonStyle_..."); CButtonGraphic::MakeStyle makes the graphic of a
// style.
enum EButtonStyle : int {
    kButtonStyle_Default = 0,
    kButtonStyle_Bevel = 1,
    kButtonStyle_Push = 2,
    kButtonStyle_Check = 3,
    kButtonStyle_Radio = 4,
    kButtonStyle_Round = 5,
    kButtonStyle_SmallCheck = 6,
    kButtonStyle_SmallRadio = 7,
    kButtonStyle_SmallRound = 8,
    kButtonStyle_Disclosure = 9,
    kButtonStyle_Tool = 10,
    kButtonStyle_None = 11,
};

} // namespace Dravon
