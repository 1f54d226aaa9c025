#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Screens.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"

namespace {

namespace gfx = plat::gfx;
using plat::ui::Rect;
using plat::ui::View;
using plat::ui::Window;

// A view that fills one rectangle (view coordinates, y down) in opaque red
// when drawn.
class RedView : public View {
public:
    RedView(Rect frame, Rect red, double scale = 1.0) : View(frame, scale), mRed(red) {}
    bool drawn = false;
    bool flipped = false;

protected:
    void drawRect(Rect) override
    {
        gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
        drawn = current != nullptr;
        flipped = current->IsFlipped();
        gfx::Context& context = *current->GraphicsPort();
        context.SetRGBFillColor(1, 0, 0, 1);
        context.FillRect(mRed);
    }

private:
    Rect mRed;
};

// The raster as rows of '#' (red) and '.' (anything else).
std::vector<std::string> Rows(View const& view)
{
    std::vector<std::string> rows;
    std::size_t const width = view.bytesPerRow() / 4;
    std::size_t const height = width ? view.backing()->GetHeight() : 0;
    for (std::size_t y = 0; y < height; ++y) {
        std::string row;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t const* const p = view.pixels() + y * view.bytesPerRow() + x * 4;
            row += p[0] == 0xFF && p[1] == 0xFF && p[2] == 0 && p[3] == 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ViewTest, DisplayDrawsFlippedIntoTheBackingWithACurrentContext)
{
    RedView view({{0, 0}, 6, 4}, {{1, 0}, 2, 1});
    view.displayRect({{0, 0}, 6, 4});
    ASSERT_TRUE(view.drawn);
    EXPECT_TRUE(view.flipped);
    EXPECT_EQ(gfx::GraphicsContext::Current(), nullptr) << "the previous current context is back";
    EXPECT_EQ(Rows(view), (std::vector<std::string> {".##...", "......", "......", "......"}));
}

TEST(ViewTest, DisplayIsClippedToItsRectangle)
{
    RedView view({{0, 0}, 6, 4}, {{0, 0}, 6, 4});
    view.displayRect({{2, 1}, 2, 2});
    EXPECT_EQ(Rows(view), (std::vector<std::string> {"......", "..##..", "..##..", "......"}));
}

TEST(ViewTest, TheBackingHasTheScalesPixels)
{
    RedView view({{0, 0}, 3, 2}, {{0, 0}, 1, 1}, 2.0);
    view.displayRect({{0, 0}, 3, 2});
    EXPECT_EQ(Rows(view), (std::vector<std::string> {"##....", "##....", "......", "......"}));
}

// A view larger than a window server would keep a backing store for has no
// raster and draws nothing; back within the limit it has one again.
TEST(ViewTest, AViewTooLargeToShowHasNoBacking)
{
    for (Rect const frame : {Rect {{0, 0}, View::kLargestBackedSide + 1, 10}, Rect {{0, 0}, 10, 1e12},
                             Rect {{0, 0}, 9.2e18, 9.2e18}}) {
        SCOPED_TRACE(frame.width);
        RedView view(frame, {{0, 0}, 1, 1}, 2.0);
        EXPECT_EQ(view.backing(), nullptr);
        EXPECT_EQ(view.bytesPerRow(), 0u);
        view.displayRect(frame);
        EXPECT_FALSE(view.drawn);
        view.setFrame({{0, 0}, 3, 2});
        ASSERT_NE(view.backing(), nullptr);
        view.displayRect({{0, 0}, 3, 2});
        EXPECT_EQ(Rows(view), (std::vector<std::string> {"##....", "##....", "......", "......"}));
    }
}

// Scrolling moves the pixels inside the rectangle only; what it leaves
// behind keeps its pixels, what moves out is lost.
TEST(ViewTest, ScrollRectMovesPixelsWithinTheRectangle)
{
    struct Row {
        char const* name;
        Rect rect;
        gfx::Size delta;
        std::vector<std::string> rows;
    } const rows[] = {
        {"down and right", {{0, 0}, 6, 4}, {1, 1}, {"##....", "###...", ".##...", "......"}},
        {"up", {{0, 0}, 6, 4}, {0, -1}, {"##....", "......", "......", "......"}},
        {"left, out of the rectangle", {{1, 0}, 5, 4}, {-1, 0}, {"#.....", "#.....", "......", "......"}},
        {"beyond the rectangle", {{0, 0}, 6, 4}, {7, 0}, {"##....", "##....", "......", "......"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        RedView view({{0, 0}, 6, 4}, {{0, 0}, 2, 2});
        view.displayRect({{0, 0}, 6, 4});
        view.scrollRect(row.rect, row.delta);
        EXPECT_EQ(Rows(view), row.rows);
    }
}

TEST(WindowContentTest, TheContentViewFillsTheContentAndFollowsIt)
{
    plat::testing::ScreenConfiguration const screens({{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 2.0, 1}});
    Window window({{100, 200}, 400, 300}, "Window");
    ASSERT_NE(window.contentView(), nullptr);
    EXPECT_EQ(window.contentView()->window(), &window);
    EXPECT_EQ(window.contentView()->frame(), (Rect {{0, 0}, 400, 300}));
    EXPECT_EQ(window.contentView()->backingScaleFactor(), 2.0);
    EXPECT_EQ(window.frame(), (Rect {{100, 200}, 400, 300 + Window::kTitleBarHeight}));
    EXPECT_EQ(Window::contentRectForFrameRect(window.frame()), window.contentRect());
    window.setContentRect({{0, 0}, 50, 60});
    EXPECT_EQ(window.contentView()->frame(), (Rect {{0, 0}, 50, 60}));
}

} // namespace
