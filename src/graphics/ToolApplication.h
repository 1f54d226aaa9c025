#pragma once

#include "graphics/CColor.h"

namespace plat::gfx {
class Context;
class GraphicsContext;
} // namespace plat::gfx

// What pens, brushes and draw states share when they apply themselves to a
// port's platform context.
namespace Dravon {

class CSystemPort;
class CTexture;

// The port's platform graphics object when it has a 2-D context; else null,
// and the caller sets nothing.
plat::gfx::GraphicsContext* ApplicationTarget(CSystemPort const& port);

// The texture's dash, when it has two lengths or more. One length is no
// dash at all, and no lengths leave the context's dash as it is.
void ApplyTextureDash(plat::gfx::Context& context, CTexture const& texture);

// The colour's channels / 65535 with alpha 1.
void SetOSStrokeColor(plat::gfx::Context& context, RGBColor const& color);
void SetOSFillColor(plat::gfx::Context& context, RGBColor const& color);

} // namespace Dravon
