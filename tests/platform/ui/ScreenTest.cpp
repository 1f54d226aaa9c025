/*
 * Checks the list of screens, the main screen (the first in the list) and the delegate's notice of
 * changes. A ScreenConfiguration replaces the screens while it lives and puts the former ones back
 * when it ends, so the nested blocks set the order of events.
 */
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Screens.h"
#include "plat/ui/Application.h"
#include "plat/ui/ApplicationDelegate.h"
#include "plat/ui/Screen.h"

namespace {

using plat::ui::Rect;
using plat::ui::Screen;

TEST(Screen, OneScreenWithAMenuBarUnlessATestSetsOthersOrNone)
{
    Screen const standard { Rect { { 0, 0 }, 1440, 900 }, Rect { { 0, 0 }, 1440, 878 }, 1.0, 1 };
    EXPECT_EQ(Screen::screens(), std::vector<Screen> { standard });
    {
        // The second rectangle leaves out 60 at the low end of y and 1440 - 60 - 1355 = 25 at the
        // high end.
        Screen const wide { Rect { { 0, 0 }, 2560, 1440 }, Rect { { 0, 60 }, 2560, 1355 }, 2.0, 7 };
        Screen const side { Rect { { 2560, 0 }, 1080, 1920 }, Rect { { 2560, 0 }, 1080, 1920 }, 1.0, 8 };
        plat::testing::ScreenConfiguration const two({ wide, side });
        EXPECT_EQ(Screen::mainScreen(), wide);
        EXPECT_EQ(Screen::screens(), (std::vector<Screen> { wide, side }));
        {
            plat::testing::ScreenConfiguration const none({});
            EXPECT_TRUE(Screen::screens().empty());
            // With no screens the main screen is still a value, with everything zero.
            EXPECT_EQ(Screen::mainScreen(), (Screen { Rect {}, Rect {}, 0.0, 0 }));
        }
        EXPECT_EQ(Screen::mainScreen(), wide);
    }
    EXPECT_EQ(Screen::mainScreen(), standard);
}

TEST(Screen, TheDelegateHearsOfEachChange)
{
    struct Delegate : plat::ui::ApplicationDelegate {
        std::vector<std::size_t> screensHeard;
        void applicationDidChangeScreenParameters() override { screensHeard.push_back(Screen::screens().size()); }
    } delegate;
    plat::ui::Application::shared().setDelegate(&delegate);
    Screen const main = Screen::mainScreen();
    {
        plat::testing::ScreenConfiguration const two({ main, main });
    }
    // Two screens are heard of when the configuration begins, and one when its end restores the
    // standard screen.
    EXPECT_EQ(delegate.screensHeard, (std::vector<std::size_t> { 2, 1 }));
}

} // namespace
