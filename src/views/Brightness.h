#pragma once

#include "graphics/CColor.h"

namespace Dravon {

// The interface's brightness (CProcess::GetBrightness; 1.0 without a
// process), by which some panes darken their theme colours.
double InterfaceBrightness();
// Each of the colour's three channels multiplied by `factor` (truncated,
// kept within 0 ... 255).
CColor ScaledColor(CColor color, double factor);
// The grey whose three channels are trunc(level), kept within 0 ... 255.
CColor GreyColor(double level);

} // namespace Dravon
