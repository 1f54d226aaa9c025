#pragma once

#include "controls/CCustomButton.h"
#include "graphics/EButtonStyle.h"

namespace Dravon {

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
