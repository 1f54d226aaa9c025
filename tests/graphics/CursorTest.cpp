/*
 * Checks how cursors are built, shown and released, with the platform's test hooks reporting the
 * current cursor, the number of live cursors and the hide level. The wrappers (wait, icon and
 * custom cursors) each lead to a platform cursor, which the tests compare by pointer or inspect
 * for its size in points, hot spot and pixel representations. A custom cursor owns what it builds
 * and releases it on the next build or on destruction, except for the shared arrow; a cursor from
 * the static scaled builder belongs to the caller. The shown cursor and the hide level are shared
 * state, so they are reset around each test.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "graphics/CCustomCursor.h"
#include "graphics/CIcon.h"
#include "graphics/CIconCursor.h"
#include "graphics/CImage.h"
#include "graphics/CWaitCursor.h"
#include "graphics/Cursors.h"
#include "graphics/IconFixture.h"
#include "graphics/PlatformCursors.h"
#include "core/UpperLayers.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/testing/Cursors.h"
#include "plat/ui/Cursor.h"

namespace Dravon {
namespace {

using test::IconFixture;

// Gives null both for a cursor that is not a CCustomCursor and for one that holds no platform
// cursor, so callers first assert a result they want to compare is not null.
plat::ui::Cursor const* OSCursorOf(CCursor* cursor)
{
    auto const* custom = dynamic_cast<CCustomCursor const*>(cursor);
    return custom ? custom->GetOSCursor() : nullptr;
}

class CursorTest : public IconFixture {
protected:
    void SetUp() override { plat::testing::ResetCursors(); }
    void TearDown() override { plat::testing::ResetCursors(); }
};

// Makes an 8-bit pixmap with rows aligned to 4 bytes. The fill covers all bytes of the planes with
// a repeatable pattern; the cast keeps the low byte, so i = 37 gives 259 - 256 = 3.
std::unique_ptr<CMemoryPixmap> Pixmap(int planes, int width, int height)
{
    auto pixmap = std::make_unique<CMemoryPixmap>(8, width, height, planes, 4, 0);
    for (long i = 0; i < pixmap->GetPlaneBytes() * planes; ++i)
        pixmap->Base()[i] = static_cast<unsigned char>(i * 7);
    return pixmap;
}

// Each Set on a new wait cursor shows the next of the eight watches and
// wraps; the two wait cursors count apart.
TEST_F(CursorTest, WaitCursorsWalkTheWatches)
{
    CCursor* (*const watches[])() = {Watches1Cursor, Watches2Cursor, Watches3Cursor, Watches4Cursor,
                                      Watches5Cursor, Watches6Cursor, Watches7Cursor, Watches8Cursor};
    // Without this check, a watch that failed to load would be null and could equal a current
    // cursor that is null too.
    for (auto watch : watches)
        ASSERT_NE(OSCursorOf(watch()), nullptr) << "every watch loads from the bundle";
    CWaitCursor wait;
    // Nine calls for eight watches: the last, i = 8, must show the first watch again.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        wait.Set();
        EXPECT_EQ(plat::testing::CurrentCursor(), OSCursorOf(watches[i % 8]()));
    }
    // Reset shows the first watch at once and counts as its turn, so the Set after it shows the
    // second.
    wait.Reset();
    EXPECT_EQ(plat::testing::CurrentCursor(), OSCursorOf(Watches1Cursor()));
    wait.Set();
    EXPECT_EQ(plat::testing::CurrentCursor(), OSCursorOf(Watches2Cursor()));

    EXPECT_NE(WaitCursor(), AnimatedWaitCursor());
    EXPECT_EQ(WaitCursor(), WaitCursor());
    // One Set here and two on the animated cursor: with a common count the third call would show
    // the third watch instead of the second.
    WaitCursor()->Set();
    AnimatedWaitCursor()->Set();
    AnimatedWaitCursor()->Set();
    EXPECT_EQ(plat::testing::CurrentCursor(), OSCursorOf(Watches2Cursor()));
    // Frames count from 0, so a single Set leaves the frame at 0.
    EXPECT_EQ(dynamic_cast<CWaitCursor*>(WaitCursor())->GetFrame(), 0u);
}

// The arrow is the platform's own: shared, never released, and what the
// core's hook shows.
TEST_F(CursorTest, TheArrowIsThePlatformsAndNeverReleased)
{
    {
        CIconCursor const arrow(CIconCursor::kArrowCursorID);
        EXPECT_TRUE(arrow.IsShared());
        EXPECT_EQ(arrow.GetOSCursor(), plat::ui::Cursor::arrowCursor());
    }
    // The wrapper above has been destroyed by now; had it released the shared arrow, this call
    // would use a dead object.
    plat::ui::Cursor::arrowCursor()->set(); // still alive
    EXPECT_EQ(OSCursorOf(ArrowCursor()), plat::ui::Cursor::arrowCursor());
    // Clears the arrow set above, so that the check after the hook can only pass if the hook shows
    // it.
    plat::testing::ResetCursors();
    GraphicsLayer().SetArrowCursor();
    EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor());
}

// A cursor made at scale 2 from 32 x 32 pixels is 16 x 16 points with its
// hot spot halved; at 1 or below the sizes stay.
TEST_F(CursorTest, ScaledCursorsFromImages)
{
    CImage image(kImageFormatRGB, 32, 32, 32);
    image.FillRect(CRectL(0, 0, 32, 32), CBrush(CColor(0x336699), kDrawMode_Normal));
    // At scale 2, 32 / 2 = 16 points and the hot spot is 16 / 2 = 8. A scale of 0.5 is not
    // applied, or the size would grow to 64.
    struct Row {
        double scale;
        double size, hot;
    } const rows[] = {{2.0, 16, 8}, {1.0, 32, 16}, {0.5, 32, 16}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.scale);
        CCustomCursor cursor;
        plat::ui::Cursor* const made = cursor.BuildFromCImage(image, 16, 16, row.scale);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->size().width, row.size);
        EXPECT_EQ(made->size().height, row.size);
        EXPECT_EQ(made->hotSpot().x, row.hot);
        EXPECT_EQ(made->hotSpot().y, row.hot);
        ASSERT_EQ(made->representations().size(), 1u);
        // Scaling changes only the size in points; the pixels stay 32 wide.
        EXPECT_EQ(made->representations()[0]->Width(), 32u);
    }
    // The same format at 8 bits per pixel instead of 32 gives no cursor.
    CImage none(kImageFormatRGB, 8, 32, 32);
    CCustomCursor cursor;
    EXPECT_EQ(cursor.BuildFromCImage(none, 0, 0, 1.0), nullptr);
}

// By name: the index's encoded data with its own hot spot; a name without
// data falls back to the icon with the hot spot (8, 8); a name with neither
// gives no cursor, so Set leaves the screen's cursor alone.
TEST_F(CursorTest, CursorsByName)
{
    CIconCursor const encoded("Cursor");
    ASSERT_NE(encoded.GetOSCursor(), nullptr);
    EXPECT_EQ(encoded.GetOSCursor()->size().width, 5);
    EXPECT_EQ(encoded.GetOSCursor()->hotSpot().x, 2);
    EXPECT_EQ(encoded.GetOSCursor()->hotSpot().y, 1);
    EXPECT_EQ(encoded.GetOSCursor()->representations().size(), 2u) << "both resolutions";

    CIconCursor const icon("Arrow");
    ASSERT_NE(icon.GetOSCursor(), nullptr);
    EXPECT_EQ(icon.GetOSCursor()->hotSpot().x, 8);
    EXPECT_EQ(icon.GetOSCursor()->hotSpot().y, 8);
    EXPECT_EQ(icon.GetOSCursor()->size().width, 7);
    EXPECT_EQ(icon.GetOSCursor()->representations().size(), 2u) << "the icon's two pixmaps";

    CIconCursor missing("NoSuchIcon");
    EXPECT_EQ(missing.GetOSCursor(), nullptr);
    CIconCursor const garbage("Garbage");
    EXPECT_EQ(garbage.GetOSCursor(), nullptr) << "data that does not decode gives no cursor";
    // Puts a known cursor on the screen, so that a Set that does nothing can be told from one that
    // changes it.
    icon.GetOSCursor()->set();
    missing.Set();
    EXPECT_EQ(plat::testing::CurrentCursor(), icon.GetOSCursor());
}

TEST_F(CursorTest, BuildingReleasesTheCursorBefore)
{
    // Other cursors may already be alive, so the counts below are relative to this one.
    std::size_t const live = plat::testing::LiveCursors();
    {
        CCustomCursor cursor;
        std::unique_ptr<CMemoryPixmap> const pixmap = Pixmap(4, 6, 5);
        ASSERT_NE(cursor.BuildFromPixmap(*pixmap, 1, 2, 3.0), nullptr);
        EXPECT_EQ(cursor.GetOSCursor()->size().width, 6) << "the scale is not used";
        EXPECT_EQ(plat::testing::LiveCursors(), live + 1);
        std::unique_ptr<CMemoryPixmap> const high = Pixmap(4, 12, 10);
        // Building again replaces the cursor held, so the count stays at one more than before.
        ASSERT_NE(cursor.BuildFromMultiResPixmaps(*pixmap, *high, 1, 2, 1.0), nullptr);
        EXPECT_EQ(cursor.GetOSCursor()->representations().size(), 2u);
        EXPECT_EQ(plat::testing::LiveCursors(), live + 1);
        CMemoryPixmap const empty(8, 0, 5, 4, 4, 0);
        // A width of 0 makes the build fail, and the earlier cursor is released all the same: the
        // count falls back to the start.
        EXPECT_EQ(cursor.BuildFromPixmap(empty, 0, 0, 1.0), nullptr);
        EXPECT_EQ(cursor.BuildFromMultiResPixmaps(empty, *high, 0, 0, 1.0), nullptr);
        EXPECT_EQ(plat::testing::LiveCursors(), live);
        // Builds once more so that the destructor has a cursor to release.
        cursor.BuildFromPixmap(*pixmap, 0, 0, 1.0);
    }
    EXPECT_EQ(plat::testing::LiveCursors(), live) << "the destructor releases it";
}

TEST_F(CursorTest, IconCursorsFromIcons)
{
    // The standard pixmap comes first and the high-resolution one second; either may be null, as
    // below.
    CIcon const both(Pixmap(2, 4, 4), Pixmap(2, 8, 8));
    CIconCursor cursor(both, 3, 1);
    ASSERT_NE(cursor.GetOSCursor(), nullptr);
    EXPECT_EQ(cursor.GetOSCursor()->representations().size(), 1u) << "the standard pixmap only";
    EXPECT_EQ(cursor.GetOSCursor()->hotSpot().x, 3);
    CIcon const highOnly(nullptr, Pixmap(2, 8, 8));
    // Without a standard pixmap there is nothing to build from, and the cursor built before is not
    // kept.
    cursor.BuildIconCursor(highOnly, 0, 0);
    EXPECT_EQ(cursor.GetOSCursor(), nullptr);
    // The cast selects the constructor that takes an icon number.
    CIconCursor const byNumber(short(150)); // 'PNGf' 150, no index family
    ASSERT_NE(byNumber.GetOSCursor(), nullptr);
    EXPECT_EQ(byNumber.GetOSCursor()->representations().size(), 2u);
}

// Scaled cursors: a pixmap large enough serves as it is at the base's
// scale; a smaller one grows to the target first, at the factor.
TEST_F(CursorTest, ScaledWinCursors)
{
    std::unique_ptr<CMemoryPixmap> const pixmap = Pixmap(4, 8, 8);
    // The factor is a whole number: 1.6 gives 2 and 2.6 gives 3. Over a standard base, 8 pixels
    // grow to 8 * 2 = 16, shown at scale 2 as 8 points; over a base of 2 the 8 pixels already
    // suffice and make 8 / 2 = 4 points.
    struct Row {
        char const* name;
        bool standardBase;
        double scale;
        double points; // the cursor's width in points
        std::size_t pixels;
    } const rows[] = {
        {"factor 2 over 2: as it is, at scale 2", false, 2.0, 4, 8},
        {"factor 1 over 1: as it is", true, 1.0, 8, 8},
        {"factor 2 over 1: grown to 16, at scale 2", true, 1.6, 8, 16},
        {"factor 3 over 1: grown to 24, at scale 3", true, 2.6, 8, 24},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        plat::ui::Cursor* const cursor =
            CCustomCursor::ScaledWinCursorFromPixmap(*pixmap, 4, 4, row.standardBase, row.scale);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->size().width, row.points);
        EXPECT_EQ(cursor->representations()[0]->Width(), row.pixels);
        // No wrapper owns this cursor, so it must be released here.
        ReleaseCocoaCursor(cursor);
    }
    // The variant without a scale gives no cursor, even for a pixmap that the scaled calls accept.
    EXPECT_EQ(CCustomCursor::WinCursorFromPixmap(*pixmap, 0, 0), nullptr);
}

// Hides are counted, so each needs its own show: after two hides and one show the level is still
// 1. The second show brings it back to 0.
TEST_F(CursorTest, HideAndShowNest)
{
    HideCocoaCursor();
    HideCocoaCursor();
    ShowCocoaCursor();
    EXPECT_EQ(plat::testing::CursorHideLevel(), 1);
    ShowCocoaCursor();
    EXPECT_EQ(plat::testing::CursorHideLevel(), 0);
}

} // namespace
} // namespace Dravon
