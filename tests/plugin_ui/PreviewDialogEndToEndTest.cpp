// End to end: a filter's dialog built from a layout text (the preview pane in
// its scroller, the zoom panel below, Cancel and OK above), the filter
// inverting what the stand-in editor hands it, run modally while the
// scripted user zooms in with the panel's button, out with an option-click, picks 200 % from the
// zoom menu a contextual click pops up, zooms out with option and the
// wheel, and drags the preview with the hand. Every event passes the
// stand-in's window server and the window's dispatcher; the title follows
// the zoom; the window is compared with the approved picture
// (inputs/preview-dialog.png).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "controls/BundleArtwork.h"
#include "controls/CIconButton.h"
#include "controls/CScrollbarControl.h"
#include "controls/CSystemControl.h"
#include "controls/CZoomPanel.h"
#include "controls/RasterInk.h"
#include "core/CProcess.h"
#include "core/LocaleCharacters.h"
#include "core/PlatformGeometry.h"
#include "graphics/CIconCursor.h"
#include "layout/CExpressView.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/testing/Locale.h"
#include "plat/testing/Menus.h"
#include "plat/testing/Screens.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Control.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PPreviewScroller.h"
#include "plugin_ui/PZoomMenu.h"
#include "support/ApprovedPicture.h"
#include "support/WindowRoot.h"
#include "testhost/FilterHost.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Project {
namespace {

using plat::testing::User;

constexpr std::int32_t kWidth = 400;
constexpr std::int32_t kHeight = 300;

char const* const kLayout = R"(
CDialog(placement: place_column, margin: 10, spacing: 6) {
    CPane(placement: place_row, height: 32, spacing: 12, margin: 6, top_offset: -6, horizontal: align_right) {
        CPushButton(view_id: 'Project/Dialog/CancelButton', width: 80, height: 20, button_label: 'Cancel',
                    cancel_button: true);
        CPushButton(view_id: 'Project/Dialog/OKButton', width: 80, height: 20, button_label: 'OK',
                    default_button: true);
    }
    PPreviewScroller(view_id: 'Project/Dialog/PreviewScroller') {
        PPreviewPane(view_id: 'Project/Dialog/PreviewPane', width: 240, height: 160, view_binding: kBind_Scrollable,
                     zoom_min: '0.25', zoom_max: '4');
    }
    CZoomPanel(view_id: 'Project/Dialog/ZoomPanel', width: 113);
}
)";

// The test's dialog, built from the layout. It notes each zoom the panel
// was told of, and takes the picture when it is cancelled.
class PreviewDialog : public test::InvertingDialog {
public:
    explicit PreviewDialog(Dravon::CExecutable* owner, char const* layout = kLayout)
        : InvertingDialog(owner, "$$$/Test/PreviewZoom=Preview (^0 %)")
    {
        Dravon::CExpressView view;
        view.BuildWindow(layout, *this);
    }

    void DoZoomChanged() override { zooms.push_back(GetPreviewPane()->GetZoom()); }
    bool DoOK() override
    {
        accepted = true;
        return InvertingDialog::DoOK();
    }
    bool DoCancel() override
    {
        InvalidateAll();
        GetOSContentView()->displayIfNeeded();
        picture = Dravon::test::RasterOfView(*GetOSContentView());
        GetTitle(title);
        if (PPreviewPane* const pane = GetPreviewPane()) {
            tracking = pane->IsTracking();
            scrolled = pane->GetScrollPosition();
            pane->GetView(view);
        }
        return InvertingDialog::DoCancel();
    }

    std::vector<double> zooms;
    bool accepted = false;
    Dravon::test::ArgbRaster picture;
    Dravon::CString title;
    bool tracking = true;
    Dravon::CPointL scrolled;
    Dravon::CRectL view;
};

// The centre of a view, and a point offset from it, on the screen (y up).
plat::ui::Point OnScreen(Dravon::CView const& view, int dx = 0, int dy = 0)
{
    Dravon::CRectL frame;
    view.GetView(frame);
    Dravon::CPointL at((frame.left + frame.right) / 2 + dx, (frame.top + frame.bottom) / 2 + dy);
    view.LocalToGlobal(at);
    return TranslateScreenCPointToCG(at);
}

// Checks the window's pixel at (x, y) against what the preview shows of
// image pixel (ix, iy): the document's ramps, inverted inside the filter
// rectangle (100, 100) to (190, 160).
void ExpectImagePixel(Dravon::test::ArgbRaster const& picture, int x, int y, int ix, int iy)
{
    SCOPED_TRACE(testing::Message() << "window " << x << ", " << y << " image " << ix << ", " << iy);
    bool const filtered = ix >= 100 && ix < 190 && iy >= 100 && iy < 160;
    std::uint32_t const drawn = picture.At(x, y);
    int r = ix * 255 / kWidth, g = iy * 255 / kHeight;
    if (filtered)
        r = 255 - r, g = 255 - g;
    EXPECT_EQ(drawn & 0xFF, filtered ? 159u : 96u);
    EXPECT_NEAR(int(drawn >> 16 & 0xFF), r, 3);
    EXPECT_NEAR(int(drawn >> 8 & 0xFF), g, 3);
}

// A filter that runs its dialog when the host asks for its parameters, and
// keeps the dialog's answer.
struct DialogFilter : test::TestFilter {
    void PortedFilterEntry(short selector, FilterRecord*, void**, short* result) override
    {
        *result = 0;
        if (selector == kFilterSelectorParameters)
            accepted = RunProjectDialog();
    }
    bool accepted = false;
};

class PreviewDialogEndToEndTest : public Dravon::test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // A document of smooth ramps: red across, green down, blue even.
        host.SetImage(kImageModeRGBColor, kWidth, kHeight, 8);
        testhost::HostLayer layer;
        auto const plane = [](char const* name, auto level) {
            return testhost::HostChannel::Make(name, VRect {0, 0, kHeight, kWidth}, 8, level);
        };
        layer.composite.push_back(plane("r", [](std::int32_t x, std::int32_t) { return std::uint32_t(x * 255 / kWidth); }));
        layer.composite.push_back(plane("g", [](std::int32_t, std::int32_t y) { return std::uint32_t(y * 255 / kHeight); }));
        layer.composite.push_back(plane("b", [](std::int32_t, std::int32_t) { return std::uint32_t(96); }));
        host.Document().layers.push_back(layer);
        // Only the middle of the image is filtered.
        host.SetFilterRect(VRect {100, 100, 160, 190});
        host.Publish();
        filter.DispatchContinue(&host.Record(), nullptr);
        host.Services().DrawPixelMaps(true);
        PPreviewPane::SetPreviewStuff(&host.Record());
    }
    void TearDown() override
    {
        User::clear();
        PPreviewPane::SetPreviewStuff(nullptr);
        UITest::TearDown();
    }

    Dravon::test::BundleArtwork artwork;
    testhost::FilterHost host {[](short, FilterRecord*, void**, short*) {}};
    test::TestFilter filter;
};

TEST_F(PreviewDialogEndToEndTest, TheUserZoomsAndPansThePreview)
{
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    Dravon::CZoomPanel* const panel = dialog->GetZoomPanel();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(dialog->GetPreviewScroller(), nullptr);
    EXPECT_EQ(dialog->GetPreviewScroller()->GetPreviewPane(), pane);
    EXPECT_EQ(pane->GetDialog(), dialog.get()) << "the dialog links its preview";
    EXPECT_DOUBLE_EQ(pane->GetMinZoom(), 0.25);
    EXPECT_DOUBLE_EQ(pane->GetMaxZoom(), 4);
    EXPECT_EQ(panel->GetZoomPopup(), dialog->GetZoomMenu());
    ASSERT_NE(pane->GetDialCursor(), nullptr);
    EXPECT_NE(pane->GetDialCursor()->GetOSCursor(), nullptr) << "the dial's picture is packed";

    // The filter rectangle's centre, (145, 130), is in the middle of the
    // 240 x 160 view.
    Dravon::CRectL view;
    pane->GetView(view);
    EXPECT_EQ(view, Dravon::CRectL(25, 50, 265, 210));
    Dravon::CString title;
    dialog->GetTitle(title);
    EXPECT_STREQ(title.AsUTF8(), "Preview (100 %)");

    dialog->SetModal(true);
    plat::ui::Window* const window = dialog->GetOSWindow();
    plat::ui::Point const centre = OnScreen(*pane);
    User::click(OnScreen(*panel->GetIncButton()));
    User::click(centre, plat::ui::kModifierOption);
    User::click(centre, 0, 1, User::Button::Right);
    User::chooseMenuEntry(8); // 200 %, after two separators
    User::wait(0.5);
    User::wait(0.5);
    User::drag(centre, plat::ui::Point {centre.x - 40, centre.y + 30}, 0, 4);
    User::wait(0.5);
    User::pressKey(plat::ui::kKeyEscape);
    // Option and the wheel, a notch up, at the preview.
    Dravon::test::After const wheel(0.25, [&] {
        plat::ui::Event turn;
        turn.type = plat::ui::EventType::ScrollWheel;
        turn.windowNumber = window->windowNumber();
        turn.locationInWindow = window->convertScreenToBase(centre);
        turn.modifierFlags = plat::ui::kModifierOption;
        turn.deltaY = 1;
        plat::ui::Application::shared().postEvent(plat::ui::makeEvent(turn), false);
    });
    dialog->Run();

    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(plat::testing::Menus::opened().size(), 1u) << "the contextual click popped the zoom menu";
    // The button doubles, option halves, the menu sets 2, the wheel steps.
    // Shown first at 1; the button doubles, option halves, the menu sets 2,
    // the wheel steps to 3.
    std::vector<double> const expected {1, 2, 1, 2, 3};
    EXPECT_EQ(dialog->zooms, expected);
    EXPECT_STREQ(dialog->title.AsUTF8(), "Preview (300 %)");
    EXPECT_FALSE(dialog->tracking) << "the hand let go and the preview was filtered again";
    // The button and the menu zoomed about the view's centre, option and
    // the wheel about the pointer, and the hand dragged the picture 40
    // left and 30 up: at 3 the view shows the image from (118.3, 113.3),
    // the filter rectangle's bottom right corner in it.
    EXPECT_EQ(dialog->scrolled, Dravon::CPointL(355, 340));

    // The pane stands at (10, 48) of the window. Each image pixel shows as
    // 3 x 3 (the proxy is placed to within a pixel or two of the image):
    // inside the filter rectangle inverted (blue 159), outside as it is
    // (blue 96).
    for (auto const& [x, y] : {std::pair {2, 2}, {120, 70}, {205, 130}, {225, 10}, {10, 150}, {238, 158}})
        ExpectImagePixel(dialog->picture, 10 + x, 48 + y, (355 + x) / 3, (340 + y) / 3);
    EXPECT_TRUE(Dravon::test::MatchesApprovedPicture(dialog->picture,
                                                     std::string(DRAVON_TEST_INPUTS) + "/preview-dialog.png",
                                                     std::string(DRAVON_TEST_OUTPUT) + "/preview-dialog.png"));
}

// The dialog's title shows the zoom in percent to one decimal, and the zoom
// panel's buttons are able only while the zoom can step their way.
TEST_F(PreviewDialogEndToEndTest, TheTitleAndTheZoomPanelFollowTheZoom)
{
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    Dravon::CZoomPanel* const panel = dialog->GetZoomPanel();
    ASSERT_TRUE(pane && panel);
    struct Row {
        double zoom;
        char const* title;
        bool more;
        bool less;
    } const rows[] = {
        {1, "Preview (100 %)", true, true},
        {1.0 / 3, "Preview (33.3 %)", true, true},
        {0.25, "Preview (25 %)", true, false},
        {4, "Preview (400 %)", false, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.title);
        pane->SetZoom(row.zoom, nullptr);
        Dravon::CString title;
        dialog->GetTitle(title);
        EXPECT_STREQ(title.AsUTF8(), row.title);
        EXPECT_DOUBLE_EQ(panel->GetZoom(), row.zoom);
        EXPECT_EQ(panel->GetIncButton()->IsAble(), row.more);
        EXPECT_EQ(panel->GetDecButton()->IsAble(), row.less);
        EXPECT_EQ(pane->GetZoomState().magnification, row.zoom > 1 ? int(row.zoom) : 1);
    }
    // The panel's buttons step the zoom through the dialog's commands.
    pane->SetZoom(1, nullptr);
    EXPECT_TRUE(dialog->HandleCommand(Dravon::CCommandMessage(nullptr, Dravon::kZoomPanel_IncButton)));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 2);
    EXPECT_TRUE(dialog->HandleCommand(Dravon::CCommandMessage(nullptr, Dravon::kZoomPanel_DecButton)));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
}

// The preview's scroller keeps its bars in step with the preview: their
// ranges follow the zoom, their values the scrolling by any route (here the
// wheel), and a click on a bar's arrow scrolls the preview, which renders
// the new part of the image.
TEST_F(PreviewDialogEndToEndTest, TheScrollBarsFollowThePreviewAndScrollIt)
{
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    PPreviewScroller* const scroller = dialog->GetPreviewScroller();
    ASSERT_TRUE(pane && scroller);
    EXPECT_EQ(pane->GetPreviewScroller(), scroller) << "the pane finds its scroller";
    EXPECT_EQ(scroller->GetScrollPane(), pane) << "the pane registered with it";
    Dravon::CScrollbarControl* const x = scroller->GetScrollBarX();
    Dravon::CScrollbarControl* const y = scroller->GetScrollBarY();
    ASSERT_TRUE(x && y);
    // 400 x 300 of content in a view of 240 x 160, the filter rectangle
    // centred.
    struct Bars {
        double x, xMax, y, yMax;
    };
    auto const bars = [&] {
        return Bars {double(x->GetValue()), double(x->GetMaximum()), double(y->GetValue()), double(y->GetMaximum())};
    };
    Bars now = bars();
    EXPECT_EQ(now.x, 25);
    EXPECT_EQ(now.xMax, 160);
    EXPECT_EQ(now.y, 50);
    EXPECT_EQ(now.yMax, 140);
    pane->SetZoom(2, nullptr);
    now = bars();
    EXPECT_EQ(now.xMax, 560) << "800 x 600 at zoom 2";
    EXPECT_EQ(now.yMax, 440);
    EXPECT_EQ(now.x, double(pane->GetScrollPosition().x));
    EXPECT_EQ(now.y, double(pane->GetScrollPosition().y));
    pane->SetZoom(1, nullptr);

    // The scripted user turns the wheel over the preview (the smallest turn
    // down scrolls a line of 16), then clicks the vertical bar's down arrow.
    dialog->SetModal(true);
    plat::ui::Window* const window = dialog->GetOSWindow();
    Dravon::CPane* const yBar = scroller->FindChildPane(Dravon::kID_ScrollerYBar, false);
    ASSERT_NE(yBar, nullptr);
    Dravon::CRectL barView;
    yBar->GetView(barView);
    Dravon::CPointL arrow((barView.left + barView.right) / 2, barView.bottom - 5);
    yBar->LocalToGlobal(arrow);
    Dravon::CPointL afterWheel, afterArrow;
    Bars barsAfterWheel {}, barsAfterArrow {};
    int filteredBefore = 0, filteredAfter = 0;
    Dravon::test::After const wheel(0.25, [&] {
        filteredBefore = dialog->filtered;
        plat::ui::Event turn;
        turn.type = plat::ui::EventType::ScrollWheel;
        turn.windowNumber = window->windowNumber();
        turn.locationInWindow = window->convertScreenToBase(OnScreen(*pane));
        turn.deltaY = -0.1;
        plat::ui::Application::shared().postEvent(plat::ui::makeEvent(turn), false);
    });
    Dravon::test::After const look(0.5, [&] {
        afterWheel = pane->GetScrollPosition();
        barsAfterWheel = bars();
    });
    User::wait(0.75);
    User::click(TranslateScreenCPointToCG(arrow));
    User::wait(0.5);
    User::pressKey(plat::ui::kKeyEscape);
    Dravon::test::After const lookAgain(1.0, [&] {
        afterArrow = pane->GetScrollPosition();
        barsAfterArrow = bars();
        filteredAfter = dialog->filtered;
    });
    dialog->Run();

    EXPECT_EQ(afterWheel, Dravon::CPointL(25, 66));
    EXPECT_EQ(barsAfterWheel.y, 66) << "the bar follows the wheel";
    EXPECT_EQ(barsAfterWheel.x, 25);
    EXPECT_EQ(afterArrow.y, afterWheel.y + 16) << "the arrow scrolled the preview down a line";
    EXPECT_EQ(afterArrow.x, 25);
    EXPECT_EQ(barsAfterArrow.y, double(afterArrow.y));
    EXPECT_GT(filteredAfter, filteredBefore) << "the preview rendered what scrolled in";
    EXPECT_EQ(dialog->scrolled, afterArrow);
}

// The preview dialog as the filter runs it from the host's Parameters call,
// filled from a layout whose root is the plug-in dialog's own class: the
// scripted user's click on OK accepts it and a click on Cancel cancels it,
// with the buttons below the preview, above it, or alone, as Return and
// Escape do.
TEST_F(PreviewDialogEndToEndTest, AClickOnOKOrCancelEndsTheDialogTheFilterRuns)
{
    char const* const below = R"(
PDialog(placement: place_column, margin: 10, spacing: 6) {
    PPreviewScroller(view_id: 'Project/Dialog/PreviewScroller') {
        PPreviewPane(view_id: 'Project/Dialog/PreviewPane', width: 240, height: 160, view_binding: kBind_Scrollable,
                     zoom_min: '0.25', zoom_max: '4');
    }
    CZoomPanel(view_id: 'Project/Dialog/ZoomPanel', width: 113);
    CPane(placement: place_row, spacing: 12, margin: 6, top_offset: -6, horizontal: align_right) {
        CPushButton(view_id: 'Project/Dialog/CancelButton', width: 80, height: 20, button_label: 'Cancel',
                    cancel_button: true);
        CPushButton(view_id: 'Project/Dialog/OKButton', width: 80, height: 20, button_label: 'OK',
                    default_button: true);
    }
}
)";
    char const* const alone = R"(
PDialog(placement: place_row, margin: 10, spacing: 12) {
    CPushButton(view_id: 'Project/Dialog/CancelButton', width: 80, height: 20, button_label: 'Cancel',
                cancel_button: true);
    CPushButton(view_id: 'Project/Dialog/OKButton', width: 80, height: 20, button_label: 'OK', default_button: true);
}
)";
    std::string above = kLayout;
    above.replace(above.find("CDialog("), 8, "PDialog(");
    struct Layout {
        char const* name;
        char const* text;
    } const layouts[] = {{"below the preview", below}, {"above the preview", above.c_str()}, {"alone", alone}};
    struct Press {
        char const* name;
        Dravon::CObjID button;
        bool accepted;
    } const presses[] = {{"OK", kDialog_OKButton, true}, {"Cancel", kDialog_CancelButton, false}};
    for (Layout const& layout : layouts) {
        for (Press const& press : presses) {
            SCOPED_TRACE(std::string(press.name) + ", the buttons " + layout.name);
            DialogFilter runner;
            PreviewDialog* made = nullptr;
            runner.makeDialog = [&] {
                made = new PreviewDialog(&runner, layout.text);
                return made;
            };
            bool clicked = false, endedByClick = true;
            User::snapshot([&](plat::ui::Window&, plat::gfx::BitmapContext const&) {
                Dravon::CPane* const button = made ? made->FindChildPane(press.button, true) : nullptr;
                ASSERT_NE(button, nullptr);
                clicked = true;
                User::click(OnScreen(*button));
            });
            // A click that ends nothing leaves the dialog to this.
            Dravon::test::After const giveUp(3.0, [&] {
                endedByClick = false;
                made->SetClosing(true);
            });
            void* data = nullptr;
            EXPECT_EQ(runner.DispatchParameters(&host.Record(), &data), 0);
            EXPECT_TRUE(clicked);
            EXPECT_TRUE(endedByClick);
            EXPECT_EQ(runner.accepted, press.accepted);
            EXPECT_EQ(User::pendingActions(), 0u);
        }
    }
}

// The preview dialog with its Cancel and OK in a row pane of their own
// height, as the filter runs it: in every state the user brings it to
// (opened, zoomed with the zoom panel's menu, with its + and its -,
// scrolled with the wheel, the picture dragged with the hand) both buttons
// show, and a click on either ends the dialog with its answer.
TEST_F(PreviewDialogEndToEndTest, OKAndCancelInARowOfTheirOwnHeightShowAndAnswerInEveryState)
{
    char const* const layout = R"(
PDialog(placement: place_column, margin: 10, spacing: 6) {
    PPreviewScroller(view_id: 'Project/Dialog/PreviewScroller') {
        PPreviewPane(view_id: 'Project/Dialog/PreviewPane', width: 240, height: 160, view_binding: kBind_Scrollable,
                     zoom_min: '0.25', zoom_max: '4');
    }
    CZoomPanel(view_id: 'Project/Dialog/ZoomPanel', width: 113);
    CPane(placement: place_row, spacing: 12, horizontal: align_right) {
        CPushButton(view_id: 'Project/Dialog/CancelButton', width: 80, height: 20, button_label: 'Cancel',
                    cancel_button: true);
        CPushButton(view_id: 'Project/Dialog/OKButton', width: 80, height: 20, button_label: 'OK',
                    default_button: true);
    }
}
)";
    // Where the user brings the dialog, and the zoom it shows then; the
    // scroll position moves from where it opened when `scrolls`.
    struct State {
        char const* name;
        std::function<void(PreviewDialog&)> act;
        double zoom;
        bool scrolls;
    } const states[] = {
        {"opened", [](PreviewDialog&) {}, 1, false},
        {"zoomed with the panel's menu",
         [](PreviewDialog& dialog) {
             Dravon::CZoomPanel* const panel = dialog.GetZoomPanel();
             Dravon::CRectL const arrow = panel->GetPopupRect();
             Dravon::CPointL at((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
             panel->LocalToGlobal(at);
             User::click(TranslateScreenCPointToCG(at));
             User::chooseMenuEntry(8); // 200 %, after two separators
         },
         2, true},
        {"zoomed in with +", [](PreviewDialog& dialog) { User::click(OnScreen(*dialog.GetZoomPanel()->GetIncButton())); },
         2, true},
        {"zoomed out with -",
         [](PreviewDialog& dialog) { User::click(OnScreen(*dialog.GetZoomPanel()->GetDecButton())); }, 0.5, true},
        {"scrolled with the wheel",
         [](PreviewDialog& dialog) { User::scrollWheel(OnScreen(*dialog.GetPreviewPane()), 0, -0.1); }, 1, true},
        {"the picture dragged with the hand",
         [](PreviewDialog& dialog) {
             plat::ui::Point const centre = OnScreen(*dialog.GetPreviewPane());
             User::drag(centre, plat::ui::Point {centre.x - 40, centre.y + 30}, 0, 4);
         },
         1, true},
    };
    struct Press {
        char const* name;
        Dravon::CObjID button;
        bool accepted;
    } const presses[] = {{"OK", kDialog_OKButton, true}, {"Cancel", kDialog_CancelButton, false}};
    for (State const& state : states) {
        for (Press const& press : presses) {
            SCOPED_TRACE(std::string(press.name) + ", " + state.name);
            DialogFilter runner;
            PreviewDialog* made = nullptr;
            runner.makeDialog = [&] {
                made = new PreviewDialog(&runner, layout);
                return made;
            };
            bool clicked = false, endedByClick = true;
            Dravon::CPointL opened;
            Dravon::test::ArgbRaster picture;
            // Once the dialog shows where it opened: the user brings it to
            // the state, looks, and clicks the button.
            auto const look = [&](plat::ui::Window&, plat::gfx::BitmapContext const& raster) {
                PPreviewPane* const pane = made->GetPreviewPane();
                EXPECT_DOUBLE_EQ(pane->GetZoom(), state.zoom);
                EXPECT_EQ(pane->GetScrollPosition() != opened, state.scrolls);
                picture = Dravon::test::RasterOf(raster);
                std::uint32_t const ground = picture.At(2, 2);
                for (Dravon::CObjID const& id : {kDialog_CancelButton, kDialog_OKButton}) {
                    auto* const button = dynamic_cast<Dravon::CSystemControl*>(made->FindChildPane(id, true));
                    ASSERT_NE(button, nullptr);
                    plat::ui::Control const& native = *button->GetControl();
                    EXPECT_FALSE(native.isHidden()) << id.GetNameString().AsUTF8();
                    plat::ui::Rect const frame = native.frameInContent();
                    Dravon::CRectL const rect(int(frame.origin.x), int(frame.origin.y),
                                              int(frame.origin.x + frame.width), int(frame.origin.y + frame.height));
                    EXPECT_NE(Dravon::test::Ink(picture, rect, ground), ground) << id.GetNameString().AsUTF8();
                }
                clicked = true;
                User::click(OnScreen(*made->FindChildPane(press.button, true)));
            };
            User::snapshot([&](plat::ui::Window&, plat::gfx::BitmapContext const&) {
                ASSERT_NE(made, nullptr);
                opened = made->GetPreviewPane()->GetScrollPosition();
                state.act(*made);
                User::wait(0.5);
                User::snapshot(look);
            });
            Dravon::test::After const giveUp(5.0, [&] {
                endedByClick = false;
                made->SetClosing(true);
            });
            void* data = nullptr;
            EXPECT_EQ(runner.DispatchParameters(&host.Record(), &data), 0);
            EXPECT_TRUE(clicked);
            EXPECT_TRUE(endedByClick) << "the click ended the dialog";
            EXPECT_EQ(runner.accepted, press.accepted);
            EXPECT_EQ(User::pendingActions(), 0u);
            User::clear();
            if (&state == &states[0] && press.accepted)
                EXPECT_TRUE(Dravon::test::MatchesApprovedPicture(
                    picture, std::string(DRAVON_TEST_INPUTS) + "/preview-dialog-button-row.png",
                    std::string(DRAVON_TEST_OUTPUT) + "/preview-dialog-button-row.png"));
        }
    }
}

// Every button of the preview dialog answers the user's click in every
// state the user brings the preview to: as it opened, zoomed with the zoom
// menu, zoomed in with the panel's + and out with its -, scrolled with the
// wheel and dragged with the hand. OK accepts and Cancel cancels at once;
// + and - zoom a step, and Escape then ends the dialog. OK and Cancel sit
// in a row with a margin, or in a row as tall as they are.
TEST_F(PreviewDialogEndToEndTest, EveryButtonAnswersInEveryStateOfThePreview)
{
    struct State {
        char const* name;
        std::function<void(PreviewDialog&)> reach;
    } const states[] = {
        {"opened", [](PreviewDialog&) {}},
        {"zoomed with the menu",
         [](PreviewDialog& dialog) {
             User::click(OnScreen(*dialog.GetPreviewPane()), 0, 1, User::Button::Right);
             User::chooseMenuEntry(8); // 200 %
         }},
        {"zoomed in with +", [](PreviewDialog& dialog) { User::click(OnScreen(*dialog.GetZoomPanel()->GetIncButton())); }},
        {"zoomed out with -", [](PreviewDialog& dialog) { User::click(OnScreen(*dialog.GetZoomPanel()->GetDecButton())); }},
        {"scrolled with the wheel",
         [](PreviewDialog& dialog) { User::scrollWheel(OnScreen(*dialog.GetPreviewPane()), 0, -2); }},
        {"dragged with the hand",
         [](PreviewDialog& dialog) {
             plat::ui::Point const centre = OnScreen(*dialog.GetPreviewPane());
             User::drag(centre, plat::ui::Point {centre.x - 40, centre.y + 30}, 0, 4);
         }},
    };
    enum class Does { kAccept, kCancel, kZoomIn, kZoomOut };
    struct Button {
        char const* name;
        std::function<Dravon::CView*(PreviewDialog&)> find;
        Does does;
    } const buttons[] = {
        {"OK", [](PreviewDialog& dialog) { return dialog.FindChildPane(kDialog_OKButton, true); }, Does::kAccept},
        {"Cancel", [](PreviewDialog& dialog) { return dialog.FindChildPane(kDialog_CancelButton, true); },
         Does::kCancel},
        {"+", [](PreviewDialog& dialog) { return dialog.GetZoomPanel()->GetIncButton(); }, Does::kZoomIn},
        {"-", [](PreviewDialog& dialog) { return dialog.GetZoomPanel()->GetDecButton(); }, Does::kZoomOut},
    };
    std::string tight = kLayout;
    tight.replace(tight.find("height: 32, spacing: 12, margin: 6, top_offset: -6, "), 52, "spacing: 12, ");
    struct Layout {
        char const* name;
        char const* text;
    } const layouts[] = {{"a row with a margin", kLayout}, {"a row of their own height", tight.c_str()}};
    for (Layout const& layout : layouts) {
        for (State const& state : states) {
            for (Button const& button : buttons) {
                SCOPED_TRACE(std::string(button.name) + ", the preview " + state.name + ", the buttons in "
                             + layout.name);
                User::clear();
                Dravon::CProcess process(false);
                auto const dialog = std::make_unique<PreviewDialog>(&filter, layout.text);
                ASSERT_TRUE(dialog->GetPreviewPane() && dialog->GetZoomPanel());
                dialog->SetModal(true);
                state.reach(*dialog);
                User::wait(0.5);
                double zoom = 0;
                Dravon::CView* clicked = nullptr;
                User::snapshot([&](plat::ui::Window&, plat::gfx::BitmapContext const&) {
                    zoom = dialog->GetPreviewPane()->GetZoom();
                    clicked = button.find(*dialog);
                    ASSERT_NE(clicked, nullptr);
                    EXPECT_TRUE(clicked->IsVisible() && clicked->IsAble());
                    User::click(OnScreen(*clicked));
                    User::wait(0.5);
                    User::pressKey(plat::ui::kKeyEscape);
                });
                dialog->Run();
                ASSERT_NE(clicked, nullptr);
                bool const endedByTheClick = User::pendingActions() > 0;
                switch (button.does) {
                case Does::kAccept:
                case Does::kCancel:
                    EXPECT_TRUE(endedByTheClick) << "the click left the dialog open";
                    EXPECT_EQ(dialog->accepted, button.does == Does::kAccept);
                    break;
                case Does::kZoomIn:
                case Does::kZoomOut:
                    EXPECT_FALSE(endedByTheClick);
                    EXPECT_FALSE(dialog->accepted);
                    ASSERT_FALSE(dialog->zooms.empty());
                    if (button.does == Does::kZoomIn)
                        EXPECT_GT(dialog->zooms.back(), zoom);
                    else
                        EXPECT_LT(dialog->zooms.back(), zoom);
                    break;
                }
            }
        }
    }
}

// On a screen of twice the scale the preview renders in device pixels: at
// zoom 1 each image pixel is one pixel of the window's raster (the image,
// 200 x 150 points, centred in the larger view), sharp to the edge.
TEST_F(PreviewDialogEndToEndTest, OnAScreenOfTwiceTheScaleEachImagePixelIsOneDevicePixel)
{
    plat::testing::ScreenConfiguration const screens({{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 2.0, 1}});
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetBackingScaleFactor(), 2.0);
    EXPECT_EQ(pane->GetZoom(), 1.0);
    Dravon::CRectL bounds;
    pane->GetBounds(bounds);
    EXPECT_EQ(bounds, Dravon::CRectL(0, 0, 200, 150)) << "the image in points";

    dialog->SetModal(true);
    User::pressKey(plat::ui::kKeyEscape);
    dialog->Run();
    Dravon::test::ArgbRaster const& picture = dialog->picture;
    ASSERT_EQ(picture.width, 550);
    ASSERT_EQ(picture.height, 514);
    EXPECT_STREQ(dialog->title.AsUTF8(), "Preview (100 %)");
    // The view (-20, -5) to (220, 155) stands at (10, 48) of the window: the
    // image's top left at (30, 53) points, (60, 106) pixels.
    for (auto const& [ix, iy] : {std::pair {0, 0}, {1, 1}, {99, 99}, {100, 100}, {189, 159}, {190, 160}, {250, 20},
                                {399, 299}})
        ExpectImagePixel(picture, 60 + ix, 106 + iy, ix, iy);
    std::uint32_t const outside = picture.At(60 - 3, 106 + 50);
    EXPECT_EQ(outside & 0xFFFFFF, 0x4D4D4Du) << "the zoom pane's background left of the image";
}

// On a screen of twice the scale one image pixel spans `zoom` device
// pixels: reduced (every second one shown at 0.5) or magnified (3 x 3 at 3),
// the window shows the image where the view says it is.
TEST_F(PreviewDialogEndToEndTest, OnAScreenOfTwiceTheScaleEachZoomSpansItsDevicePixels)
{
    plat::testing::ScreenConfiguration const screens({{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 2.0, 1}});
    struct Row {
        double zoom;
        Dravon::CPointL scroll;
    } const rows[] = {{0.5, {0, 0}}, {2, {30, 40}}, {3, {150, 160}}};
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "zoom " << row.zoom);
        Dravon::CProcess process(false);
        auto const dialog = std::make_unique<PreviewDialog>(&filter);
        PPreviewPane* const pane = dialog->GetPreviewPane();
        ASSERT_NE(pane, nullptr);
        pane->SetZoom(row.zoom, nullptr);
        pane->ScrollTo(row.scroll, true, false);
        dialog->SetModal(true);
        User::pressKey(plat::ui::kKeyEscape);
        dialog->Run();
        Dravon::test::ArgbRaster const& picture = dialog->picture;
        ASSERT_EQ(picture.width, 550);
        // Device pixel (X, Y) of the window is point (X / 2, Y / 2), the
        // pane's from (10, 48): content point c = that - (10, 48) + the
        // view's top left, image pixel c x 2 / zoom. Probed at the middle
        // of device pixels, where the image is.
        Dravon::CRectL const view = dialog->view;
        int const imageWidth = int(kWidth * row.zoom / 2), imageHeight = int(kHeight * row.zoom / 2);
        int probes = 0;
        for (int py = 4; py < 160; py += 19) {
            for (int px = 4; px < 240; px += 23) {
                double const cx = px + view.left + 0.25, cy = py + view.top + 0.25;
                if (cx < 1 || cy < 1 || cx >= imageWidth - 1 || cy >= imageHeight - 1)
                    continue;
                int const ix = int(cx * 2 / row.zoom), iy = int(cy * 2 / row.zoom);
                bool const nearFilterEdge = std::abs(ix - 100) < 4 || std::abs(ix - 190) < 4
                    || std::abs(iy - 100) < 4 || std::abs(iy - 160) < 4;
                if (nearFilterEdge)
                    continue;
                ExpectImagePixel(picture, 2 * (10 + px), 2 * (48 + py), ix, iy);
                ++probes;
            }
        }
        EXPECT_GE(probes, 8);
    }
}

// A window moved onto a screen of twice the scale: its raster doubles, the
// preview's zoom doubles with it (the title says 200 %), so that the image
// keeps its size in points, and the same part of it stays in view, drawn
// in device pixels. The zoom panel's buttons show their double-size art.
TEST_F(PreviewDialogEndToEndTest, MovedToAScreenOfTwiceTheScaleThePreviewKeepsItsSizeAndPlace)
{
    plat::ui::Screen const standard {{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 1.0, 1};
    plat::ui::Screen const fine {{{1440, 0}, 1440, 900}, {{1440, 0}, 1440, 900}, 2.0, 2};
    plat::testing::ScreenConfiguration const screens({standard, fine});
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetBackingScaleFactor(), 1.0);

    dialog->SetModal(true);
    plat::ui::Window* const window = dialog->GetOSWindow();
    User::moveWindow(window->windowNumber(), 1440, 0);
    User::wait(0.2);
    User::pressKey(plat::ui::kKeyEscape);
    dialog->Run();

    std::vector<double> const expected {1, 2};
    EXPECT_EQ(dialog->zooms, expected);
    EXPECT_STREQ(dialog->title.AsUTF8(), "Preview (200 %)");
    EXPECT_EQ(dialog->scrolled, Dravon::CPointL(24, 50)) << "the filter rectangle still in the middle";
    Dravon::test::ArgbRaster const& picture = dialog->picture;
    ASSERT_EQ(picture.width, 550);
    ASSERT_EQ(picture.height, 514);
    // Each image pixel is a point: two by two pixels of the raster.
    for (auto const& [x, y] : {std::pair {0, 0}, {2, 2}, {120, 70}, {200, 120}, {239, 159}})
        for (int corner = 0; corner < 4; ++corner)
            ExpectImagePixel(picture, 2 * (10 + x) + corner % 2, 2 * (48 + y) + corner / 2, 24 + x, 50 + y);
    EXPECT_TRUE(Dravon::test::MatchesApprovedPicture(picture,
                                                     std::string(DRAVON_TEST_INPUTS) + "/preview-dialog-2x.png",
                                                     std::string(DRAVON_TEST_OUTPUT) + "/preview-dialog-2x.png"));
}

// A preview alone in a dialog, which zooms over the menu's whole range.
char const kZoomingLayout[] = R"(
CDialog(placement: place_column, margin: 10) {
    PPreviewScroller(view_id: 'Project/Dialog/PreviewScroller', width: 240, height: 160) {
        PPreviewPane(view_id: 'Project/Dialog/PreviewPane', width: 240, height: 160, view_binding: kBind_Scrollable,
                     zoom_min: '0.0625', zoom_max: '16');
    }
}
)";

// The zoom menu's items and the factor each sets.
struct ZoomItem {
    Dravon::CItemID const* id;
    double factor;
};
ZoomItem const kZoomItems[] = {
    {&kZoomMenu_6, 0.0625}, {&kZoomMenu_12, 0.125}, {&kZoomMenu_25, 0.25}, {&kZoomMenu_33, 1.0 / 3},
    {&kZoomMenu_50, 0.5},   {&kZoomMenu_100, 1},    {&kZoomMenu_200, 2},   {&kZoomMenu_300, 3},
    {&kZoomMenu_400, 4},    {&kZoomMenu_600, 6},    {&kZoomMenu_800, 8},   {&kZoomMenu_1000, 10},
    {&kZoomMenu_1200, 12},  {&kZoomMenu_1600, 16},
};

// At every zoom the menu offers, wherever the view's left and top edges fall
// inside a document pixel, every pixel of the preview shows the document
// pixel under it (inverted inside the filter rectangle), from the first
// picture on, which here is at the smallest zoom; where there is no
// document the zoom pane paints its own. Before each picture the window is
// painted magenta, so a pixel the preview leaves as it was shows.
TEST_F(PreviewDialogEndToEndTest, EveryPixelOfThePreviewShowsTheDocumentPixelUnderIt)
{
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter, kZoomingLayout);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    dialog->Select();
    plat::ui::View* const window = dialog->GetOSContentView();
    // Whether a drawn pixel shows image pixel (ix, iy): blue 159 inside the
    // filter rectangle, 96 outside, red and green the ramps' (inverted
    // inside).
    auto const shows = [](std::uint32_t drawn, int ix, int iy) {
        bool const filtered = ix >= 100 && ix < 190 && iy >= 100 && iy < 160;
        int r = ix * 255 / kWidth, g = iy * 255 / kHeight;
        if (filtered)
            r = 255 - r, g = 255 - g;
        return (drawn & 0xFF) == (filtered ? 159u : 96u) && std::abs(int(drawn >> 16 & 0xFF) - r) <= 3
            && std::abs(int(drawn >> 8 & 0xFF) - g) <= 3;
    };
    constexpr std::uint32_t kUnpainted = 0xFFFF00FF;
    for (ZoomItem const& item : kZoomItems) {
        ASSERT_TRUE(dialog->HandleCommand(Dravon::CCommandMessage(nullptr, *item.id)));
        ASSERT_EQ(pane->GetZoom(), item.factor);
        // A magnified document pixel spans `zoom` screen pixels; a reduced
        // screen pixel spans `step` document pixels, any of which it may
        // show.
        int const zoom = item.factor >= 1 ? int(item.factor) : 1;
        int const step = item.factor < 1 ? int(std::lround(1 / item.factor)) : 1;
        for (int phase : {0, 1, zoom - 1}) {
            SCOPED_TRACE(testing::Message() << "zoom " << item.factor << ", edges " << phase << " and "
                                            << (phase + 1) % zoom << " pixels into a document pixel");
            pane->ScrollTo(Dravon::CPointL(int(120 * item.factor) + phase, int(90 * item.factor) + (phase + 1) % zoom),
                           true, false);
            auto* const backing = window->backing();
            ASSERT_NE(backing, nullptr);
            auto* const pixels = static_cast<std::uint8_t*>(backing->GetData());
            for (std::size_t row = 0; row < backing->GetHeight(); ++row)
                std::fill_n(reinterpret_cast<std::uint32_t*>(pixels + row * backing->GetBytesPerRow()),
                            backing->GetWidth(), kUnpainted);
            dialog->InvalidateAll();
            window->displayIfNeeded();
            Dravon::test::ArgbRaster const picture = Dravon::test::RasterOfView(*window);
            Dravon::CRectL view, content;
            pane->GetView(view);
            pane->GetBounds(content);
            Dravon::CPointL corner(view.left, view.top);
            pane->LocalToPort(corner);
            int wrong = 0;
            std::string first;
            for (int y = view.top; y < view.bottom; ++y) {
                for (int x = view.left; x < view.right; ++x) {
                    std::uint32_t const drawn = picture.At(corner.x + x - view.left, corner.y + y - view.top);
                    bool right = false;
                    if (x < content.left || x >= content.right || y < content.top || y >= content.bottom) {
                        right = drawn != kUnpainted;
                    } else {
                        int const ix = (x - content.left) * step / zoom, iy = (y - content.top) * step / zoom;
                        for (int dy = 0; dy < step && !right; ++dy)
                            for (int dx = 0; dx < step && !right; ++dx)
                                right = shows(drawn, ix + dx, iy + dy);
                    }
                    if (!right && wrong++ == 0)
                        first = testing::PrintToString(Dravon::CPointL(x, y)) + " drawn "
                            + testing::PrintToString(drawn);
                }
            }
            EXPECT_EQ(wrong, 0) << "first at " << first << " of the view " << testing::PrintToString(view);
            if (zoom == 1)
                break;
        }
    }
}

// The zoom menu's items set the preview's zoom, each its own factor, and are
// enabled while the dialog has a preview; the title shows the zoom in
// percent rounded to one decimal, as the C library prints the rounded
// value, in the user's decimal character.
TEST_F(PreviewDialogEndToEndTest, TheZoomMenuSetsItsFactorsAndTheTitleShowsThem)
{
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter, kZoomingLayout);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    PZoomMenu* const menu = dialog->GetZoomMenu();
    menu->SetReceiver(dialog.get());
    menu->Update(false, false);
    for (unsigned int i = 0; i < menu->ItemCount(); ++i)
        EXPECT_EQ(menu->GetItem(i)->IsEnabled(), menu->GetItem(i)->ID() != Dravon::CItemID()) << i;

    // The title as the C library writes the zoom in percent rounded to one
    // decimal, halves away from zero.
    auto const oracle = [](double zoom) {
        double const rounded = std::round(zoom * 100 * 10) / 10;
        char text[32];
        std::snprintf(text, sizeof text, "Preview (%.13g %%)", rounded);
        return std::string(text);
    };
    for (ZoomItem const& item : kZoomItems) {
        SCOPED_TRACE(item.factor);
        EXPECT_TRUE(dialog->HandleCommand(Dravon::CCommandMessage(nullptr, *item.id)));
        EXPECT_EQ(pane->GetZoom(), item.factor);
        Dravon::CString title;
        dialog->GetTitle(title);
        EXPECT_EQ(std::string(title.AsUTF8()), oracle(item.factor));
    }
    // Three titles the user sees, said outright.
    for (auto const& [zoom, shown] : {std::pair {1.0, "Preview (100 %)"}, {1.0 / 3, "Preview (33.3 %)"},
                                      {0.0625, "Preview (6.3 %)"}}) {
        pane->SetZoom(zoom, nullptr);
        Dravon::CString title;
        dialog->GetTitle(title);
        EXPECT_STREQ(title.AsUTF8(), shown);
    }
    // Past the items, the range's last ids change nothing.
    pane->SetZoom(2, nullptr);
    EXPECT_TRUE(dialog->HandleCommand(Dravon::CCommandMessage(nullptr, kZoomMenu_Last)));
    EXPECT_EQ(pane->GetZoom(), 2);
    // A comma decimal.
    plat::testing::SetUserLocale({u",", u"."});
    Dravon::LoadLocaleSeparators();
    pane->SetZoom(1.0 / 3, nullptr);
    Dravon::CString title;
    dialog->GetTitle(title);
    plat::testing::ResetUserLocale();
    Dravon::LoadLocaleSeparators();
    EXPECT_STREQ(title.AsUTF8(), "Preview (33,3 %)");
}

// The dialog fits the screen it is on most, 2 pixels in on every side, and
// its preview then fits its view.
TEST_F(PreviewDialogEndToEndTest, FitOnScreenFillsTheScreenAndFitsThePreview)
{
    Dravon::CProcess process(false);
    auto const dialog = std::make_unique<PreviewDialog>(&filter);
    PPreviewPane* const pane = dialog->GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    dialog->Select();
    pane->SetZoom(4, nullptr);
    Dravon::CRectL screen;
    dialog->GetMaxIntersectingScreenBounds(screen);
    dialog->FitOnScreen(true);
    Dravon::CRectL frame;
    dialog->GetGlobalFrame(frame);
    EXPECT_EQ(frame, Dravon::CRectL(screen.left + 2, screen.top + 2, screen.right - 2, screen.bottom - 2));
    EXPECT_LT(pane->GetZoom(), 4) << "the whole image fits the view";
}

} // namespace
} // namespace Project
