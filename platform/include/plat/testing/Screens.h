#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <vector>

#include "plat/ui/Screen.h"

namespace plat::testing {

// While one lives the stand-in has these screens (the first is the primary)
// instead of its own; the configuration before comes back when it goes.
// An empty list leaves the stand-in without any screen.
class ScreenConfiguration {
public:
    explicit ScreenConfiguration(std::vector<ui::Screen> screens);
    ~ScreenConfiguration();
    ScreenConfiguration(ScreenConfiguration const&) = delete;
    ScreenConfiguration& operator=(ScreenConfiguration const&) = delete;

private:
    std::vector<ui::Screen> m_previous;
};

} // namespace plat::testing
