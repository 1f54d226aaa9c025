#pragma once

#include "core/Forward.h"
#include "plat/ui/Point.h"
#include "plat/ui/Rect.h"

// Where the system's geometry meets the platform's.
//
// The system's screen coordinates have their origin at the top left of the
// main screen and y growing downwards; the platform's global coordinates have
// theirs at the bottom left of the main screen and y growing upwards:
//
//      system                      platform
//      (0,0) ──► x                 y ▲
//        │                           │
//        ▼ y                      (0,0) ──► x
//
// so a y turns into H - y, and a rectangle's top into H - bottom, where H is
// the height of the main screen (the first in the platform's list), asked of
// the platform at every call: screens come and go. With no screen at all H is
// 0 and the translations only negate y.
//
// Integer results truncate toward zero (saturating, as CoordinateCast does).
// Going to the system, a rectangle's right and bottom are its truncated left
// and top plus its size, so a platform rectangle of integral size keeps that
// size whatever the fraction of its origin.

plat::ui::Rect TranslateScreenCRecttoCG(Dravon::CRectL const& rect);
plat::ui::Rect TranslateScreenCRecttoCG(Dravon::CRectD const& rect);
Dravon::CRectL TranslateScreenCGtoCRect(plat::ui::Rect const& rect);
plat::ui::Point TranslateScreenCPointToCG(Dravon::CPointL const& point);
plat::ui::Point TranslateScreenCPointToCG(Dravon::CPointD const& point);
Dravon::CPointL TranslateScreenCGToCPoint(plat::ui::Point const& point);
// Without truncation: mouse locations keep their fractions.
Dravon::CPointD TranslateScreenCGToCPointD(plat::ui::Point const& point);

namespace Dravon {

// A region coordinate (hundredths of a pixel) as a platform float.
double ToCGFloat(int units);

} // namespace Dravon
