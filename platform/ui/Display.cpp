// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/Display.h"

#include <algorithm>
#include <utility>

#include "plat/testing/Displays.h"
#include "plat/ui/Screen.h"
#include "ui/ApplicationNotices.h"

namespace plat::ui {

namespace {

using testing::DisplayDescription;

constexpr double kMillimetresPerInch = 25.4;
constexpr double kDefaultPixelsPerInch = 72.0;

// A configured display list; none: the screens' displays.
std::optional<std::vector<DisplayDescription>>& Configured()
{
    // No value and an empty list differ: the first falls back to the screens, the second means
    // that there are no displays.
    static std::optional<std::vector<DisplayDescription>> displays;
    return displays;
}

// The one source for the queries below, worked out afresh at each call, so a change of
// configuration or screens shows at the next query.
std::vector<DisplayDescription> Displays()
{
    if (Configured())
        return *Configured();
    std::vector<Screen> const screens = Screen::screens();
    double const mainHeight = screens.empty() ? 0.0 : screens.front().frame.height;
    std::vector<DisplayDescription> displays;
    for (Screen const& screen : screens) {
        DisplayDescription display;
        display.id = screen.displayID;
        // Screen frames measure y upwards from the main screen's bottom, display bounds downwards
        // from its top. With a main height of 900, a screen at y -100 and 800 high gets 900 -
        // (-100 + 800) = 200.
        display.bounds = {{screen.frame.origin.x, mainHeight - (screen.frame.origin.y + screen.frame.height)},
                          screen.frame.width, screen.frame.height};
        // At 72 to the inch, 1440 wide gives 20 inches, or 508 millimetres.
        display.physicalSize = {screen.frame.width / kDefaultPixelsPerInch * kMillimetresPerInch,
                                screen.frame.height / kDefaultPixelsPerInch * kMillimetresPerInch};
        display.pixelEncoding = "--------RRRRRRRRGGGGGGGGBBBBBBBB";
        display.colorComponents = 3;
        displays.push_back(display);
    }
    return displays;
}

std::optional<DisplayDescription> Find(DirectDisplayID id)
{
    for (DisplayDescription const& display : Displays())
        if (display.id == id)
            return display;
    return std::nullopt;
}

} // namespace

// With a null array the count is the full number of displays and maxDisplays is ignored; otherwise
// it is the number written. Three displays and room for two write two ids and report 2.
int getActiveDisplayList(std::uint32_t maxDisplays, DirectDisplayID* displays, std::uint32_t* count)
{
    std::vector<DisplayDescription> const all = Displays();
    std::uint32_t written = 0;
    if (displays) {
        for (DisplayDescription const& display : all) {
            if (written == maxDisplays)
                break;
            displays[written++] = display.id;
        }
    }
    if (count)
        *count = displays ? written : static_cast<std::uint32_t>(all.size());
    return 0;
}

DirectDisplayID mainDisplayID()
{
    std::vector<DisplayDescription> const all = Displays();
    // The list's first entry counts as the main display; 0 stands for none.
    return all.empty() ? 0 : all.front().id;
}

Rect displayBounds(DirectDisplayID id)
{
    std::optional<DisplayDescription> const display = Find(id);
    return display ? display->bounds : Rect{};
}

gfx::Size displayScreenSize(DirectDisplayID id)
{
    std::optional<DisplayDescription> const display = Find(id);
    return display ? display->physicalSize : gfx::Size{};
}

std::optional<std::string> displayPixelEncoding(DirectDisplayID id)
{
    std::optional<DisplayDescription> const display = Find(id);
    return display ? display->pixelEncoding : std::nullopt;
}

gfx::Ref<gfx::ColorSpace> displayColorSpace(DirectDisplayID id)
{
    std::optional<DisplayDescription> const display = Find(id);
    if (!display)
        return nullptr;
    switch (display->colorComponents) {
    case 1:
        return gfx::ColorSpace::CreateDeviceGray();
    case 3:
        return gfx::ColorSpace::CreateDeviceRGB();
    default:
        return nullptr;
    }
}

} // namespace plat::ui

namespace plat::testing {

// Keeps the list it replaces, so configurations nest; they have to end in the reverse order of
// their making to restore the right one.
DisplayConfiguration::DisplayConfiguration(std::vector<DisplayDescription> displays)
{
    m_previous = std::exchange(ui::Configured(), std::move(displays));
    ui::detail::noteScreensChanged();
}

DisplayConfiguration::~DisplayConfiguration()
{
    // Restored before the notice, so a delegate that asks for displays on hearing it gets the list
    // now in force.
    ui::Configured() = std::move(m_previous);
    ui::detail::noteScreensChanged();
}

} // namespace plat::testing
