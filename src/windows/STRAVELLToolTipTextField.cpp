/*
 * Draws the tip's label and then a light frame on top of it, saving and restoring the graphics
 * state so that the fill colour does not affect later drawing.
 */
#include "windows/STRAVELLToolTipTextField.h"

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

namespace {

constexpr double kFrameWhite = 0.925;

} // namespace

STRAVELLToolTipTextField::STRAVELLToolTipTextField(plat::ui::Rect frame) : TextField(frame, u"", false) {}

void STRAVELLToolTipTextField::drawRect(plat::ui::Rect dirty)
{
    TextField::drawRect(dirty);
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    // Without a current graphics context the frame is left out.
    if (!current)
        return;
    plat::gfx::Context& context = *current->GraphicsPort();
    context.SaveGState();
    context.SetRGBFillColor(kFrameWhite, kFrameWhite, kFrameWhite, 1.0);
    plat::gfx::FrameRect(dirty);
    context.RestoreGState();
}

} // namespace Dravon
