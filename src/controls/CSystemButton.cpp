#include "controls/CSystemButton.h"

namespace Dravon {

unsigned int CSystemButton::gIgnoreSpacebar = 0;

CSystemButton::CSystemButton(CView& parent, CRectL const& frame, CRectL const& outset, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, CFont const& font, EButtonKind kind)
    : CPane(parent, frame, options, binding, id), CButtonControl(kind)
{
}

void CSystemButton::StopIgnoringSpacebar()
{
    if (gIgnoreSpacebar > 0)
        --gIgnoreSpacebar;
}

} // namespace Dravon
