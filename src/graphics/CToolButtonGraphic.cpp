/*
 * Gives each button state one of two looks: a plain fill in the window face colour, or DrawSkin
 * with flags that vary by state. Several states forward to another, and the calls are virtual, so
 * a subclass that overrides DrawNormalOn also changes the pressed faces and the normal neutral
 * one.
 */
#include "graphics/CToolButtonGraphic.h"

#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"

namespace Dravon {

CToolButtonGraphic::~CToolButtonGraphic() = default;

// The object comes from a plain new, so the caller must take ownership.
CButtonGraphic* CToolButtonGraphic::Make() { return new CToolButtonGraphic(); }

void CToolButtonGraphic::GetInterior(CRectL& interior) const
{
    // Both insets take 4 pixels from the width and 4 from the height, so the pressed interior
    // moves without changing size.
    bool const shifted = GetState() == kButtonStatePress && GetShiftButtonOnClick();
    interior = InsetBounds(shifted ? CRectL(3, 3, 1, 1) : CRectL(2, 2, 2, 2));
}

void CToolButtonGraphic::GetOutset(CRectL& outset) const { outset = CRectL(2, 2, 2, 2); }

int CToolButtonGraphic::DefaultInteriorWidth() const { return 23; }

int CToolButtonGraphic::DefaultInteriorHeight() const { return 19; }

bool CToolButtonGraphic::TransparentButton() const { return false; }

void CToolButtonGraphic::DrawDefaulted(CSystemPort& port) const { DrawNormalOff(port); }

void CToolButtonGraphic::DrawNormalOff(CSystemPort& port) const { FillWindowFace(port); }

void CToolButtonGraphic::DrawNormalOn(CSystemPort& port) const { DrawSkin(port, false, true, true, false, false); }

void CToolButtonGraphic::DrawNormalNeutral(CSystemPort& port) const { DrawNormalOn(port); }

void CToolButtonGraphic::DrawPressOff(CSystemPort& port) const { DrawNormalOn(port); }

void CToolButtonGraphic::DrawPressOn(CSystemPort& port) const { DrawPressOff(port); }

void CToolButtonGraphic::DrawPressNeutral(CSystemPort& port) const { DrawPressOn(port); }

// Differs from DrawRolloverOn in the second flag alone.
void CToolButtonGraphic::DrawRolloverOff(CSystemPort& port) const
{
    DrawSkin(port, false, false, true, false, true);
}

void CToolButtonGraphic::DrawRolloverOn(CSystemPort& port) const { DrawSkin(port, false, true, true, false, true); }

void CToolButtonGraphic::DrawRolloverNeutral(CSystemPort& port) const { DrawRolloverOn(port); }

void CToolButtonGraphic::DrawInactiveOff(CSystemPort& port) const { FillWindowFace(port); }

// The only skin drawn with the third flag false.
void CToolButtonGraphic::DrawInactiveOn(CSystemPort& port) const
{
    DrawSkin(port, false, false, false, false, false);
}

void CToolButtonGraphic::DrawInactiveNeutral(CSystemPort& port) const { DrawInactiveOn(port); }

void CToolButtonGraphic::FillWindowFace(CSystemPort& port) const
{
    port.FillRect(GetBounds(), CDrawTools::Get(true)->Brush_WindowFace());
}

} // namespace Dravon
