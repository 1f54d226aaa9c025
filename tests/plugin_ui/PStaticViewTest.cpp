// The static view: its callbacks, and its canvas of dark anti-aliased lines
// on white, handed to the filter to show.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "core/CProcess.h"
#include "graphics/CSystemPort.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "plugin_ui/PStaticView.h"
#include "support/WindowRoot.h"
#include "support/WindowEvents.h"
#include "views/CContext.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"

namespace Project {
namespace {

using Dravon::CRectL;

// The filter: it keeps what it is asked to display.
class DisplayFilter : public test::TestFilter {
public:
    // Records the arguments without drawing, so a test can check the hand-over itself and no real
    // port is needed.
    void DisplayModePixmap(Dravon::CMemoryPixmap const& pixmap, CRectL const& rect, Dravon::CSystemPort& port,
                           int x, int y, bool mask, int mode) override
    {
        calls.push_back({&pixmap, rect, &port, x, y, mask, mode});
    }
    struct Call {
        // A pointer rather than a copy, so tests can check that it is the view's own canvas; it
        // must not be followed once the view has dropped that canvas.
        Dravon::CMemoryPixmap const* pixmap;
        CRectL rect;
        Dravon::CSystemPort* port;
        int x, y;
        bool mask;
        int mode;
    };
    std::vector<Call> calls;
};

// A root at a backing scale, as a window on a high-resolution screen.
class ScaledRoot : public Dravon::CContext {
public:
    // Width and height are in the root's own units, not multiplied by the factor; the views inside
    // do the scaling.
    ScaledRoot(double factor, int width, int height)
        : CContext(nullptr, CRectL(0, 0, width, height), 0, Dravon::CObjID()),
          factor(factor)
    {
    }
    double GetBackingScaleFactor() const override { return factor; }
    double factor;
};

// The canvas's samples: the three planes, row by row.
struct Canvas {
    // Copies the samples, so a snapshot stays as it was while the view goes on drawing. The view
    // must have begun a pass before, as the pointer from GetCanvas is used without a check for
    // null.
    explicit Canvas(PStaticView const& view)
    {
        Dravon::CMemoryPixmap const* const pixmap = view.GetCanvas();
        width = pixmap->GetWidth();
        height = pixmap->GetHeight();
        Dravon::CPixels pixels;
        pixmap->Pixels(pixels);
        // The source is stepped by its row bytes, which may exceed the width, while the copy is
        // packed; At can therefore index by width alone.
        for (int plane = 0; plane < 3; ++plane)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    samples[plane].push_back(pixels.GetPtr(plane)[std::ptrdiff_t(y) * pixels.GetRowBytes() + x]);
    }
    // The pixel's sample, the same in every plane (or -1 when they differ).
    int At(int x, int y) const
    {
        // There is no range check, so callers must keep x and y on the canvas. Both factors are
        // widened before the multiplication.
        std::size_t const i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        return samples[0][i] == samples[1][i] && samples[1][i] == samples[2][i] ? samples[0][i] : -1;
    }
    int width = 0, height = 0;
    std::vector<std::uint8_t> samples[3];
};

// The distance of (x, y) from the segment (x0, y0)-(x1, y1).
double DistanceToSegment(double x, double y, double x0, double y0, double x1, double y1)
{
    double const dx = x1 - x0, dy = y1 - y0;
    double const length2 = dx * dx + dy * dy;
    // t is where the point projects onto the line, 0 at the first end and 1 at the second. A
    // segment of no length takes 0, which avoids a division by zero and gives the distance to the
    // point itself.
    double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
    // Past an end the distance is taken to that end. For (13, 4) and the segment (0, 0)-(10, 0), t
    // goes from 1.3 to 1 and the result is hypot(3, 4) = 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

class PStaticViewTest : public Dravon::test::UITest {
protected:
    // Each test gets a fresh fixture, so the list of calls starts empty and can be counted
    // exactly.
    DisplayFilter filter;
};

TEST_F(PStaticViewTest, TheCanvasStartsWhiteAndPixelsDarkenByTheirCoverage)
{
    Dravon::test::WindowRoot root(300, 100);
    auto* const view = new PStaticView(root, CRectL(0, 0, 300, 100), Dravon::CObjID());
    // No canvas exists until the first pass begins.
    EXPECT_EQ(view->GetCanvas(), nullptr);
    view->BeginOffscreenDrawing();
    {
        Canvas const canvas(*view);
        ASSERT_EQ(canvas.width, 300);
        ASSERT_EQ(canvas.height, 100);
        for (auto const& plane : canvas.samples)
            EXPECT_TRUE(std::all_of(plane.begin(), plane.end(), [](std::uint8_t v) { return v == 255; }));
    }
    // The expected sample is 255 x (1 - coverage) with the fraction dropped: 0.25 gives 191.25, so
    // 191. Coverage above 1 counts as 1, and a negative or NaN coverage leaves the pixel white.
    struct Case {
        int x, y;
        float coverage;
        int expected;
    } const cases[] = {
        {10, 20, 0.5f, 127}, {11, 20, 0.0f, 255}, {12, 20, 1.0f, 0}, {13, 20, 0.25f, 191},
        {14, 20, -1.0f, 255}, {15, 20, 3.0f, 0}, {16, 20, std::nanf(""), 255},
    };
    for (Case const& c : cases)
        view->SetPixel(c.x, c.y, c.coverage);
    // Coverage darkens what is already there instead of replacing it, so the second call halves
    // 127 and not 255.
    view->SetPixel(10, 21, 0.5f);
    view->SetPixel(10, 21, 0.5f);
    // Off the canvas nothing is written, clipped or not.
    for (int const x : {-1, 300, 1000})
        for (int const y : {-1, 100, 5}) {
            // Every x here is off the canvas, even where y is 5. In a packed plane an unchecked
            // (300, 5) would land on (0, 6), inside the buffer, and show up in the count of dark
            // pixels below.
            view->SetPixel(x, y, 1.0f);
            view->SetPixelClipped(x, y, 1.0f);
        }
    // The last column and row still belong to the canvas, so clipping must let this corner
    // through.
    view->SetPixelClipped(299, 99, 1.0f);
    Canvas const canvas(*view);
    for (Case const& c : cases)
        EXPECT_EQ(canvas.At(c.x, c.y), c.expected) << c.x;
    EXPECT_EQ(canvas.At(10, 21), 63) << "twice half: 255, 127, 63";
    EXPECT_EQ(canvas.At(299, 99), 0);
    // The six are four from the table (coverages 0.5, 1, 0.25 and 3), the pixel darkened twice and
    // the corner.
    int dark = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            dark += canvas.At(x, y) != 255;
    EXPECT_EQ(dark, 6) << "only the pixels darkened";
}

// Lines in every direction: black end points, and every darkened pixel
// within one pixel of the ideal line; a line off the canvas draws nothing.
TEST_F(PStaticViewTest, LinesDarkenOnlyThePixelsAlongThem)
{
    Dravon::test::WindowRoot root(300, 100);
    auto* const view = new PStaticView(root, CRectL(0, 0, 300, 100), Dravon::CObjID());
    struct Case {
        char const* what;
        int x0, y0, x1, y1;
        bool drawn;
    } const cases[] = {
        {"horizontal", 10, 50, 200, 50, true},
        {"vertical", 100, 5, 100, 95, true},
        {"shallow", 5, 90, 290, 10, true},
        {"steep", 20, 2, 60, 98, true},
        {"steep, backwards", 260, 97, 250, 3, true},
        {"diagonal", 0, 0, 99, 99, true},
        {"a point", 40, 40, 40, 40, true},
        {"across the canvas and beyond", -500, -40, 900, 160, true},
        {"steep, beyond top and bottom", 150, -300, 170, 400, true},
        {"wholly above", -10, -5, 400, -2, false},
        {"wholly right", 310, 0, 500, 99, false},
        {"wholly left, steep", -3, -50, -2, 150, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a white canvas again, or the lines of earlier cases would count as dark
        // pixels of this one.
        view->BeginOffscreenDrawing();
        view->ZMoveTo(c.x0, c.y0);
        view->ZLineTo(c.x1, c.y1);
        // The pen moves to the end as given, even when that lies off the canvas, so that a
        // following line would start from the right place.
        EXPECT_EQ(view->GetPenX(), c.x1);
        EXPECT_EQ(view->GetPenY(), c.y1);
        Canvas const canvas(*view);
        int dark = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                int const v = canvas.At(x, y);
                ASSERT_NE(v, -1) << "grey: the planes agree";
                if (v == 255)
                    continue;
                ++dark;
                // The distance is to the segment and not to the endless line, so a stroke that
                // runs on past its end points fails too.
                EXPECT_LT(DistanceToSegment(x, y, c.x0, c.y0, c.x1, c.y1), 1.5) << x << ", " << y;
            }
        EXPECT_EQ(dark > 0, c.drawn);
        for (auto const& [x, y] : {std::pair {c.x0, c.y0}, std::pair {c.x1, c.y1}})
            if (x >= 0 && x < 300 && y >= 0 && y < 100)
                EXPECT_EQ(canvas.At(x, y), 0) << "end points are black";
        // Lines with equal x at both ends are left out, since the slope below divides by their
        // difference.
        if (c.drawn && c.x0 != c.x1) {
            // Every column the line crosses on the canvas has a dark pixel.
            int const from = std::max(std::min(c.x0, c.x1), 0);
            // Columns are limited to the canvas: the line from x = -500 to 900 is checked from 0
            // to 299.
            int const to = std::min(std::max(c.x0, c.x1), 299);
            for (int x = from; x <= to; ++x) {
                // The ideal height of the line in this column. For the shallow line at x = 62 it
                // is 90 - 80 x 57 / 285 = 74.
                double const y = c.y0 + double(c.y1 - c.y0) * (x - c.x0) / (c.x1 - c.x0);
                // A steep line can be above or below the canvas in a column within range. The one
                // from (150, -300) to (170, 400) falls 35 rows per column, so just columns 159 to
                // 161 are checked.
                if (y < 0 || y > 99)
                    continue;
                int darkest = 255;
                for (int row = 0; row < 100; ++row)
                    darkest = std::min(darkest, canvas.At(x, row));
                // A line midway between two rows may give each half coverage, which leaves 127;
                // the limit of 128 accepts that and still catches a gap.
                EXPECT_LT(darkest, 128) << "column " << x;
            }
        }
    }
}

// A client's pixel after a steep line is taken as given: row y, column x,
// on a canvas wider than tall.
TEST_F(PStaticViewTest, PixelsAfterASteepLineAreNotSwapped)
{
    Dravon::test::WindowRoot root(300, 100);
    auto* const view = new PStaticView(root, CRectL(0, 0, 300, 100), Dravon::CObjID());
    view->BeginOffscreenDrawing();
    view->ZMoveTo(10, 0);
    // Two columns across and 90 rows down makes the line steep. If x and y stayed exchanged
    // afterwards, the pixels below would go to rows 250 and 240, off a canvas of 100 rows, and
    // remain white.
    view->ZLineTo(12, 90);
    view->SetPixelClipped(250, 50, 1.0f);
    view->SetPixel(240, 60, 1.0f);
    Canvas const canvas(*view);
    EXPECT_EQ(canvas.At(250, 50), 0);
    EXPECT_EQ(canvas.At(240, 60), 0);
}

TEST_F(PStaticViewTest, CoordinatesAreScaledToTheBackingPixels)
{
    ScaledRoot root(2, 200, 100);
    auto* const view = new PStaticView(root, CRectL(0, 0, 150, 40), Dravon::CObjID());
    view->BeginOffscreenDrawing();
    EXPECT_EQ(view->GetCanvas()->GetWidth(), 300);
    EXPECT_EQ(view->GetCanvas()->GetHeight(), 80);
    view->ZMoveTo(10, 5);
    // The pen is kept in backing pixels, so its position reads as twice the coordinates passed in.
    EXPECT_EQ(view->GetPenX(), 20);
    EXPECT_EQ(view->GetPenY(), 10);
    view->ZLineTo(100, 30);
    EXPECT_EQ(view->GetPenX(), 200);
    EXPECT_EQ(view->GetPenY(), 60);
    Canvas const canvas(*view);
    EXPECT_EQ(canvas.At(20, 10), 0);
    EXPECT_EQ(canvas.At(200, 60), 0);
    // The unscaled start point must stay white, which shows that the line was not drawn in view
    // coordinates.
    EXPECT_EQ(canvas.At(10, 5), 255);
}

// The canvas goes to the filter to show in the pane, in RGB at the pane's
// origin; the view keeps it, and drawing after the pass does nothing.
TEST_F(PStaticViewTest, TheEndOfAPassHandsTheCanvasToTheFilter)
{
    Dravon::test::WindowRoot root(300, 100);
    auto* const view = new PStaticView(root, CRectL(20, 10, 120, 60), Dravon::CObjID());
    view->BeginOffscreenDrawing();
    // Coordinates count from the pane's own corner, not the root's: the pane is 100 x 50, so (99,
    // 49) is its last pixel.
    view->ZMoveTo(0, 0);
    view->ZLineTo(99, 49);
    view->EndOffscreenDrawing();
    ASSERT_EQ(filter.calls.size(), 1u);
    DisplayFilter::Call const& call = filter.calls[0];
    EXPECT_EQ(call.pixmap, view->GetCanvas());
    CRectL bounds;
    view->GetBounds(bounds);
    EXPECT_EQ(call.rect, bounds);
    EXPECT_EQ(call.port, view->GetPort());
    EXPECT_EQ(call.x, 0);
    EXPECT_EQ(call.y, 0);
    EXPECT_FALSE(call.mask);
    EXPECT_EQ(call.mode, 3);

    // The canvas can still be read after the pass, which lets the two snapshots show that later
    // calls change nothing.
    Canvas const before(*view);
    view->SetPixel(50, 20, 1.0f);
    view->ZLineTo(0, 49);
    Canvas const after(*view);
    EXPECT_EQ(before.samples[0], after.samples[0]) << "no pass, no drawing";
}

// The callbacks get the client's data with the drawing and the clicks, as
// the window routes them.
TEST_F(PStaticViewTest, PaintingAndClicksGoToTheClient)
{
    Dravon::test::WindowRoot root(200, 100);
    auto* const view = new PStaticView(root, CRectL(20, 10, 120, 60), Dravon::CObjID());
    struct Client {
        int paints = 0;
        std::vector<Dravon::CPointD> clicks;
    } client;
    // The first display comes before the callbacks are set, so the paint counted below stems from
    // the invalidation.
    root.Display();
    view->SetStaticViewCallbacks(
        [](void* data, Dravon::CViewState const&) { ++static_cast<Client*>(data)->paints; },
        [](void* data, Dravon::CMouseClick const& click) {
            static_cast<Client*>(data)->clicks.push_back(click.Where());
        },
        &client);
    view->InvalidateAll();
    root.Display();
    // How often the view repaints is left open; one paint is enough.
    EXPECT_GE(client.paints, 1);
    Dravon::CPointD const at(30, 20);
    root.DeliverMouse(*Dravon::test::MouseEventAt(*view, plat::ui::EventType::LeftMouseDown, at));
    root.DeliverMouse(*Dravon::test::MouseEventAt(*view, plat::ui::EventType::LeftMouseUp, at));
    // A press and its release make one click, not two.
    ASSERT_EQ(client.clicks.size(), 1u);

    // With null callbacks the view must still paint and take a press, without calling the former
    // client.
    view->SetStaticViewCallbacks(nullptr, nullptr, nullptr);
    view->InvalidateAll();
    root.Display();
    root.DeliverMouse(*Dravon::test::MouseEventAt(*view, plat::ui::EventType::LeftMouseDown, at));
    EXPECT_EQ(client.clicks.size(), 1u);
}

} // namespace
} // namespace Project
