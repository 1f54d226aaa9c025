/*
 * Builds colours from four components, each passed through ClampUnit on construction, and hands a
 * colour's components to the port of the current graphics context for filling or stroking.
 */
#include "plat/gfx/Color.h"

#include "gfx/Unit.h"
#include "plat/gfx/GraphicsContext.h"

namespace plat::gfx {

Color::Color(double red, double green, double blue, double alpha)
    : Object(ObjectKind::Color), m_red(ClampUnit(red)), m_green(ClampUnit(green)), m_blue(ClampUnit(blue)),
      m_alpha(ClampUnit(alpha))
{
}

Ref<Color> Color::WithRGBA(double red, double green, double blue, double alpha)
{
    return Ref<Color>::Adopt(new Color(red, green, blue, alpha));
}

Ref<Color> Color::White() { return WithRGBA(1, 1, 1, 1); }
Ref<Color> Color::Black() { return WithRGBA(0, 0, 0, 1); }

void SetFill(Color const* color)
{
    GraphicsContext* current = GraphicsContext::Current();
    // With a null colour or no current context the call does nothing, so the colour set before
    // stays in force.
    if (color && current)
        current->GraphicsPort()->SetRGBFillColor(color->Red(), color->Green(), color->Blue(), color->Alpha());
}

void SetStroke(Color const* color)
{
    GraphicsContext* current = GraphicsContext::Current();
    if (color && current)
        current->GraphicsPort()->SetRGBStrokeColor(color->Red(), color->Green(), color->Blue(), color->Alpha());
}

} // namespace plat::gfx
