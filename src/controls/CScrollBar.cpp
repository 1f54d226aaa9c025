#include "controls/CScrollBar.h"

#include "graphics/ThemeMetrics.h"

namespace Dravon {

int CScrollBar::DefaultThickness() { return ThemeItemSize(0); }

int CScrollBar::DefaultOverlap() { return ThemeItemSize(9); }

} // namespace Dravon
