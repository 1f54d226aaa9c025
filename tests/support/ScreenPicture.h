#pragma once

// What a person would see of stand-in windows on the screen: each window's
// content raster at its place, composited as the window server would.

#include <vector>

#include "core/CRectL.h"
#include "support/ApprovedPicture.h"

namespace plat::ui {
class Window;
}

namespace Dravon {
class CWindow;
}

namespace Dravon::test {

// The global rectangle of the screen (origin at the top left of the main
// screen, y down) with the windows' content drawn in it, from the first
// (at the back) to the last, each with its alpha, over an opaque grey
// desktop, and over them what was drawn on the desktop's overlay, when
// there is one. Window frames and shadows are not drawn; rasters are taken
// one pixel a point.
ArgbRaster ScreenPicture(std::vector<plat::ui::Window const*> const& windows, CRectL const& area);

// A framework window drawn afresh (all of it invalidated and displayed)
// and its part of the screen with `border` more on every side.
ArgbRaster WindowPicture(CWindow& window, int border);

} // namespace Dravon::test
