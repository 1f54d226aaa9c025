#pragma once

#include "controls/CCustomButton.h"

namespace Dravon {

// The style of a skinned button's face.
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

// A custom button whose face is drawn in a style. So far it keeps the style
// only; the face's graphic comes with the button graphics.
class CButton : public CCustomButton {
public:
    CButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
            EButtonStyle style, EButtonKind kind, EButtonValue value);

    EButtonStyle GetStyle() const { return mStyle; }

private:
    EButtonStyle mStyle;
};

} // namespace Dravon
