// Scrolling: positions and pinning, the scroll itself (the window's pixels
// against a fresh paint drawn by Cairo), its hooks, and bringing rectangles
// into view.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "graphics/CBrush.h"
#include "graphics/CSystemPort.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CViewState.h"
#include "views/DrawingFixtures.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::Log;
using test::PaintLog;
using test::WindowRoot;

constexpr int kTile = 10;

// The colour of the tile at a point of the content (normal coordinates).
std::uint32_t TileColour(int x, int y)
{
    auto const tile = [](int v) { return v >= 0 ? v / kTile : (v - kTile + 1) / kTile; };
    std::uint32_t const hash = (std::uint32_t(tile(x)) * 73u + std::uint32_t(tile(y)) * 151u) * 2654435761u;
    return (hash >> 8) & 0xFFFFFF;
}

// A pane of patterned content: tiles of ten pixels in their own colours,
// laid out from the top left of its bounds. It logs its scroll hooks and
// what it is given to draw, and takes the update path it is told.
class Tiles : public CPane {
public:
    Tiles(CView& parent, CRectL const& frame, unsigned int options, int width, int height, Log& log,
          PaintLog& paints, bool legacy)
        : CPane(parent, frame, options, kBind_XScrollable | kBind_YScrollable, width, height, CObjID())
        , mLog(log)
        , mPaints(paints)
        , mLegacy(legacy)
    {
    }

    bool IsUsingLegacyUIUpdatePath() const override { return mLegacy; }
    bool postScrollInvalidates = false;

    void Draw(CViewState const& state) override
    {
        test::PaintAndNote(*this, state, 0x000000, "tiles", mPaints);
        CRectL area = state.GetDrawArea().GetBounds();
        LocalToNormal(area);
        // Only the content has tiles.
        CRectL content;
        GetBounds(content);
        LocalToNormal(content);
        area = Intersection(area, content);
        for (int y = area.top - (area.top % kTile + kTile) % kTile; y < area.bottom; y += kTile) {
            for (int x = area.left - (area.left % kTile + kTile) % kTile; x < area.right; x += kTile) {
                CRectL tile(x, y, x + kTile, y + kTile);
                NormalToLocal(tile);
                state.GetPort()->FillRect(tile, CBrush(CColor(TileColour(x, y)), kDrawMode_Normal));
            }
        }
    }

    void PreScroll(int dx, int dy) override { Note("pre", dx, dy); }
    bool PostScroll(int dx, int dy) override
    {
        Note("post", dx, dy);
        return postScrollInvalidates;
    }
    void AfterScroll(int dx, int dy) override { Note("after", dx, dy); }
    bool SetScrollBars(CPointL const& delta, CPointL const& position, CPointL const& maximum,
                       CPointL const& page) override
    {
        mLog.push_back("bars " + Text(delta) + " " + Text(position) + " " + Text(maximum) + " " + Text(page));
        return true;
    }

private:
    static std::string Text(CPointL const& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void Note(char const* hook, int dx, int dy) { mLog.push_back(std::string(hook) + " " + Text(CPointL(dx, dy))); }

    Log& mLog;
    PaintLog& mPaints;
    bool mLegacy;
};

// A child that notes its scroll hooks under its name.
class HookPane : public CPane {
public:
    HookPane(CView& parent, CRectL const& frame, Log& log, std::string name, unsigned int binding = 0)
        : CPane(parent, frame, 0, binding, CObjID()), mLog(log), mName(std::move(name))
    {
    }
    void PreScroll(int, int) override { mLog.push_back(mName + " pre"); }
    bool PostScroll(int, int) override
    {
        mLog.push_back(mName + " post");
        return false;
    }
    void Draw(CViewState const& state) override
    {
        state.GetPort()->FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0xFFFFFF), kDrawMode_Normal));
    }

private:
    Log& mLog;
    std::string mName;
};

// A white pane, put in front of its siblings.
class Cover : public CPane {
public:
    Cover(CView& parent, CRectL const& frame) : CPane(parent, 0, frame, 0, 0, 0, 0, CObjID()) {}
    void Draw(CViewState const& state) override
    {
        CRectL view;
        GetView(view);
        state.GetPort()->FillRect(view, CBrush(CColor(0xFFFFFF), kDrawMode_Normal));
    }
};

// The window as Cairo draws it fresh: the tiles of the pane's content
// showing through the pane's place, and the white panes (children of the
// tiles or panes in front of them) where they stand.
ArgbRaster FreshPaint(WindowRoot const& root, Tiles const& tiles, std::initializer_list<CView const*> whites)
{
    CRectL port;
    root.GetView(port);
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, port.Width(), port.Height());
    cairo_t* const cr = cairo_create(surface);
    CRectL place;
    tiles.GetView(place);
    tiles.LocalToPort(place);
    cairo_rectangle(cr, place.left, place.top, place.Width(), place.Height());
    cairo_clip(cr);
    // Normal coordinates to the port's: local plus the port offset, less
    // the normal offset.
    CPointL const toPort = tiles.LocalToPortOffset();
    CPointL const toNormal = tiles.LocalToNormalOffset();
    int const dx = toPort.x - toNormal.x, dy = toPort.y - toNormal.y;
    for (int y = 0; y < 300; y += kTile) {
        for (int x = 0; x < 300; x += kTile) {
            std::uint32_t const rgb = TileColour(x, y);
            cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
            cairo_rectangle(cr, x + dx, y + dy, kTile, kTile);
            cairo_fill(cr);
        }
    }
    cairo_reset_clip(cr);
    for (CView const* white : whites) {
        CRectL box;
        white->GetView(box);
        white->LocalToPort(box);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    ArgbRaster raster;
    raster.width = port.Width();
    raster.height = port.Height();
    unsigned char const* const data = cairo_image_surface_get_data(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x)
            raster.pixels.push_back(*reinterpret_cast<std::uint32_t const*>(data + y * stride + x * 4));
    }
    cairo_surface_destroy(surface);
    return raster;
}

// How many pixels of the pane's place, (10, 5, 110, 85), and of `also`
// differ between two pictures of the window.
int PixelsApart(ArgbRaster const& drawn, ArgbRaster const& fresh, CRectL const& also = CRectL())
{
    auto const inside = [](CRectL const& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    int wrong = 0;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (inside(CRectL(10, 5, 110, 85), x, y) || inside(also, x, y))
                wrong += drawn.At(x, y) != fresh.At(x, y);
        }
    }
    return wrong;
}

// A window with a pane of tiles of 300 x 300 at (10, 5) in it, 100 x 80.
struct Scene {
    explicit Scene(unsigned int options = 0, bool legacy = false, CRectL const& frame = CRectL(10, 5, 110, 85))
        : tiles(root, frame, options, 300, 300, log, paints, legacy)
    {
    }

    Log log;
    PaintLog paints;
    WindowRoot root {140, 100};
    Tiles tiles;
};

class CViewScrollingTest : public test::UITest {};

// After every scroll the pane's place in the window shows what a fresh
// paint at the new position shows, whatever the method, the update path,
// and whether the view or the bounds move; the white child moves with the
// content.
TEST_F(CViewScrollingTest, ScrolledPixelsEqualAFreshPaint)
{
    struct Method {
        char const* name;
        unsigned int options;
    } const methods[] = {
        {"standard", 0},
        {"chunky", CView::kView_ChunkyScroll},
        {"entire", CView::kView_EntireScroll},
        {"big coordinates", CView::kView_BigCoordinates},
        {"chunky, big coordinates", CView::kView_ChunkyScroll | CView::kView_BigCoordinates},
    };
    // Steps within the content, the last two at least as long as the view.
    struct Step {
        double dx, dy;
    } const steps[] = {{7, 0}, {0, 5}, {-3, -9}, {13, 11}, {0.9, 2.7}, {0, 90}, {-60, 0}};
    for (bool const legacy : {false, true}) {
        for (Method const& method : methods) {
            SCOPED_TRACE(std::string(method.name) + (legacy ? ", old path" : ", current path"));
            Scene scene(method.options, legacy);
            auto& [log, paints, root, tiles] = scene;
            HookPane child(tiles, CRectL(150, 150, 190, 180), log, "child", CView::kBind_FixedTopLeft);
            tiles.SetScrollPosition(CPointL(50, 60));
            root.Display();
            for (Step const& step : steps) {
                CPointL const before = tiles.GetScrollPosition();
                tiles.ScrollView(step.dx, step.dy, false, false);
                root.Display();
                CPointL const after = tiles.GetScrollPosition();
                EXPECT_EQ(after.x - before.x, int(step.dx));
                EXPECT_EQ(after.y - before.y, int(step.dy));
                ArgbRaster const drawn = root.Raster();
                ArgbRaster const fresh = FreshPaint(root, tiles, {&child});
                EXPECT_EQ(PixelsApart(drawn, fresh), 0)
                    << "after (" << step.dx << ", " << step.dy << ") at " << after.x << ", " << after.y;
            }
        }
    }
}

// A pane in front of the scrolling one hides part of it. A scroll leaves
// the pane's pixels as they are and shows around it what a fresh paint
// shows, on either update path: no pixel of the pane is copied into the
// scrolled content, and what scrolls out from under it is drawn.
TEST_F(CViewScrollingTest, AScrollUnderACoveringPaneEqualsAFreshPaint)
{
    struct Row {
        char const* name;
        CRectL cover; // in the window, where the tiles take (10, 5) to (110, 85)
    } const rows[] = {
        {"over the bottom right corner", CRectL(80, 60, 130, 95)},
        {"a hole in the middle", CRectL(40, 30, 70, 50)},
        {"over the left edge", CRectL(0, 20, 30, 60)},
        {"across the top", CRectL(0, 0, 140, 15)},
    };
    struct Step {
        double dx, dy;
    } const steps[] = {{7, 0}, {0, 5}, {-3, -9}, {13, 11}, {0, -24}, {-35, 0}};
    for (bool const legacy : {false, true}) {
        for (Row const& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (legacy ? ", old path" : ", current path"));
            Scene scene(0, legacy);
            auto& [log, paints, root, tiles] = scene;
            Cover const* const cover = new Cover(root, row.cover);
            ASSERT_EQ(root.GetChildIndex(cover), 0u) << "in front of the tiles";
            tiles.SetScrollPosition(CPointL(50, 60));
            root.Display();
            for (Step const& step : steps) {
                tiles.ScrollView(step.dx, step.dy, false, false);
                root.Display();
                ArgbRaster const drawn = root.Raster();
                ArgbRaster const fresh = FreshPaint(root, tiles, {cover});
                EXPECT_EQ(PixelsApart(drawn, fresh, row.cover), 0) << "after (" << step.dx << ", " << step.dy << ")";
            }
        }
    }
}

// On the old path the pixels that stay in sight are copied and only the
// uncovered strips are drawn; a step as long as the view, or any step with
// the entire method, draws it all. The current path leaves it all invalid.
TEST_F(CViewScrollingTest, WhatAScrollLeavesToBeDrawn)
{
    CRectL const all(10, 5, 110, 85);
    struct Row {
        char const* name;
        unsigned int options;
        int dx, dy;
        std::vector<CRectL> oldPath; // drawn at once, port coordinates
    } const rows[] = {
        {"down", 0, 0, 5, {CRectL(10, 80, 110, 85)}},
        {"up and left", 0, -4, -3, {CRectL(10, 5, 110, 8), CRectL(10, 8, 14, 85)}},
        {"chunky, right", CView::kView_ChunkyScroll, 6, 0, {CRectL(104, 5, 110, 85)}},
        {"a view's width", 0, 100, 0, {all}},
        {"a view's height", 0, 0, -80, {all}},
        {"entire", CView::kView_EntireScroll, 1, 0, {all}},
    };
    for (Row const& row : rows) {
        for (bool const legacy : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (legacy ? ", old path" : ", current path"));
            Scene scene(row.options, legacy, all);
            auto& [log, paints, root, tiles] = scene;
            tiles.SetScrollPosition(CPointL(100, 100));
            root.Display();
            paints.clear();
            tiles.ScrollView(row.dx, row.dy, false, false);
            CRegion invalid;
            root.GetContextInvalid(invalid);
            CRegion drawn;
            for (auto const& painted : paints)
                CRegion::UnionF(drawn, painted.region, drawn);
            CRegion expected;
            for (CRectL const& rect : row.oldPath)
                CRegion::UnionF(expected, CRegion(rect), expected);
            if (legacy) {
                EXPECT_TRUE(drawn.Equals(expected)) << "drawn " << ::testing::PrintToString(drawn.GetBounds());
                EXPECT_TRUE(invalid.IsEmpty());
            } else {
                EXPECT_TRUE(drawn.IsEmpty());
                EXPECT_TRUE(invalid.Equals(CRegion(all)));
            }
        }
    }
}

// A scroll of less than a pixel either way does nothing at all.
TEST_F(CViewScrollingTest, FractionsOfAPixelDoNothing)
{
    Scene scene;
    auto& [log, paints, root, tiles] = scene;
    tiles.SetScrollPosition(CPointL(20, 20));
    root.Display();
    log.clear();
    tiles.ScrollView(0.6, -0.4, true, false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tiles.GetScrollPosition(), CPointL(20, 20));
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
}

// The hooks run in order: before on the view then its children the last
// first, the bars told the news, after on the view then its children, last
// the view's own AfterScroll. A hidden view moves and runs them, drawing and
// invalidating nothing; a PostScroll that asks invalidates a visible view.
TEST_F(CViewScrollingTest, HooksRunInOrderAndAHiddenViewOnlyRunsThem)
{
    Scene scene(0, true);
    auto& [log, paints, root, tiles] = scene;
    HookPane first(tiles, CRectL(0, 0, 10, 10), log, "first");
    HookPane second(tiles, CRectL(20, 0, 30, 10), log, "second");
    Log const expected {"pre 3,4",    "second pre",          "first pre",          "bars 3,4 3,4 200,220 100,80",
                        "post 3,4",   "second post",         "first post",         "after 3,4"};

    tiles.Hide();
    root.Display();
    paints.clear();
    tiles.ScrollView(3, 4, true, false);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(tiles.GetScrollPosition(), CPointL(3, 4));
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    EXPECT_TRUE(paints.empty());

    // Visible, without the bars; the view asks to be invalidated after.
    tiles.Show();
    root.Display();
    log.clear();
    tiles.postScrollInvalidates = true;
    tiles.ScrollView(-3, -4, false, false);
    EXPECT_EQ(log, (Log {"pre -3,-4", "second pre", "first pre", "post -3,-4", "second post", "first post",
                         "after -3,-4"}));
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(10, 5, 110, 85))));
}

// Positions stay within 0 and the maximum; moving to where the view is
// does nothing; elsewhere the view moves without a hook and is invalidated.
TEST_F(CViewScrollingTest, PositionsArePinnedAndSettingOneInvalidates)
{
    Scene scene;
    auto& [log, paints, root, tiles] = scene;
    EXPECT_EQ(tiles.GetScrollMax(), CPointL(200, 220));
    EXPECT_EQ(tiles.GetScrollPage(), CPointL(100, 80));
    struct Row {
        CPointL wanted;
        CPointL pinned;
    } const rows[] = {
        {CPointL(-5, 1000000000), CPointL(0, 220)},
        {CPointL(201, -1), CPointL(200, 0)},
        {CPointL(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), CPointL(0, 220)},
        {CPointL(7, 8), CPointL(7, 8)},
    };
    for (Row const& row : rows) {
        CPointL position = row.wanted;
        tiles.PinScrollPosition(position);
        EXPECT_EQ(position, row.pinned);
    }
    CPointD fractional(std::nan(""), 1e300);
    tiles.PinScrollPosition(fractional);
    EXPECT_EQ(fractional, CPointD(0, 220));

    root.Display();
    tiles.SetScrollPosition(CPointL(0, 0));
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    tiles.SetScrollPosition(CPointL(-5, 1000000000));
    EXPECT_EQ(tiles.GetScrollPosition(), CPointL(0, 220));
    EXPECT_EQ(tiles.GetScrollXPos(), 0);
    EXPECT_EQ(tiles.GetScrollYPos(), 220);
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(10, 5, 110, 85))));
    EXPECT_TRUE(log.empty());
    root.Display();
    ArgbRaster const drawn = root.Raster();
    EXPECT_EQ(drawn.At(10, 5), 0xFF000000u | TileColour(0, 220));
}

// Bringing rectangles into view, per axis: the view is (100, 100)-(200, 180)
// of content 300 x 300.
TEST_F(CViewScrollingTest, RectanglesComeIntoView)
{
    enum Operation { kToRect, kMinTo, kMinToWhole };
    struct Row {
        char const* name;
        Operation operation;
        CRectL rect;
        CPointL position;
    } const rows[] = {
        {"inside: nothing", kToRect, CRectL(120, 120, 130, 130), CPointL(100, 100)},
        {"left, smaller: centred", kToRect, CRectL(60, 120, 80, 130), CPointL(20, 100)},
        {"right, wider: left edges", kToRect, CRectL(190, 120, 310, 130), CPointL(190, 100)},
        {"above, taller: bottom edges", kToRect, CRectL(120, 10, 130, 110), CPointL(100, 30)},
        {"both sides: nothing", kToRect, CRectL(90, 90, 210, 190), CPointL(100, 100)},
        {"half visible: least leaves it", kMinTo, CRectL(190, 170, 210, 190), CPointL(100, 100)},
        {"half visible, whole: shown", kMinToWhole, CRectL(190, 170, 210, 190), CPointL(110, 110)},
        {"out of sight: edges aligned", kMinTo, CRectL(250, 20, 260, 30), CPointL(160, 20)},
        {"out of sight, taller: other edge", kMinTo, CRectL(0, 200, 120, 300), CPointL(100, 200)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        auto& [log, paints, root, tiles] = scene;
        tiles.SetScrollPosition(CPointL(100, 100));
        switch (row.operation) {
        case kToRect:
            tiles.ScrollToRect(row.rect, false, false);
            break;
        case kMinTo:
            tiles.ScrollMinTo(row.rect, false, false);
            break;
        case kMinToWhole:
            tiles.ScrollMinToExpose(row.rect, true, false, false);
            break;
        }
        EXPECT_EQ(tiles.GetScrollPosition(), row.position);
    }
}

// Amounts from bars, wheels and trackers that no integer holds stop at the
// ends of the range (NaN is 0); centres and distances of rectangles at the
// ends of the range are worked without overflow.
TEST_F(CViewScrollingTest, FarOutAmountsSaturate)
{
    Scene scene;
    auto& [log, paints, root, tiles] = scene;
    tiles.Hide();
    tiles.ScrollView(std::nan(""), 1e300, true, false);
    ASSERT_FALSE(log.empty());
    // The view (80 high) goes as far down as it can and stays whole.
    EXPECT_EQ(log.front(), "pre 0," + std::to_string(std::numeric_limits<int>::max() - 80));
    log.clear();
    // Left only as far as the way back to the maximum (200) fits an amount.
    tiles.ScrollView(-1e300, -std::numeric_limits<double>::infinity(), false, false);
    EXPECT_EQ(log.front(), "pre " + std::to_string(200 - std::numeric_limits<int>::max()) + ","
                  + std::to_string(std::numeric_limits<int>::min()));

    Tiles other(root, CRectL(10, 5, 110, 85), 0, 300, 300, log, paints, false);
    int const top = std::numeric_limits<int>::max();
    other.ScrollToRect(CRectL(top - 10, top - 10, top, top), false, false);
    EXPECT_EQ(other.GetScrollPosition(), CPointL(200, 220));
    other.ScrollMinToExpose(CRectL(-top, -top, -top + 5, -top + 5), true, false, false);
    EXPECT_EQ(other.GetScrollPosition(), CPointL(0, 0));
}

// A scroll by an amount the range cannot take moves the view (or its limit
// and bounds) as far as they go whole and the position stays one from which
// every position in range is one scroll away: the view keeps its size, a
// later ScrollTo lands on the place asked, and the pane shows what a fresh
// paint there shows, however far out the view went. These amounts used to
// leave the view 0 wide or high for good, then the way back one short of
// the place asked (from the top left to (10, 10)), and a view that had
// moved far out unpainted after it came back.
TEST_F(CViewScrollingTest, AmountsPastTheRangeKeepTheViewsSize)
{
    double const infinity = std::numeric_limits<double>::infinity();
    struct Amount {
        double dx, dy;
    } const amounts[] = {{infinity, -infinity}, {1e300, 1e300}, {-1e18, 0}, {3e9, -3e9}, {-3e9, 3e9}};
    struct Kind {
        char const* name;
        unsigned int options;
        bool hidden;
        bool legacy;
    } const kinds[] = {
        {"the view moves", 0, false, false},
        {"the view moves, drawn at once", 0, false, true},
        {"the bounds move", CView::kView_BigCoordinates, false, false},
        {"hidden, the view moves", 0, true, false},
        {"hidden, the bounds move", CView::kView_BigCoordinates, true, false},
    };
    // From the top left out and back, then out again and back.
    CPointL const backTo[] = {CPointL(10, 10), CPointL(30, 40)};
    for (Kind const& kind : kinds) {
        for (Amount const& amount : amounts) {
            SCOPED_TRACE(std::string(kind.name) + ", by (" + std::to_string(amount.dx) + ", "
                         + std::to_string(amount.dy) + ")");
            Scene scene(kind.options, kind.legacy);
            auto& [log, paints, root, tiles] = scene;
            HookPane child(tiles, CRectL(150, 150, 190, 180), log, "child", CView::kBind_FixedTopLeft);
            bool hidden = kind.hidden;
            if (hidden)
                tiles.Hide();
            root.Display();
            for (CPointL const& back : backTo) {
                tiles.ScrollView(amount.dx, amount.dy, true, false);
                // Out there the pane's whole place waits to be drawn, or
                // was drawn at once.
                CRegion invalid;
                root.GetContextInvalid(invalid);
                bool const waits = !hidden && !kind.legacy;
                EXPECT_TRUE(invalid.Equals(waits ? CRegion(CRectL(10, 5, 110, 85)) : CRegion()))
                    << "invalid " << ::testing::PrintToString(invalid.GetBounds());
                EXPECT_EQ(tiles.GetScrollPage(), CPointL(100, 80));
                CRectL view;
                tiles.GetView(view);
                EXPECT_EQ(CPointL(view.Width(), view.Height()), CPointL(100, 80));
                CRectL bounds;
                tiles.GetBounds(bounds);
                EXPECT_EQ(CPointL(bounds.Width(), bounds.Height()), CPointL(300, 300));

                tiles.ScrollTo(back, true, false);
                EXPECT_EQ(tiles.GetScrollPosition(), back);
                EXPECT_EQ(tiles.GetScrollMax(), CPointL(200, 220));
                tiles.Show();
                hidden = false;
                root.Display();
                ArgbRaster const drawn = root.Raster();
                ArgbRaster const fresh = FreshPaint(root, tiles, {&child});
                EXPECT_EQ(PixelsApart(drawn, fresh), 0) << "back at " << back.x << ", " << back.y;
            }
        }
    }
}

// A view taking the focus by Tab is shown whole by the ancestor that scrolls
// the way it is cut off.
TEST_F(CViewScrollingTest, RevealingScrollsTheNearestAncestorThatScrolls)
{
    Scene scene;
    auto& [log, paints, root, tiles] = scene;
    CPane group(tiles, CRectL(0, 0, 300, 300), 0, 0, CObjID());
    CPane below(group, CRectL(20, 70, 60, 100), 0, 0, CObjID());
    CPane right(group, CRectL(90, 10, 130, 30), 0, 0, CObjID());
    CPane inside(group, CRectL(20, 20, 40, 40), 0, 0, CObjID());
    inside.ScrollToRevealIfNecessary();
    EXPECT_EQ(tiles.GetScrollPosition(), CPointL(0, 0));
    below.ScrollToRevealIfNecessary();
    EXPECT_EQ(tiles.GetScrollPosition(), CPointL(0, 20));
    // Cut off at the right (and, now, above): shown whole both ways.
    right.ScrollToRevealIfNecessary();
    EXPECT_EQ(tiles.GetScrollPosition(), CPointL(30, 10));
}

// Outside the view (left and top in, right and bottom out) a tracker would
// scroll.
TEST_F(CViewScrollingTest, AutoScrollLocationsLieOutsideTheView)
{
    Scene scene;
    auto& [log, paints, root, tiles] = scene;
    tiles.SetScrollPosition(CPointL(40, 30));
    struct Row {
        CPointD point;
        bool outside;
    } const rows[] = {
        {CPointD(40, 30), false}, {CPointD(139.9, 109.9), false}, {CPointD(140, 50), true},
        {CPointD(50, 110), true}, {CPointD(39.5, 50), true},     {CPointD(std::nan(""), 50), true},
    };
    for (Row const& row : rows)
        EXPECT_EQ(tiles.IsAutoScrollLocation(row.point, nullptr), row.outside) << row.point.x << ", " << row.point.y;
}

} // namespace
} // namespace Dravon
