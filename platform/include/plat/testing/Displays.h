#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <optional>
#include <string>
#include <vector>

#include "plat/gfx/Geometry.h"
#include "plat/ui/Display.h"

namespace plat::testing {

// One display of a configured list (plat/ui/Display.h).
struct DisplayDescription {
    ui::DirectDisplayID id { 0 };
    // Global display space: top left of the main display, y down.
    ui::Rect bounds;
    // Millimetres; zero when not known.
    gfx::Size physicalSize;
    // None: the display's mode cannot be read.
    std::optional<std::string> pixelEncoding;
    // 1 grey, 3 RGB; 0: the colour space cannot be read.
    int colorComponents { 3 };
};

// While one lives the displays are these (the first is the main display),
// instead of those of the screens; the list before comes back when it goes.
// An empty list leaves no active display.
class DisplayConfiguration {
public:
    explicit DisplayConfiguration(std::vector<DisplayDescription> displays);
    ~DisplayConfiguration();
    DisplayConfiguration(DisplayConfiguration const&) = delete;
    DisplayConfiguration& operator=(DisplayConfiguration const&) = delete;

private:
    std::optional<std::vector<DisplayDescription>> m_previous;
};

} // namespace plat::testing
