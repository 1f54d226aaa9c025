/*
 * Checks the life of cursors and the nesting of hide and unhide through the counters of the
 * testing library. Those counters are shared by the process, so the fixture resets them around
 * each test and then expects no live cursor.
 */
#include <vector>

#include <gtest/gtest.h>

#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/testing/Cursors.h"
#include "plat/ui/Cursor.h"

namespace {

using plat::ui::Cursor;
namespace gfx = plat::gfx;
namespace pt = plat::testing;

class CursorTest : public testing::Test {
protected:
    void SetUp() override { pt::ResetCursors(); }
    // Runs after a failed assertion too, so one test's current cursor and hide level do not reach
    // the next.
    void TearDown() override
    {
        pt::ResetCursors();
        EXPECT_EQ(pt::LiveCursors(), 0u) << "a cursor leaked";
    }

    // A w x h image of its own pixels.
    static gfx::Ref<gfx::Image> Image(int w, int h)
    {
        // Four bytes a pixel, all 0xFF, is opaque white; a 4 x 4 image takes 64 bytes. The cast
        // comes first so that the product is computed as std::size_t.
        std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4, 0xFF);
        gfx::Ref<gfx::ColorSpace> const space = gfx::ColorSpace::CreateDeviceRGB();
        gfx::Ref<gfx::BitmapContext> const context =
            gfx::BitmapContext::Create(bytes.data(), w, h, 8, std::size_t(w) * 4, space.Get(),
                                       gfx::kImageAlphaPremultipliedFirst);
        return context->CreateImage();
    }
};

TEST_F(CursorTest, SetMakesCurrentAndDeletingTheCurrentLeavesNone)
{
    std::vector<gfx::Ref<gfx::Image>> images {Image(4, 4)};
    Cursor* const cursor = Cursor::create(std::move(images), {4, 4}, {1, 2});
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(pt::LiveCursors(), 1u);
    EXPECT_EQ(cursor->hotSpot().x, 1);
    EXPECT_EQ(cursor->hotSpot().y, 2);
    EXPECT_EQ(pt::CurrentCursor(), nullptr);
    cursor->set();
    EXPECT_EQ(pt::CurrentCursor(), cursor);
    EXPECT_EQ(pt::CursorSetCount(), 1u);
    // The caller owns what create() returns. Deleting the cursor in use must also clear the
    // current one, or a dangling pointer would remain.
    delete cursor;
    EXPECT_EQ(pt::CurrentCursor(), nullptr);
}

TEST_F(CursorTest, NoRepresentationMakesNoCursor)
{
    EXPECT_EQ(Cursor::create({}, {4, 4}, {0, 0}), nullptr);
    // A list holding only a null image counts as empty.
    std::vector<gfx::Ref<gfx::Image>> none {gfx::Ref<gfx::Image>()};
    EXPECT_EQ(Cursor::create(std::move(none), {4, 4}, {0, 0}), nullptr);
}

// The arrow is the platform's: the same object every time, never counted.
TEST_F(CursorTest, TheArrowIsOneSharedCursor)
{
    Cursor* const arrow = Cursor::arrowCursor();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(Cursor::arrowCursor(), arrow);
    arrow->set();
    EXPECT_EQ(pt::CurrentCursor(), arrow);
    EXPECT_EQ(pt::LiveCursors(), 0u);
}

TEST_F(CursorTest, HideAndUnhideNestAndNeverGoBelowZero)
{
    Cursor::hide();
    Cursor::hide();
    EXPECT_EQ(pt::CursorHideLevel(), 2);
    Cursor::unhide();
    EXPECT_EQ(pt::CursorHideLevel(), 1);
    Cursor::unhide();
    // The level goes 2, 1, 0 and stays at 0 here, so the next hide() gives 1.
    Cursor::unhide();
    EXPECT_EQ(pt::CursorHideLevel(), 0);
    Cursor::hide();
    EXPECT_EQ(pt::CursorHideLevel(), 1) << "an extra unhide is not saved up";
}

} // namespace
