#pragma once

#include "core/CRectL.h"

namespace Dravon {

// The parts of a control with a drop-down button at its right end, as wide
// as the theme's button for the rectangle's height (DropDownButtonWidth):
//
//   +---------------------------+------+
//   | item frame                | \/   |
//   +---------------------------+------+
//                                 button
CRectL DropDownItemFrame(CRectL const& rect);
CRectL DropDownButtonRect(CRectL const& rect);
// The rectangle moved in by `inset` on every side.
CRectL InsetBy(CRectL const& rect, int inset);

} // namespace Dravon
