// End to end: a zoom pane from a layout text in a stand-in window, showing
// a picture of 4 x 3 coloured tiles of 100 base units. The scripted user
// zooms in twice and out once by clicking with command and option held
// through the application's loop, and the window is compared with the
// approved picture (inputs/zoom-pane.png); then, with the space bar held,
// drags the picture about with the hand.
#include <string>

#include <gtest/gtest.h>

#include "controls/CScrollbarControl.h"
#include "controls/CSystemButton.h"
#include "core/PlatformGeometry.h"
#include "core/CProcess.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/Cursors.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "support/WindowRoot.h"
#include "views/CViewState.h"
#include "views/CScroller.h"
#include "views/CZoomPane.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"
#include "views/CursorImages.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;
using test::WindowRoot;

constexpr int kTile = 100;

// The colour of the tile (column, row) of the picture.
std::uint32_t TileColour(int column, int row)
{
    static constexpr std::uint32_t kColours[3][4] = {
        {0xC0392B, 0xE67E22, 0xF1C40F, 0x27AE60},
        {0x16A085, 0x2980B9, 0x8E44AD, 0x2C3E50},
        {0xD35400, 0x7F8C8D, 0x1ABC9C, 0x9B59B6},
    };
    return kColours[row][column];
}

// A zoom pane whose content is the picture: each tile is mapped from base
// to local units and filled, so what shows is where the conversions put it.
class TestZoomPicture : public CZoomPane {
public:
    TestZoomPicture(CView& parent, CExpressView& view) : CZoomPane(parent, view) {}

    void DrawBounds(CViewState const& state) override
    {
        CRectL const base = GetBaseRect();
        for (int row = 0; row * kTile < base.bottom; ++row) {
            for (int column = 0; column * kTile < base.right; ++column) {
                CRectL tile(column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile);
                BaseToLocal(tile, RoundF);
                state.GetPort()->FillRect(tile, CBrush(CColor(TileColour(column, row)), kDrawMode_Normal));
            }
        }
    }
};

CPaneBuilder<TestZoomPicture> gPictureBuilder("TestZoomPicture");

// Fractions are written as text: the picture starts at a quarter.
char const* const kLayout = R"(
CPane(view_id: 'Test/Frame', placement: place_column, margin: 10) {
    TestZoomPicture(view_id: 'Test/Zoom', width: 160, height: 120, view_binding: kBind_Scrollable,
                    view_draw_parts: true, view_bounds_width: 400, view_bounds_height: 300,
                    zoom: '0.25', scale: '0.25');
}
)";

// The window's side of the events: the mouse as the root's window hands it
// on, the display pass after each; Escape ends the run.
class Dispatcher {
public:
    explicit Dispatcher(WindowRoot& root) : mRoot(root) {}

    void operator()(plat::ui::EventPtr const& event)
    {
        if (!mRoot.DeliverMouse(*event) && event->type == EventType::KeyDown
            && event->keyCode == plat::ui::kKeyEscape)
            plat::ui::Application::shared().stop();
        mRoot.Display();
    }

private:
    WindowRoot& mRoot;
};

class ZoomPaneEndToEndTest : public test::UITest {
protected:
    // The layout in the root's window, made key and active; its zoom pane.
    static CZoomPane* Open(WindowRoot& root)
    {
        root.GetOSWindow()->makeKeyAndOrderFront();
        root.Activate();
        if (!MakeLyxaPane(kLayout, root, nullptr))
            return nullptr;
        root.InitializeHierarchy();
        return dynamic_cast<CZoomPane*>(root.FindChildPane(CObjID("Test/Zoom"), true));
    }
};

TEST_F(ZoomPaneEndToEndTest, ClicksZoomAboutThePointAndTheCursorShowsHow)
{
    test::CursorImages const images;
    CProcess process(true);
    WindowRoot root(180, 140, 200, 200);
    CZoomPane* const zoom = Open(root);
    ASSERT_NE(zoom, nullptr);
    ASSERT_DOUBLE_EQ(zoom->GetZoom(), 0.25);
    root.Display();

    // The pane stands at (210, 210) on the screen, whose y runs up from its
    // bottom, 900 points down. At a quarter the picture, 100 x 75, sits in
    // the middle of the pane's 160 x 120.
    auto const onScreen = [](double x, double y) { return plat::ui::Point {x, 900 - y}; };
    plat::ui::Point const target = onScreen(302, 269);
    User::moveTo(target, plat::ui::kModifierCommand);
    User::click(target, plat::ui::kModifierCommand);
    User::click(target, plat::ui::kModifierCommand);
    User::moveTo(target, plat::ui::kModifierCommand);
    User::pressKey(plat::ui::kKeyEscape);
    plat::ui::Application& application = plat::ui::Application::shared();
    auto previous = application.setEventDispatcher(Dispatcher(root));
    application.run();

    // Two rungs in: at a half the picture is 200 x 150 and scrolls. The
    // second click, at (79, 49) of the third's 133 x 100, was base
    // (237.6, 147): now (118, 73), in the middle of the view.
    EXPECT_DOUBLE_EQ(zoom->GetZoom(), 0.5);
    EXPECT_EQ(zoom->GetScrollPosition(), CPointL(38, 13));
    EXPECT_EQ(plat::testing::CurrentCursor(), test::CursorImages::Of(PlusMagCursor()));
    EXPECT_TRUE(zoom->IsIgnoringSpacebar());
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 1u);

    // One rung out with option, then the mouse leaves for the margin.
    User::click(target, plat::ui::kModifierOption);
    User::moveTo(onScreen(204, 204));
    User::pressKey(plat::ui::kKeyEscape);
    application.run();
    application.setEventDispatcher(previous);

    EXPECT_DOUBLE_EQ(zoom->GetZoom(), 1.0 / 3.0);
    EXPECT_FALSE(zoom->IsIgnoringSpacebar());
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 0u);
    CRectL bounds, view;
    zoom->GetBounds(bounds);
    zoom->GetView(view);
    EXPECT_EQ(bounds, CRectL(0, 0, 133, 100));
    EXPECT_EQ(view, CRectL(-13, -10, 147, 110)) << "the picture in the middle";

    test::ArgbRaster const raster = root.Raster();
    // The pane's (13, 10) is the picture's top left, framed in black one
    // unit outside; the tile at (62, 50) of the picture is (1, 1).
    std::uint32_t const background = 0xFF000000u | (CDrawTools::Get(true)->Color_3DContent().Get() & 0xFFFFFFu);
    EXPECT_EQ(raster.At(10 + 13, 10 + 10), 0xFF000000u | TileColour(0, 0));
    EXPECT_EQ(raster.At(10 + 12, 10 + 10), 0xFF000000u);
    EXPECT_EQ(raster.At(10 + 11, 10 + 10), background);
    EXPECT_EQ(raster.At(10 + 75, 10 + 60), 0xFF000000u | TileColour(1, 1));
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/zoom-pane.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/zoom-pane.png"));
}

// With the space bar held, a drag pans: the picture follows the pointer
// (dragging left and up scrolls right and down) and stops at its edges.
TEST_F(ZoomPaneEndToEndTest, DraggingWithTheSpaceBarHeldPansThePicture)
{
    CProcess process(true);
    WindowRoot root(180, 140, 200, 200);
    CZoomPane* const zoom = Open(root);
    ASSERT_NE(zoom, nullptr);
    // At a half the picture is 200 x 150 in the pane's 160 x 120.
    zoom->SetZoom(0.5, nullptr);
    zoom->ScrollTo(CPointL(0, 0), false, false);
    root.Display();

    plat::ui::Application& application = plat::ui::Application::shared();
    plat::ui::Event space;
    space.type = EventType::KeyDown;
    space.keyCode = plat::ui::kKeySpace;
    application.postEvent(plat::ui::makeEvent(space), false);
    auto const onScreen = [](double x, double y) { return plat::ui::Point {x, 900 - y}; };
    User::drag(onScreen(290, 270), onScreen(260, 250), 0, 3);
    User::pressKey(plat::ui::kKeyEscape);
    auto previous = application.setEventDispatcher(Dispatcher(root));
    application.run();
    EXPECT_EQ(zoom->GetScrollPosition(), CPointL(30, 20));
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the hand let go";

    // Past the picture's edges the hand stops there.
    User::drag(onScreen(250, 250), onScreen(360, 320), 0, 4);
    User::drag(onScreen(360, 320), onScreen(230, 215), 0, 4);
    User::pressKey(plat::ui::kKeyEscape);
    application.run();
    application.setEventDispatcher(previous);
    EXPECT_EQ(zoom->GetScrollPosition(), CPointL(40, 30));
    EXPECT_DOUBLE_EQ(zoom->GetZoom(), 0.5) << "panning does not zoom";
}

// A zoom pane in a scroller, in a window from a layout text: the pane finds
// its scroller when it is made, and the bars follow whatever changes the
// pane's content or scroll position (zooming in code, command clicks, the
// wheel) while a click on a bar's arrow scrolls the picture.
char const* const kScrolledLayout = R"(
CDocumentWindow(window_title: 'Zoom', window_can_close: true, window_can_move: true, placement: place_column,
                margin: 8) {
    CScroller(view_id: 'Test/Scroller') {
        TestZoomPicture(view_id: 'Test/Zoom', width: 160, height: 120, view_binding: kBind_Scrollable,
                        view_draw_parts: true, view_bounds_width: 400, view_bounds_height: 300,
                        zoom: '0.25', scale: '0.25');
    }
}
)";

TEST_F(ZoomPaneEndToEndTest, InAScrollerTheBarsFollowTheZoomAndScrollThePicture)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const window(MakeWindow(kScrolledLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto* const scroller = dynamic_cast<CScroller*>(window->FindChildPane(CObjID("Test/Scroller"), true));
    auto* const zoom = dynamic_cast<CZoomPane*>(window->FindChildPane(CObjID("Test/Zoom"), true));
    ASSERT_TRUE(scroller && zoom);
    EXPECT_EQ(zoom->FindScroller(false), scroller);
    EXPECT_EQ(zoom->FindScroller(true), scroller);
    EXPECT_EQ(scroller->GetScrollPane(), zoom);
    CScrollbarControl* const x = scroller->GetScrollBarX();
    CScrollbarControl* const y = scroller->GetScrollBarY();
    ASSERT_TRUE(x && y);
    struct Bars {
        double x, xMax, y, yMax;
        bool operator==(Bars const&) const = default;
    };
    auto const bars = [&] {
        return Bars {double(x->GetValue()), double(x->GetMaximum()), double(y->GetValue()), double(y->GetMaximum())};
    };
    auto const following = [&] {
        CPointL const at = zoom->GetScrollPosition();
        return Bars {double(at.x), double(zoom->GetScrollXMax()), double(at.y), double(zoom->GetScrollYMax())};
    };
    // At a quarter the picture fits: nothing to scroll.
    EXPECT_EQ(bars(), (Bars {0, 0, 0, 0}));
    // At 1 it is 400 x 300 in the view's 160 x 120, about the view's centre.
    zoom->SetZoom(1, nullptr);
    EXPECT_EQ(bars().xMax, 240);
    EXPECT_EQ(bars().yMax, 180);
    EXPECT_EQ(bars(), following());
    zoom->FitZoom();
    EXPECT_EQ(bars(), (Bars {0, 0, 0, 0})) << "fitted, nothing to scroll";
    zoom->SetZoom(0.5, nullptr);
    zoom->ScrollTo(CPointL(0, 0), true, false);
    EXPECT_EQ(bars(), (Bars {0, 40, 0, 30}));

    // The scripted user command-clicks in the middle (a rung in, to 2/3,
    // about it),
    // turns the wheel down a line, and clicks the vertical bar's down arrow.
    window->SetModal(true);
    CRectL view;
    zoom->GetView(view);
    CPointL middle((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    zoom->LocalToGlobal(middle);
    CPane* const yBar = scroller->FindChildPane(kID_ScrollerYBar, false);
    ASSERT_NE(yBar, nullptr);
    CRectL barView;
    yBar->GetView(barView);
    CPointL arrow((barView.left + barView.right) / 2, barView.bottom - 5);
    yBar->LocalToGlobal(arrow);
    User::click(TranslateScreenCPointToCG(middle), plat::ui::kModifierCommand);
    User::wait(0.5);
    User::scrollWheel(TranslateScreenCPointToCG(middle), 0, -0.1);
    User::wait(0.5);
    User::click(TranslateScreenCPointToCG(arrow));
    User::wait(0.5);
    User::clickCloseBox(window->GetOSWindow()->windowNumber());
    std::vector<std::pair<Bars, Bars>> seen;
    std::vector<double> zooms;
    auto const note = [&] {
        seen.emplace_back(bars(), following());
        zooms.push_back(zoom->GetZoom());
    };
    test::After const afterClick(0.25, note), afterWheel(0.75, note), afterArrow(1.25, note);
    window->Run();

    ASSERT_EQ(seen.size(), 3u);
    for (auto const& [shown, pane] : seen)
        EXPECT_EQ(shown, pane) << "the bars show the pane's position and range";
    EXPECT_EQ(zooms, (std::vector<double> {2.0 / 3, 2.0 / 3, 2.0 / 3}));
    EXPECT_EQ(seen[0].first.xMax, 267 - 160);
    EXPECT_EQ(seen[0].first.yMax, 200 - 120);
    EXPECT_EQ(seen[1].first.y, seen[0].first.y + 16) << "the wheel scrolled a line";
    EXPECT_EQ(seen[1].first.x, seen[0].first.x);
    EXPECT_EQ(seen[2].first.y, seen[1].first.y + 16) << "the arrow scrolled a line";
}

} // namespace
} // namespace Dravon
