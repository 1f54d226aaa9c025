// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/Screen.h"

#include <utility>

#include "plat/testing/Screens.h"
#include "ui/ApplicationNotices.h"

namespace plat::ui {

namespace {

// One screen, whose visible part is shorter than its frame by the menu bar.
std::vector<Screen> defaultScreens()
{
    Rect const frame { { 0, 0 }, 1440, 900 };
    Rect const visible { { 0, 0 }, 1440, 900 - Screen::kMenuBarHeight };
    return { { frame, visible, 1.0, 1 } };
}

std::vector<Screen>& configured()
{
    static std::vector<Screen> screens = defaultScreens();
    return screens;
}

} // namespace

std::vector<Screen> Screen::screens()
{
    return configured();
}

// The first screen of the list is the main one. With no screens, the answer is a screen with every
// field zero.
Screen Screen::mainScreen()
{
    std::vector<Screen> const& screens = configured();
    return screens.empty() ? Screen { {}, {}, 0.0, 0 } : screens.front();
}

} // namespace plat::ui

namespace plat::testing {

// The list may be empty, for a machine without screens. It is swapped in before the notice, so
// listeners already see the new screens.
ScreenConfiguration::ScreenConfiguration(std::vector<ui::Screen> screens)
{
    m_previous = std::exchange(ui::configured(), std::move(screens));
    ui::detail::noteScreensChanged();
}

// Nested configurations must end in reverse order, as each puts back the list it found.
ScreenConfiguration::~ScreenConfiguration()
{
    ui::configured() = std::move(m_previous);
    ui::detail::noteScreensChanged();
}

} // namespace plat::testing
