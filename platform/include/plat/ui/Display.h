#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Geometry.h"
#include "plat/ui/Rect.h"

namespace plat::ui {

// The displays as the platform's display services describe them, by display
// id. Their bounds are in the displays' global space: origin at the top
// left of the main display, y down, in pixels.
//
// The active displays are those of the screens (plat/ui/Screen.h), each
// with the screen's display id, its frame flipped into that space, a
// physical size of 72 pixels per inch, the 32-bit pixel encoding
// "--------RRRRRRRRGGGGGGGGBBBBBBBB" and an RGB colour space, unless a test
// sets a display list of its own, or none (plat/testing/Displays.h). The main
// display is the first of the list.
using DirectDisplayID = std::uint32_t;

// Writes up to `maxDisplays` active display ids to `displays` (none when it
// is null) and the number of active displays, or of the ids written when
// fewer, to `count`. Answers 0.
int getActiveDisplayList(std::uint32_t maxDisplays, DirectDisplayID* displays, std::uint32_t* count);
// The main display's id; 0 when there is no display.
DirectDisplayID mainDisplayID();
// Zero for an id that names no display.
Rect displayBounds(DirectDisplayID display);
// In millimetres; zero when not known.
gfx::Size displayScreenSize(DirectDisplayID display);
// The pixel encoding of the display's current mode; none when the display
// has no mode or the encoding is not known.
std::optional<std::string> displayPixelEncoding(DirectDisplayID display);
// Null when the display's colour space cannot be read.
gfx::Ref<gfx::ColorSpace> displayColorSpace(DirectDisplayID display);

} // namespace plat::ui
