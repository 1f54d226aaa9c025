/*
 * Draws a bevel button's face by reducing its states to three looks: raised, pressed, and pressed
 * but disabled. DrawNormalOff, DrawNormalOn and DrawInactiveOn call DrawBevel with the flags for
 * one look, and the other state methods forward to them, some in two steps. The forwarding calls
 * are virtual, so a subclass that overrides one of these methods also changes the states that lead
 * to it.
 */
#include "graphics/CBevelButtonGraphic.h"

#include "core/UpperLayers.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"

namespace Dravon {

CBevelButtonGraphic::~CBevelButtonGraphic() = default;

CButtonGraphic* CBevelButtonGraphic::Make() { return new CBevelButtonGraphic(); }

void CBevelButtonGraphic::GetInterior(CRectL& interior) const
{
    // The same 2 on each side that GetOutset reports; change the two together.
    interior = InsetBounds(CRectL(2, 2, 2, 2));
}

void CBevelButtonGraphic::GetOutset(CRectL& outset) const { outset = CRectL(2, 2, 2, 2); }

int CBevelButtonGraphic::DefaultInteriorWidth() const { return 23; }

int CBevelButtonGraphic::DefaultInteriorHeight() const { return 19; }

void CBevelButtonGraphic::DrawNormalOff(CSystemPort& port) const { DrawBevel(port, false, true); }

void CBevelButtonGraphic::DrawNormalOn(CSystemPort& port) const { DrawBevel(port, true, true); }

void CBevelButtonGraphic::DrawNormalNeutral(CSystemPort& port) const { DrawNormalOff(port); }

void CBevelButtonGraphic::DrawPressOff(CSystemPort& port) const { DrawNormalOn(port); }

void CBevelButtonGraphic::DrawPressOn(CSystemPort& port) const { DrawNormalOff(port); }

void CBevelButtonGraphic::DrawPressNeutral(CSystemPort& port) const { DrawPressOn(port); }

void CBevelButtonGraphic::DrawRolloverOff(CSystemPort& port) const { DrawNormalOff(port); }

void CBevelButtonGraphic::DrawRolloverOn(CSystemPort& port) const { DrawNormalOff(port); }

void CBevelButtonGraphic::DrawRolloverNeutral(CSystemPort& port) const { DrawRolloverOff(port); }

void CBevelButtonGraphic::DrawInactiveOff(CSystemPort& port) const { DrawNormalOff(port); }

void CBevelButtonGraphic::DrawInactiveOn(CSystemPort& port) const { DrawBevel(port, true, false); }

void CBevelButtonGraphic::DrawInactiveNeutral(CSystemPort& port) const { DrawInactiveOn(port); }

void CBevelButtonGraphic::DrawBevel(CSystemPort& port, bool pressed, bool enabled) const
{
    if (!ViewsLayer().IsContextPort(port))
        return;
    // The fill has to come first, since it covers the whole bounds and would paint over the skin.
    port.FillRect(GetBounds(), CDrawTools::Get(true)->Brush_WindowFace());
    DrawSkin(port, false, pressed, enabled, false, false);
}

} // namespace Dravon
