#include "controls/CScrollBar.h"

#include <gtest/gtest.h>

#include "plat/testing/Theme.h"

namespace Dravon {
namespace {

// A bar's thickness and corner overlap follow the platform theme's scroll
// bar metrics, with the stand-in values where the platform has none; the
// length is fixed.
TEST(CScrollBar, SizesFollowTheThemesScrollBarMetrics)
{
    plat::testing::ScopedThemeMetrics const metrics;
    EXPECT_EQ(CScrollBar::DefaultThickness(), 15);
    EXPECT_EQ(CScrollBar::DefaultOverlap(), 0);
    EXPECT_EQ(CScrollBar::DefaultLength(), 64);

    plat::testing::SetThemeMetric(0, 11);
    plat::testing::SetThemeMetric(9, 1);
    EXPECT_EQ(CScrollBar::DefaultThickness(), 11);
    EXPECT_EQ(CScrollBar::DefaultOverlap(), 1);
    EXPECT_EQ(CScrollBar::DefaultLength(), 64);
}

} // namespace
} // namespace Dravon
