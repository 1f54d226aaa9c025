// A saved window state from arbitrary bytes, applied to a window of any
// class and features on a desktop of none to three displays (negative
// origins, unknown physical sizes, any encoding), then kept on screen.
// Nothing may be undefined, and a window whose minimum frame fits the work
// bounds of the monitor it lies on most ends within the work region.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "core/CService.h"
#include "graphics/CRegion.h"
#include "plat/testing/Displays.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Screens.h"
#include "windows/CDesktop.h"
#include "windows/CWindow.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

char const* const kEncodings[] = {"P", "PPPPPPPP", "-RRRRRGGGGGBBBBB", "--------RRRRRRRRGGGGGGGGBBBBBBBB",
                                  "-16R16G16B16", "bogus"};

// Screens in the platform's coordinates, each with the display the
// platform lists for it, its millimetres (0: not known) and encoding.
void Configure(FuzzedDataProvider& input, std::vector<plat::ui::Screen>& screens,
               std::vector<plat::testing::DisplayDescription>& displays)
{
    int const count = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i) {
        // The first screen lies at the origin and is the one that can have a menu bar. Later ones
        // may overlap it, leave gaps or have no area, since a width or height of 0 is allowed.
        double const x = i == 0 ? 0 : input.ConsumeIntegralInRange(-5000, 5000);
        double const y = i == 0 ? 0 : input.ConsumeIntegralInRange(-5000, 5000);
        double const width = input.ConsumeIntegralInRange(0, 4000);
        double const height = input.ConsumeIntegralInRange(0, 3000);
        double const menuBar = i == 0 ? input.ConsumeIntegralInRange(0, 40) : 0;
        auto const id = static_cast<std::uint32_t>(i + 1);
        // The second rectangle is the frame less the menu bar. The clamp keeps its height from
        // going negative: height 20 under a menu bar of 40 gives 0, not -20.
        screens.push_back({{{x, y}, width, height}, {{x, y}, width, std::max(0.0, height - menuBar)}, 1.0, id});
    }
    double const mainHeight = screens.empty() ? 0 : screens.front().frame.height;
    for (plat::ui::Screen const& screen : screens) {
        plat::testing::DisplayDescription display;
        display.id = screen.displayID;
        // Screens measure y upwards from the main screen's bottom edge, displays downwards from
        // its top. With a main height of 1000, a screen at y 200 and 600 high gets 1000 - 200 -
        // 600 = 200.
        display.bounds = {{screen.frame.origin.x, mainHeight - screen.frame.origin.y - screen.frame.height},
                          screen.frame.width, screen.frame.height};
        display.physicalSize = {double(input.ConsumeIntegralInRange(0, 600)),
                                double(input.ConsumeIntegralInRange(0, 400))};
        if (input.ConsumeBool())
            display.pixelEncoding = kEncodings[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kEncodings) - 1)];
        display.colorComponents = input.ConsumeIntegralInRange(0, 3);
        displays.push_back(display);
    }
}

// Subtracting the whole region, instead of comparing with one rectangle, lets a frame that spans
// several parts of the region count as inside.
bool Inside(CRectL const& rect, CRegion const& region)
{
    CRegion outside;
    CRegion::DifferenceF(CRegion(rect), region, outside);
    return outside.IsEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Many inputs run in one process, so the loop is reset before anything else can use it.
    plat::testing::Loop::reset();
    std::vector<plat::ui::Screen> screens;
    std::vector<plat::testing::DisplayDescription> displays;
    Configure(input, screens, displays);
    plat::testing::ScreenConfiguration const screenConfiguration(screens);
    plat::testing::DisplayConfiguration const displayConfiguration(displays);

    int const windowClass = input.ConsumeIntegralInRange(0, 15);
    // The window below is a local object whose destructor runs at the end of its block, so the
    // auto-delete bit must stay off or it could be destroyed twice.
    unsigned int const features = input.ConsumeIntegral<std::uint16_t>() & ~unsigned(kWin_AutoDelete);
    bool const allowResize = input.ConsumeBool();
    bool const swap = input.ConsumeBool();
    // This takes everything left, so it must follow the other draws. The provider takes integers
    // from the end of the input, which leaves the record at the front.
    std::vector<std::uint8_t> const bytes = input.ConsumeRemainingBytes<std::uint8_t>();

    CWindowState state;
    {
        CMemoryContainer stream(4096);
        if (!bytes.empty())
            stream.Put(bytes.data(), bytes.size());
        stream.SetReadPosition(0);
        stream.SetSwap(swap);
        try {
            state.GetStream(stream);
        } catch (CException const&) {
            // A record cut short leaves the state as it was.
        }
    }

    {
        // The inner block destroys the window before DisposeAll runs.
        CWindow window(nullptr, windowClass, features, state, CObjID(), false);
        window.BuildWindow();
        CDesktop* const desktop = CDesktop::Get(true);
        Check(desktop->MonitorCount() >= 1);

        CRectL bounds;
        window.GetDesktopBounds(bounds);
        // The monitor, the minimum size and the old frame are read before ConfirmOnScreen, because
        // that call may move the window.
        CRectL const work = desktop->GetMaximumIntersectingMonitor(bounds)->GetWorkBounds();
        CRegion region;
        desktop->GetWorkRegion(region);
        CRectL delta;
        window.GetFrameDelta(delta);
        CPointL const minimum = window.GetMinSize();
        // The record can hold extreme coordinates, so each difference is widened to 64 bits first:
        // 2000000000 - (-2000000000) does not fit in 32. The delta adds the borders, so -5 and 5
        // add 10 to the minimum.
        bool const fits = std::int64_t(work.right) - work.left >= std::int64_t(minimum.x) + delta.right - delta.left
            && std::int64_t(work.bottom) - work.top >= std::int64_t(minimum.y) + delta.bottom - delta.top;
        CRectL frame;
        window.GetDesktopFrame(frame);
        bool const small = std::int64_t(frame.right) - frame.left <= std::int64_t(work.right) - work.left
            && std::int64_t(frame.bottom) - frame.top <= std::int64_t(work.bottom) - work.top;

        window.ConfirmOnScreen(allowResize);
        window.GetDesktopFrame(frame);
        // Without resizing, a frame 1000 wide cannot be moved into a work area 800 wide, so the
        // check then applies just to frames that were small enough beforehand.
        if (fits && (allowResize || small))
            Check(Inside(frame, region));
    }
    CService::DisposeAll();
    return 0;
}
