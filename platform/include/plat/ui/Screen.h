#pragma once

#include <cstdint>
#include <vector>

#include "plat/ui/Rect.h"

namespace plat::ui {

// A display as the platform describes it, in screen coordinates (origin at
// the bottom left of the primary screen, y up). The visible frame leaves out
// the menu bar (on the primary screen) and the dock.
//
// There is no display: the stand-in has one 1440 x 900 screen with a
// 22-point menu bar at its top, unless a test sets others, or none at all, as
// on a machine with no display attached (plat/testing/Screens.h).
struct Screen {
    // The height of the menu bar at the top of the primary screen.
    static constexpr double kMenuBarHeight = 22.0;

    Rect frame;
    Rect visibleFrame;
    double backingScaleFactor { 1.0 };
    std::uint32_t displayID { 0 };

    friend bool operator==(Screen const&, Screen const&) = default;

    // Every screen, the primary (with the menu bar) first; empty when there
    // is no screen.
    static std::vector<Screen> screens();
    // The primary screen; with no screen, a screen whose every field is zero.
    static Screen mainScreen();
};

} // namespace plat::ui
