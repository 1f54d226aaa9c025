/*
 * Draws a button as a flat face with a single chevron on it. The state methods all end in
 * DrawChevron, directly or through another state's method, and pass it nothing but the direction.
 * The look for the current state is chosen later, when PlotStateIcon is handed the whole icon set.
 */
#include "graphics/CDisclosureButtonGraphic.h"

#include "graphics/CDrawTools.h"

namespace Dravon {

CDisclosureButtonGraphic::~CDisclosureButtonGraphic() = default;

CButtonGraphic* CDisclosureButtonGraphic::Make() { return new CDisclosureButtonGraphic(); }

void CDisclosureButtonGraphic::GetInterior(CRectL& interior) const
{
    interior = InsetBounds(Outset());
}

void CDisclosureButtonGraphic::GetOutset(CRectL& outset) const { outset = CRectL(1, 1, 1, 1); }

int CDisclosureButtonGraphic::DefaultInteriorWidth() const { return 15; }

int CDisclosureButtonGraphic::DefaultInteriorHeight() const { return 14; }

bool CDisclosureButtonGraphic::TransparentButton() const { return true; }

void CDisclosureButtonGraphic::DrawNormalOff(CSystemPort& port) const { DrawChevron(port, false); }

void CDisclosureButtonGraphic::DrawNormalOn(CSystemPort& port) const { DrawChevron(port, true); }

// Neutral shares the up chevron with on. The call is virtual, so a subclass that overrides
// DrawNormalOn changes this look and both DrawRolloverOn and DrawRolloverNeutral too.
void CDisclosureButtonGraphic::DrawNormalNeutral(CSystemPort& port) const { DrawNormalOn(port); }

void CDisclosureButtonGraphic::DrawPressOff(CSystemPort& port) const { DrawChevron(port, false); }

void CDisclosureButtonGraphic::DrawPressOn(CSystemPort& port) const { DrawChevron(port, true); }

void CDisclosureButtonGraphic::DrawPressNeutral(CSystemPort& port) const { DrawPressOn(port); }

void CDisclosureButtonGraphic::DrawRolloverOff(CSystemPort& port) const { DrawNormalOff(port); }

void CDisclosureButtonGraphic::DrawRolloverOn(CSystemPort& port) const { DrawNormalOn(port); }

void CDisclosureButtonGraphic::DrawRolloverNeutral(CSystemPort& port) const { DrawRolloverOn(port); }

void CDisclosureButtonGraphic::DrawInactiveOff(CSystemPort& port) const { DrawChevron(port, false); }

void CDisclosureButtonGraphic::DrawInactiveOn(CSystemPort& port) const { DrawChevron(port, true); }

void CDisclosureButtonGraphic::DrawInactiveNeutral(CSystemPort& port) const { DrawInactiveOn(port); }

void CDisclosureButtonGraphic::DrawChevron(CSystemPort& port, bool up) const
{
    // The face goes down first, since filling it after the icon would cover the chevron.
    FillFace(port);
    // Passing true makes the tools when there are none, so the result can be dereferenced.
    CDrawTools& tools = *CDrawTools::Get(true);
    CIconSet const& set = up ? tools.IconSet_DiscloseChevronUp() : tools.IconSet_DiscloseChevronDown();
    PlotStateIcon(port, set);
}

} // namespace Dravon
