/*
 * Prepares a platform context for drawing with a port's tools: it finds the target and applies
 * dashes and colours.
 */
#include "graphics/ToolApplication.h"

#include "graphics/CSystemPort.h"
#include "graphics/CTexture.h"
#include "graphics/PlatformColors.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

// Folds two failures, no platform port and a port without a context, into one null, so callers
// need a single test.
plat::gfx::GraphicsContext* ApplicationTarget(CSystemPort const& port)
{
    plat::gfx::GraphicsContext* const osPort = port.GetOSPort();
    return osPort && osPort->GraphicsPort() ? osPort : nullptr;
}

void ApplyTextureDash(plat::gfx::Context& context, CTexture const& texture)
{
    std::vector<double> const& lengths = texture.GetLengths();
    // With fewer than two lengths the context keeps whatever dash it already had; nothing is reset
    // to a solid line here.
    if (lengths.size() >= 2)
        context.SetLineDash(texture.GetPhase(), lengths.data(), lengths.size());
}

void SetOSStrokeColor(plat::gfx::Context& context, RGBColor const& color)
{
    ARGBColor c;
    RGBColorToARGBColor(color, c);
    context.SetRGBStrokeColor(c.red, c.green, c.blue, 1.0);
}

void SetOSFillColor(plat::gfx::Context& context, RGBColor const& color)
{
    ARGBColor c;
    RGBColorToARGBColor(color, c);
    context.SetRGBFillColor(c.red, c.green, c.blue, 1.0);
}

} // namespace Dravon
