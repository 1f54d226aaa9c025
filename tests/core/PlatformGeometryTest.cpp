/*
 * Checks the conversion between rectangles and points whose y runs down from the top of the main
 * screen and ones whose y runs up from its bottom. A point flips as height minus y, a rectangle as
 * height minus its bottom edge. The height comes from a scoped ScreenConfiguration, so that object
 * has to stay alive while the conversions run.
 */
#include <gtest/gtest.h>

#include "core/CPointD.h"
#include "core/CPointL.h"
#include "core/CRectD.h"
#include "core/CRectL.h"
#include "core/PlatformGeometry.h"
#include "plat/testing/Screens.h"
#include "plat/ui/Screen.h"

namespace {

using namespace Dravon;
using plat::ui::Point;
using plat::ui::Rect;
using plat::ui::Screen;

Screen ScreenOfHeight(double height)
{
    return Screen { Rect { { 0, 0 }, 1200, height }, Rect { { 0, 0 }, 1200, height }, 1.0, 1 };
}

TEST(PlatformGeometry, RectanglesFlipThroughTheMainScreensHeight)
{
    plat::testing::ScreenConfiguration const screens({ ScreenOfHeight(900), ScreenOfHeight(2000) });
    // The first screen in the list counts as the main one: y is 900 - 70 = 830, and the 2000 of
    // the second plays no part.
    Rect const global { { 10, 830 }, 100, 50 };
    EXPECT_EQ(TranslateScreenCRecttoCG(CRectL(10, 20, 110, 70)), global);
    EXPECT_EQ(TranslateScreenCGtoCRect(global), CRectL(10, 20, 110, 70));
    EXPECT_EQ(TranslateScreenCRecttoCG(CRectD(10.5, 20.25, 110.5, 70.25)), (Rect { { 10.5, 829.75 }, 100, 50 }));

    // A fractional origin truncates; an integral size survives it.
    EXPECT_EQ(TranslateScreenCGtoCRect(Rect { { 10.6, 20.3 }, 100, 50 }), CRectL(10, 829, 110, 879));
    // Truncation goes toward zero, so -10.6 gives -10 and not -11. The top is 900 - 20.3 - 50 =
    // 829.7, cut to 829, and the bottom is 829 + 50.
    EXPECT_EQ(TranslateScreenCGtoCRect(Rect { { -10.6, 20.3 }, 100, 50 }), CRectL(-10, 829, 90, 879));

    // The size is an integer difference, even across the whole range.
    EXPECT_EQ(TranslateScreenCRecttoCG(CRectL(-2000000000, 0, 2000000000, 10)).width, 4000000000.0);
}

TEST(PlatformGeometry, PointsFlipThroughTheMainScreensHeight)
{
    plat::testing::ScreenConfiguration const screens({ ScreenOfHeight(900) });
    EXPECT_EQ(TranslateScreenCPointToCG(CPointL(5, 7)), (Point { 5, 893 }));
    EXPECT_EQ(TranslateScreenCPointToCG(CPointD(5.5, 7.25)), (Point { 5.5, 892.75 }));
    EXPECT_EQ(TranslateScreenCGToCPoint(Point { 5.9, 893.2 }), CPointL(5, 6));
    // Values beyond a 32-bit integer are held at its limit; y is 900 + 1e12 here, so it ends at
    // the maximum too.
    EXPECT_EQ(TranslateScreenCGToCPoint(Point { 1e12, -1e12 }), CPointL(2147483647, 2147483647));
    // Mouse locations keep their fractions, and the flip goes back where it
    // came from.
    EXPECT_EQ(TranslateScreenCGToCPointD(Point { 5.9, 893.25 }), CPointD(5.9, 6.75));
    EXPECT_EQ(TranslateScreenCPointToCG(TranslateScreenCGToCPointD(Point { -3.5, 1200.5 })), (Point { -3.5, 1200.5 }));
}

TEST(PlatformGeometry, TheHeightIsAskedAtEveryCall)
{
    CRectL const screen(10, 20, 110, 70);
    // No configuration is set up at this point, and the expected height is 900 all the same.
    EXPECT_EQ(TranslateScreenCRecttoCG(screen).origin.y, 900 - 70);
    {
        plat::testing::ScreenConfiguration const tall({ ScreenOfHeight(2000) });
        EXPECT_EQ(TranslateScreenCRecttoCG(screen).origin.y, 2000 - 70);
    }
    {
        // Without a screen y is only negated.
        plat::testing::ScreenConfiguration const none({});
        EXPECT_EQ(TranslateScreenCRecttoCG(screen), (Rect { { 10, -70 }, 100, 50 }));
        EXPECT_EQ(TranslateScreenCGtoCRect(Rect { { 10, -70 }, 100, 50 }), screen);
        EXPECT_EQ(TranslateScreenCPointToCG(CPointL(3, 4)), (Point { 3, -4 }));
        EXPECT_EQ(TranslateScreenCGToCPoint(Point { 3, -4 }), CPointL(3, 4));
    }
}

TEST(PlatformGeometry, RegionUnitsAreHundredthsOfAPixel)
{
    EXPECT_EQ(ToCGFloat(150), 1.5);
    EXPECT_EQ(ToCGFloat(-1), -0.01);
    EXPECT_EQ(ToCGFloat(0), 0.0);
}

} // namespace
