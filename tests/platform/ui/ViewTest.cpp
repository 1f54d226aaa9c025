#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Screens.h"
#include "plat/ui/Control.h"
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

// The raster as rows of '#' (red) and '.' (anything else), read as the
// native premultiplied words it holds.
std::vector<std::string> Rows(View const& view)
{
    std::vector<std::string> rows;
    std::size_t const width = view.bytesPerRow() / 4;
    std::size_t const height = width ? view.backing()->GetHeight() : 0;
    for (std::size_t y = 0; y < height; ++y) {
        std::string row;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, view.pixels() + y * view.bytesPerRow() + x * 4, 4);
            row += word == 0xFFFF0000 ? '#' : '.';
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

// The raster is Cairo's own layout, so Cairo draws in the view's pixels
// themselves: no copy of them is kept.
TEST(ViewTest, TheBackingIsDrawnWhereItLies)
{
    View view({{0, 0}, 5, 3});
    ASSERT_NE(view.backing(), nullptr);
    EXPECT_EQ(view.backing()->Format(), gfx::kNativeARGB32Pre);
    EXPECT_EQ(plat::testing::ShadowRaster(*view.backing()).words,
              reinterpret_cast<std::uint32_t const*>(view.pixels()));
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

// A control that fills what it is asked to draw in blue, recording the
// rectangle, in its own coordinates.
class BlueControl : public plat::ui::Control {
public:
    using Control::Control;
    std::vector<Rect> drawn;

    void drawRect(Rect dirty) override
    {
        drawn.push_back(dirty);
        gfx::Context& context = *gfx::GraphicsContext::Current()->GraphicsPort();
        context.SetRGBFillColor(0, 0, 1, 1);
        context.FillRect({{-100, -100}, 200, 200});
    }
};

// The raster as rows of '#' (red), 'b' (blue), 'g' (green) and '.', read as
// the native premultiplied words it holds.
std::vector<std::string> Colours(View const& view)
{
    std::vector<std::string> rows;
    std::size_t const width = view.bytesPerRow() / 4;
    for (std::size_t y = 0; y < view.backing()->GetHeight(); ++y) {
        std::string row;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, view.pixels() + y * view.bytesPerRow() + x * 4, 4);
            row += word == 0xFFFF0000 ? '#' : word == 0xFF0000FF ? 'b' : word == 0xFF00FF00 ? 'g' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The window's background goes under the content view's drawing, the
// controls over it, each clipped to its frame and to the rectangle drawn.
TEST(WindowContentTest, BackgroundThenViewThenControls)
{
    Window window({{0, 0}, 6, 4}, Window::kBorderlessWindowMask);
    window.setContentView(std::make_unique<RedView>(Rect{{0, 0}, 6, 4}, Rect{{0, 0}, 2, 4}));
    window.setBackgroundColor({0, 1, 0, 1});
    BlueControl& control = window.add(std::make_unique<BlueControl>(Rect{{1, 1}, 3, 2}));
    window.display();
    EXPECT_EQ(Colours(*window.contentView()), (std::vector<std::string> {"##gggg", "#bbbgg", "#bbbgg", "##gggg"}));
    ASSERT_EQ(control.drawn.size(), 1u);
    EXPECT_EQ(control.drawn[0], (Rect{{0, 0}, 3, 2}));

    control.drawn.clear();
    window.contentView()->displayRect({{3, 0}, 3, 4});
    ASSERT_EQ(control.drawn.size(), 1u);
    EXPECT_EQ(control.drawn[0], (Rect{{2, 0}, 1, 2})) << "the part of the control in the rectangle";
    window.contentView()->displayRect({{5, 0}, 1, 1});
    EXPECT_EQ(control.drawn.size(), 1u) << "a control outside the rectangle is not asked";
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
    EXPECT_EQ(window.contentRectForFrameRect(window.frame()), window.contentRect());
    window.setContentRect({{0, 0}, 50, 60});
    EXPECT_EQ(window.contentView()->frame(), (Rect {{0, 0}, 50, 60}));
}

// A window moved onto a screen of another scale takes its content view's
// raster there: it starts over at the new scale, all of it to be drawn, and
// the view hears of the change once; a move on the same screen changes
// nothing.
TEST(WindowContentTest, TheContentViewsRasterFollowsTheScaleOfTheWindowsScreen)
{
    struct Listener : RedView {
        using RedView::RedView;
        int changes = 0;
        void viewDidChangeBackingProperties() override { ++changes; }
    };
    plat::ui::Screen const standard {{{0, 0}, 1000, 800}, {{0, 0}, 1000, 778}, 1.0, 1};
    plat::ui::Screen const fine {{{1000, 0}, 1000, 800}, {{1000, 0}, 1000, 800}, 2.0, 2};
    plat::testing::ScreenConfiguration const screens({standard, fine});
    Window window({{100, 100}, 4, 2}, "Window");
    auto owned = std::make_unique<Listener>(Rect {{0, 0}, 4, 2}, Rect {{1, 0}, 2, 1}, window.backingScaleFactor());
    Listener& view = *owned;
    window.setContentView(std::move(owned));
    view.setNeedsDisplay(true);
    view.displayIfNeeded();
    EXPECT_EQ(Rows(view), (std::vector<std::string> {".##.", "...."}));

    window.setFrameOrigin({200, 100});
    EXPECT_EQ(view.changes, 0);
    window.setFrameOrigin({1200, 100});
    EXPECT_EQ(view.changes, 1);
    EXPECT_EQ(view.backingScaleFactor(), 2.0);
    EXPECT_TRUE(view.needsDisplay()) << "the new raster is to be drawn";
    view.displayIfNeeded();
    EXPECT_EQ(Rows(view), (std::vector<std::string> {"..####..", "..####..", "........", "........"}));

    window.setFrameOrigin({100, 100});
    EXPECT_EQ(view.changes, 2);
    EXPECT_EQ(view.backingScaleFactor(), 1.0);
    view.setBackingScaleFactor(0);
    view.setBackingScaleFactor(1.0);
    EXPECT_EQ(view.changes, 2) << "no scale, or the same, is no change";
}

} // namespace
