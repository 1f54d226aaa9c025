// End to end: panes from a layout text in a stand-in window. The scripted
// user drags a zoom marquee over a zoom view, then a drag's outline from a
// source onto a well that takes it, through the application's queue and the
// window's side of input. The window in the middle of the marquee and the
// screen in the middle of the drag (the outline drawn on the desktop) are
// compared with the approved pictures (inputs/tracking-marquee.png,
// inputs/tracking-drag.png).
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "graphics/CBrush.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "plat/testing/DesktopOverlay.h"
#include "plat/testing/User.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CViewState.h"
#include "views/CZoomPane.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CDrag.h"
#include "windows/CDrop.h"
#include "windows/TrackerFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;

CBrush Solid(std::uint32_t rgb) { return CBrush(CColor(rgb), kDrawMode_Normal); }

// Content to zoom into: a light board of darker squares. A command-click
// drags the zoom pane's marquee; the zoom is shown as a blue frame around
// the rectangle asked for.
class TestZoomView : public CZoomPane {
public:
    TestZoomView(CView& parent, CExpressView& view) : CZoomPane(parent, view) {}

    CRectL zoomed;

    void DoZoomAfterClick(CMouseClick const&, CRectL const& rect) override
    {
        zoomed = rect;
        InvalidateView();
    }
    void Draw(CViewState const& state) override
    {
        CSystemPort& port = *state.GetPort();
        CRectL view;
        GetView(view);
        port.FillRect(view, Solid(0xDDE4EA));
        for (int y = view.top; y < view.bottom; y += 20)
            for (int x = view.left + ((y - view.top) / 20 % 2) * 10; x < view.right; x += 20)
                port.FillRect(CRectL(x, y, x + 10, y + 10), Solid(0xA8B8C8));
        if (!zoomed.IsEmpty())
            port.StrokeRect(zoomed, CPen(CColor(0x2050C0), 2, -1, kDrawMode_Normal));
    }
};

// A labelled tile.
class TestTile : public CPane {
public:
    TestTile(CView& parent, CExpressView& view) : CPane(parent, view), mText(LyxaText(view, CString())) {}

protected:
    void DrawTile(CSystemPort& port, std::uint32_t fill)
    {
        CRectL view;
        GetView(view);
        port.FillRect(view, Solid(fill));
        port.StrokeRect(view, CPen(CColor(0x606060), 1, -1, kDrawMode_Normal));
        port.DrawString(mText, view, LabelFont(), kAlign_Center, kAlign_Center, 0);
    }

private:
    CString mText;
};

// The drag of a tile, with its own outline: the tile's frame, found over the
// views of the window it started in.
class TileDrag : public test::RootDrag<CDrag> {
public:
    TileDrag(CView* source, CView& root) : RootDrag(root, source, 4 | 8) { SetDragFlag(kDragPlatform, false); }
};

// A tile that is dragged from: a press starts the drag of its outline,
// which engages 3 points away.
class TestDragSource : public TestTile {
public:
    using TestTile::TestTile;

    void Click(CMouseClick const& click) override
    {
        CCoalescedTracker::Start([&] {
            auto drag = std::make_shared<TileDrag>(this, *GetContext());
            CRectL frame;
            GetView(frame);
            LocalToGlobal(frame);
            CRegion outline;
            outline.SetFrame(frame, CRectL(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2));
            drag->SetDragRegion(outline);
            CPointD press = click.Where();
            LocalToGlobal(press);
            CMouseClick global = click;
            global.SetWhere(press);
            drag->DragInit(global, CPointD(3, 3));
            return drag;
        });
    }
    void Draw(CViewState const& state) override { DrawTile(*state.GetPort(), 0xF4E2C0); }
};

// A tile that takes drops: pale blue while a drag is over it, green once
// something was dropped on it.
class TestDropWell : public TestTile {
public:
    using TestTile::TestTile;

    bool over = false;
    bool dropped = false;
    unsigned int action = CDrop::kActionNone;

    CView* DragTarget(CDrop&) override { return this; }
    void DragEnter(CDrop&) override { Highlight(true); }
    void DragLeave(CDrop&) override { Highlight(false); }
    void DragDrop(CDrop& drop) override
    {
        drop.SetDefaultAction(CDrop::kActionNone);
        action = drop.GetDropAction();
        dropped = true;
        Highlight(false);
    }
    void Draw(CViewState const& state) override
    {
        DrawTile(*state.GetPort(), dropped ? 0xB8E0B0 : over ? 0xC4DCF4 : 0xFFFFFF);
    }

private:
    void Highlight(bool on)
    {
        over = on;
        InvalidateView();
    }
};

CPaneBuilder<TestZoomView> gZoomBuilder("TestZoomView");
CPaneBuilder<TestDragSource> gSourceBuilder("TestDragSource");
CPaneBuilder<TestDropWell> gWellBuilder("TestDropWell");

char const* const kLayout = R"(
CPane(view_id: 'Test/Sheet', placement: place_row, margin: 8, spacing: 8) {
    TestZoomView(view_id: 'Test/Zoom', width: 120, height: 90);
    CPane(placement: place_column, spacing: 10) {
        TestDragSource(view_id: 'Test/Source', width: 70, height: 40, text: 'Photo');
        TestDropWell(view_id: 'Test/Well', width: 70, height: 40, text: 'Album');
    }
}
)";

class TrackingEndToEndTest : public test::UITest {};

TEST_F(TrackingEndToEndTest, TheUserDragsAMarqueeThenATileIntoAWell)
{
    CProcess process(true);
    plat::testing::ScopedDesktopOverlay const overlay;
    test::WindowRoot root(214, 106, 200, 200);
    root.GetOSWindow()->makeKeyAndOrderFront();
    ASSERT_NE(MakeLyxaPane(kLayout, root, nullptr), nullptr);
    root.InitializeHierarchy();
    auto* const zoom = dynamic_cast<TestZoomView*>(root.FindChildPane(CObjID("Test/Zoom"), true));
    auto* const source = root.FindChildPane(CObjID("Test/Source"), true);
    auto* const well = dynamic_cast<TestDropWell*>(root.FindChildPane(CObjID("Test/Well"), true));
    ASSERT_TRUE(zoom && source && well);
    root.InvalidateView();
    root.Display();

    // A view's point on the screen (y up from the bottom, 900 points down).
    auto const onScreen = [](CView const& view, double x, double y) {
        CPointD point(x, y);
        view.LocalToGlobal(point);
        return plat::ui::Point { point.x, 900 - point.y };
    };
    User::drag(onScreen(*zoom, 20, 15), onScreen(*zoom, 95, 70), plat::ui::kModifierCommand, 4);
    User::drag(onScreen(*source, 35, 20), onScreen(*well, 35, 20), 0, 4);

    // The window at the end of the marquee, the screen at the end of the
    // drag: the last move of each, before its release.
    test::ArgbRaster marquee;
    test::ArgbRaster dragged;
    int drags = 0;
    test::WindowEvents events(root);
    events.AfterEach([&](plat::ui::Event const& event) {
        if (event.type != EventType::LeftMouseDragged)
            return;
        if (++drags == 4)
            marquee = root.Raster();
        else if (drags == 8)
            dragged = test::ScreenPicture({ root.GetOSWindow() }, CRectL(190, 190, 424, 316));
    });
    test::WindowEvents::Run(0.1);
    ASSERT_EQ(drags, 8);

    EXPECT_EQ(zoom->zoomed, CRectL(20, 15, 96, 71)) << "the marquee's rectangle";
    EXPECT_TRUE(well->dropped);
    EXPECT_EQ(well->action, CDrop::kActionMove) << "no modifiers: a move, which the source allows";
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
    // The outline is gone from the desktop once the drag ended.
    plat::gfx::BitmapContext const& desktop = *plat::testing::ScopedDesktopOverlay::raster();
    auto const* const words = static_cast<std::uint32_t const*>(desktop.GetData());
    EXPECT_EQ(std::count(words, words + desktop.GetWidth() * desktop.GetHeight(), 0u),
              std::ptrdiff_t(desktop.GetWidth() * desktop.GetHeight()));

    std::string const inputs = DRAVON_TEST_INPUTS;
    std::string const output = DRAVON_TEST_OUTPUT;
    EXPECT_TRUE(
        test::MatchesApprovedPicture(marquee, inputs + "/tracking-marquee.png", output + "/tracking-marquee.png"));
    EXPECT_TRUE(test::MatchesApprovedPicture(dragged, inputs + "/tracking-drag.png", output + "/tracking-drag.png"));
}

} // namespace
} // namespace Dravon
