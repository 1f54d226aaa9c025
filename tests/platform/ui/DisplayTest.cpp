// The stand-in's display services: the screens' displays unless a test
// configures a list of its own, and the system UI mode kept as told.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Displays.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Screens.h"
#include "plat/ui/Display.h"
#include "plat/ui/Screen.h"
#include "plat/ui/SystemUIMode.h"

namespace {

using plat::ui::DirectDisplayID;
using plat::ui::Rect;

// Asks for the active displays with a buffer of the given room, then cuts the list to the count
// reported. With room for 100 and two displays, 98 unused zeros are dropped, so a test can compare
// the whole list.
std::vector<DirectDisplayID> ActiveDisplays(std::uint32_t room)
{
    std::vector<DirectDisplayID> ids(room);
    std::uint32_t count = 0;
    EXPECT_EQ(plat::ui::getActiveDisplayList(room, ids.data(), &count), 0);
    ids.resize(count);
    return ids;
}

TEST(Display, TheScreensDisplaysFlippedAt72PixelsPerInch)
{
    plat::testing::ScreenConfiguration const two({{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 1.0, 5},
                                                  {{{1440, 100}, 800, 600}, {{1440, 100}, 800, 600}, 2.0, 9}});
    std::uint32_t count = 0;
    // A null buffer asks for the count alone, so a caller can size its list first.
    plat::ui::getActiveDisplayList(100, nullptr, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ActiveDisplays(100), (std::vector<DirectDisplayID>{5, 9}));
    // With less room than displays, the list holds the first ones and the count is what was
    // written, 1 here and not 2.
    EXPECT_EQ(ActiveDisplays(1), (std::vector<DirectDisplayID>{5}));
    EXPECT_EQ(plat::ui::mainDisplayID(), 5u);
    // The second screen's top is 700 above the bottom of a 900-high main
    // screen: 200 down from its top.
    EXPECT_EQ(plat::ui::displayBounds(9), (Rect{{1440, 200}, 800, 600}));
    // The width is in millimetres: 1440 points at 72 to the inch make 20 inches, or 508 mm.
    EXPECT_EQ(plat::ui::displayScreenSize(5).width, 1440 / 72.0 * 25.4);
    EXPECT_EQ(plat::ui::displayPixelEncoding(9), "--------RRRRRRRRGGGGGGGGBBBBBBBB");
    EXPECT_EQ(plat::ui::displayColorSpace(9)->NumberOfComponents(), 3u);
    // No display has the ID 77, and each query answers with an empty value instead of failing.
    EXPECT_EQ(plat::ui::displayBounds(77), Rect{});
    EXPECT_FALSE(plat::ui::displayPixelEncoding(77).has_value());
    EXPECT_EQ(plat::ui::displayColorSpace(77).Get(), nullptr);
}

TEST(Display, AConfiguredListTakesThePlaceOfTheScreensOrLeavesNone)
{
    {
        // The last number of each entry is the colour space's component count: 1 gives display 3 a
        // one-component space, 0 leaves display 4 with none.
        plat::testing::DisplayConfiguration const grey(
            {{3, {{0, 0}, 640, 480}, {0, 0}, std::nullopt, 1}, {4, {{640, 0}, 640, 480}, {169, 127}, "PPPP", 0}});
        EXPECT_EQ(ActiveDisplays(100), (std::vector<DirectDisplayID>{3, 4}));
        EXPECT_EQ(plat::ui::mainDisplayID(), 3u);
        EXPECT_EQ(plat::ui::displayScreenSize(3), plat::gfx::Size{});
        EXPECT_FALSE(plat::ui::displayPixelEncoding(3).has_value());
        EXPECT_EQ(plat::ui::displayColorSpace(3)->NumberOfComponents(), 1u);
        EXPECT_EQ(plat::ui::displayColorSpace(4).Get(), nullptr);
        {
            // Configurations nest: the empty list hides the outer one until its scope ends, and
            // then display 3 is the main one again.
            plat::testing::DisplayConfiguration const none({});
            EXPECT_TRUE(ActiveDisplays(100).empty());
            EXPECT_EQ(plat::ui::mainDisplayID(), 0u);
        }
        EXPECT_EQ(plat::ui::mainDisplayID(), 3u);
    }
    EXPECT_EQ(plat::ui::mainDisplayID(), plat::ui::Screen::mainScreen().displayID);
}

TEST(SystemUIMode, KeptAsToldUntilTheStandInIsReset)
{
    // Neither 99 is an expected answer, so the checks below pass only if the call writes both
    // values.
    unsigned int mode = 99;
    unsigned int options = 99;
    plat::ui::getSystemUIMode(&mode, &options);
    EXPECT_EQ(mode, plat::ui::kUIModeNormal);
    EXPECT_EQ(options, 0u);
    EXPECT_EQ(plat::ui::setSystemUIMode(plat::ui::kUIModeAllSuppressed, 6), 0);
    plat::ui::getSystemUIMode(&mode, &options);
    EXPECT_EQ(mode, plat::ui::kUIModeAllSuppressed);
    EXPECT_EQ(options, 6u);
    plat::testing::Loop::reset();
    // The options may be passed as null when only the mode is wanted.
    plat::ui::getSystemUIMode(&mode, nullptr);
    EXPECT_EQ(mode, plat::ui::kUIModeNormal);
}

} // namespace
