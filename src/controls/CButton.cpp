#include "controls/CButton.h"

namespace Dravon {

CButton::CButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CCustomButton(parent, frame, options, binding, id, kind, value)
    , mStyle(style)
{
}

} // namespace Dravon
