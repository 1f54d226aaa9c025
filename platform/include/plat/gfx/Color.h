#pragma once

#include "plat/gfx/Object.h"

namespace plat::gfx {

// A platform colour: device RGB components and alpha, each 0...1. Immutable
// and counted.
class Color : public Object {
public:
    // Components outside 0...1 are taken to the nearest end.
    static Ref<Color> WithRGBA(double red, double green, double blue, double alpha);
    static Ref<Color> White();
    static Ref<Color> Black();

    double Red() const { return m_red; }
    double Green() const { return m_green; }
    double Blue() const { return m_blue; }
    double Alpha() const { return m_alpha; }

private:
    Color(double red, double green, double blue, double alpha);

    double m_red;
    double m_green;
    double m_blue;
    double m_alpha;
};

// Set the colour as the fill or stroke colour of the current context
// (GraphicsContext::Current). A null colour, or no current context, sets
// nothing, as a message to no object does nothing.
void SetFill(Color const* color);
void SetStroke(Color const* color);

} // namespace plat::gfx
