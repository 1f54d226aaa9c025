// End to end: a filter's dialog built from a layout text, with a static
// view that draws the filter's curve and an edit slider for its amount,
// run by the filter while the scripted user drags a new amount, takes it
// back with the Edit menu's Undo (its key equivalent, through the main
// menu), opens the About box from the application menu and clicks it shut,
// and accepts. Every event passes the stand-in's window server and the
// windows' dispatchers; the dialog's window is compared with the approved
// picture (inputs/filter-dialog.png).
#include <cmath>
#include <typeinfo>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SettingsFilter.h"
#include "controls/BundleArtwork.h"
#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "controls/CSystemControl.h"
#include "controls/RasterInk.h"
#include "controls/CVeltranoSlider.h"
#include "core/CMessage.h"
#include "core/CService.h"
#include "core/CTaskStack.h"
#include "core/CommandIDs.h"
#include "core/PlatformGeometry.h"
#include "core/Framework.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Control.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PAboutBox.h"
#include "plugin_ui/PEditSlider.h"
#include "plugin_ui/PSettingsTask.h"
#include "plugin_ui/PStaticView.h"
#include "support/ApprovedPicture.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "testhost/FilterHost.h"
#include "views/CViewState.h"
#include "windows/WindowFixtures.h"

namespace Project {
namespace {

using plat::testing::User;
using test::TwoSettings;

Dravon::CObjID const kGraph("Test/Curve/Graph");
Dravon::CObjID const kAmount("Test/Curve/Amount");

char const* const kLayout = R"(
PDialog(placement: place_column, margin: 12, spacing: 10, window_title: '$$$/Test/Curve/Title=Curve') {
    PStaticView(view_id: 'Test/Curve/Graph', width: 160, height: 100, horizontal: align_center);
    PEditSlider(view_id: 'Test/Curve/Amount', width: 236, height: 40, slider_value: 50, slider_minimum: 0,
                slider_maximum: 100, decimal_digits: 0, text_digits: 3);
    CPane(placement: place_row, spacing: 12, margin: 6, left_offset: 6, top_offset: -6, horizontal: align_right) {
        CPushButton(view_id: 'Project/Dialog/CancelButton', width: 80, height: 20, button_label: 'Cancel',
                    cancel_button: true);
        CPushButton(view_id: 'Project/Dialog/OKButton', width: 80, height: 20, button_label: 'OK',
                    default_button: true);
    }
}
)";

// The filter's dialog: the graph shows the tone curve of the amount (50
// straight, above it brighter, below darker); the slider changes the
// amount, each settled change a task on the filter's undo stack.
class CurveDialog : public PDialog {
public:
    CurveDialog(Dravon::CExecutable* owner, test::SettingsFilter& filter)
        : PDialog(owner, "$$$/Test/Curve/Title=Curve"),
          mFilter(filter)
    {
        SetInitialFocus(Dravon::kID_EditSliderEdit);
    }

    PStaticView* Graph() const { return dynamic_cast<PStaticView*>(FindChildPane(kGraph, true)); }
    Dravon::PEditSlider* Amount() const { return dynamic_cast<Dravon::PEditSlider*>(FindChildPane(kAmount, true)); }

    void InitializeView() override
    {
        if (PStaticView* const graph = Graph())
            graph->SetStaticViewCallbacks(&PaintGraph, nullptr, this);
        PDialog::InitializeView();
    }
    void UpdateControls(bool redraw) override
    {
        if (Dravon::PEditSlider* const amount = Amount())
            amount->SetValueAndLimits(mFilter.Settings().amount, 0, 100);
        if (PStaticView* const graph = Graph())
            graph->InvalidateAll();
        PDialog::UpdateControls(redraw);
    }
    bool HandleValue(Dravon::CValueMessage const& message) override
    {
        auto const* const numbers = dynamic_cast<Dravon::CValMsg<Dravon::CNumber> const*>(&message);
        bool const settled = message.Value() == 2 || message.Value() == 5;
        if (message.ID() != kAmount || numbers == nullptr || !settled)
            return PDialog::HandleValue(message);
        int const amount = int(std::lround(double(numbers->NewValue())));
        if (amount != mFilter.Settings().amount) {
            mFilter.GetTasks()->Do(
                std::make_unique<PSettingsTask>(mFilter.Settings(), TwoSettings::kAmount, kAmount, false));
            mFilter.Settings().amount = amount;
            UpdateControls(false);
        }
        return true;
    }

private:
    // The curve y = x^g, g = 2^((50 - amount) / 25), in 40 segments over
    // the canvas, dark on white.
    static void PaintGraph(void* data, Dravon::CViewState const&)
    {
        auto& dialog = *static_cast<CurveDialog*>(data);
        PStaticView& graph = *dialog.Graph();
        Dravon::CRectL bounds;
        graph.GetBounds(bounds);
        double const gamma = std::pow(2.0, (50 - dialog.mFilter.Settings().amount) / 25.0);
        int const right = bounds.Width() - 1;
        int const bottom = bounds.Height() - 1;
        graph.BeginOffscreenDrawing();
        graph.ZMoveTo(0, bottom);
        for (int i = 1; i <= 40; ++i) {
            double const x = i / 40.0;
            graph.ZLineTo(int(std::lround(x * right)), int(std::lround((1 - std::pow(x, gamma)) * bottom)));
        }
        graph.EndOffscreenDrawing();
    }

    test::SettingsFilter& mFilter;
};

// The centre of a view on the screen.
plat::ui::Point Centre(Dravon::CView const& view)
{
    Dravon::CRectL frame;
    view.GetView(frame);
    return Dravon::test::ScreenPointOf(view, Dravon::CPointD((frame.left + frame.right) / 2.0,
                                                             (frame.top + frame.bottom) / 2.0));
}

// A step of the script at the key window, as the window it is.
template <class Window>
void AtTheKeyWindow(char const* step, std::function<void(Window&, plat::gfx::BitmapContext const&)> then)
{
    User::snapshot([step, then = std::move(then)](plat::ui::Window& window, plat::gfx::BitmapContext const& raster) {
        auto* const framework = dynamic_cast<Window*>(Dravon::CWindow::OSWinToWindow(&window));
        Dravon::CWindow* const key = Dravon::CWindow::OSWinToWindow(&window);
        ASSERT_NE(framework, nullptr) << "the key window is the expected one at " << step << ": "
                                      << (key ? typeid(*key).name() : "none") << " " << window.title();
        then(*framework, raster);
    });
}

// The application menu's About item of the installed menu bar.
plat::ui::MenuItem* AboutItem()
{
    std::shared_ptr<plat::ui::Menu> const bar = plat::ui::Application::shared().mainMenu();
    if (!bar || bar->numberOfItems() == 0 || bar->itemAtIndex(0)->submenu() == nullptr)
        return nullptr;
    plat::ui::Menu* const application = bar->itemAtIndex(0)->submenu();
    for (int i = 0; i < application->numberOfItems(); ++i)
        if (application->itemAtIndex(i)->title().rfind(u"About", 0) == 0)
            return application->itemAtIndex(i);
    return nullptr;
}

class FilterDialogEndToEndTest : public test::SettingsFilterTest {
protected:
    void SetUp() override
    {
        SettingsFilterTest::SetUp();
        filter->Settings().amount = 50;
        // The host shows what the filter hands it.
        host.SetImage(kImageModeRGBColor, 16, 16, 8);
        host.Publish();
        filter->DispatchContinue(&host.Record(), nullptr);
        host.Services().DrawPixelMaps(true);
        filter->makeDialog = [this] {
            auto* const dialog = new CurveDialog(filter.get(), *filter);
            dialog->OpenFromDefinition(kLayout);
            return dialog;
        };
    }
    void TearDown() override
    {
        User::clear();
        SettingsFilterTest::TearDown();
    }

    Dravon::test::BundleArtwork artwork;
    testhost::FilterHost host {[](short, FilterRecord*, void**, short*) {}};
};

TEST_F(FilterDialogEndToEndTest, TheUserChangesTheAmountUndoesItAndReadsTheAboutBox)
{
    struct Look {
        int amount = -1;
        double shown = -1;
        bool fieldFocused = false;
        bool canUndo = false;
        std::string undoText;
    };
    auto const look = [this](CurveDialog& dialog) {
        Look seen;
        seen.amount = filter->Settings().amount;
        Dravon::CEditNumber* const field = dialog.Amount()->GetEditField();
        seen.shown = field->GetValue();
        seen.fieldFocused = field->IsBullseye();
        Dravon::CString text;
        seen.canUndo = filter->GetTasks()->CanMenuUndo(text);
        seen.undoText = text.AsUTF8();
        return seen;
    };
    Look first, changed, undone;
    Dravon::test::ArgbRaster picture;
    bool aboutShown = false;
    bool backInDialog = false;
    bool coveredClick = false;
    std::unique_ptr<Dravon::test::After> chooseAbout;
    std::string aboutVersion;

    // Each step looks at the key window and then scripts what follows.
    AtTheKeyWindow<CurveDialog>("the start", [&](CurveDialog& dialog, plat::gfx::BitmapContext const&) {
        first = look(dialog);
        // A new amount: the slider's indicator, at 50 in the middle of
        // the track, dragged right.
        plat::ui::Point const from = Centre(*dialog.Amount()->GetSlider());
        User::drag(from, plat::ui::Point {from.x + 40, from.y}, 0, 8);
        User::wait(0.1);
        AtTheKeyWindow<CurveDialog>("the new amount", [&](CurveDialog& dialog, plat::gfx::BitmapContext const& raster) {
            changed = look(dialog);
            picture = Dravon::test::RasterOf(raster);
            // The Edit menu's Undo, by its key.
            User::pressKey(plat::ui::kKeyZ, plat::ui::kModifierCommand);
            User::wait(0.1);
            AtTheKeyWindow<CurveDialog>("the undo", [&](CurveDialog& dialog, plat::gfx::BitmapContext const&) {
                undone = look(dialog);
                // The About item, chosen just after this look: the box
                // runs modally in front of the dialog while the script
                // looks at it and clicks it shut in its middle, over the
                // dialog.
                User::wait(0.1);
                AtTheKeyWindow<PAboutBox>("the About box", [&, under = &dialog](PAboutBox& box,
                                                                                  plat::gfx::BitmapContext const&) {
                    aboutShown = true;
                    aboutVersion = box.GetVersionText() ? box.GetVersionText()->GetText().AsUTF8() : "";
                    Dravon::CPointL at(200, 175);
                    box.LocalToGlobal(at);
                    Dravon::CRectL dialogFrame;
                    under->GetGlobalFrame(dialogFrame);
                    coveredClick = at.x >= dialogFrame.left && at.x < dialogFrame.right && at.y >= dialogFrame.top
                        && at.y < dialogFrame.bottom;
                    User::click(TranslateScreenCPointToCG(at));
                    // Back in the dialog, which has the keyboard again: OK.
                    User::wait(0.1);
                    AtTheKeyWindow<CurveDialog>("the dialog again", [&](CurveDialog& dialog, plat::gfx::BitmapContext const&) {
                        backInDialog = true;
                        User::click(Centre(*dialog.FindChildPane(kDialog_OKButton, true)));
                    });
                });
                plat::ui::MenuItem* const about = AboutItem();
                ASSERT_NE(about, nullptr) << "the filter's menu bar is installed";
                chooseAbout = std::make_unique<Dravon::test::After>(0.05, [about] { about->performAction(); });
            });
        });
    });

    EXPECT_TRUE(filter->RunProjectDialog()) << "accepted";
    EXPECT_EQ(User::pendingActions(), 0u);

    EXPECT_EQ(first.amount, 50);
    EXPECT_DOUBLE_EQ(first.shown, 50);
    EXPECT_TRUE(first.fieldFocused);
    EXPECT_FALSE(first.canUndo);

    EXPECT_GT(changed.amount, 60) << "the dragged amount is the filter's";
    EXPECT_DOUBLE_EQ(changed.shown, changed.amount) << "the field follows the slider";
    EXPECT_TRUE(changed.canUndo);
    EXPECT_EQ(changed.undoText, "Undo Filter Setting");

    EXPECT_EQ(undone.amount, 50) << "Undo gives the amount back";
    EXPECT_DOUBLE_EQ(undone.shown, 50) << "and the field shows it";
    EXPECT_TRUE(undone.fieldFocused) << "with the focus back in it";
    EXPECT_FALSE(undone.canUndo);

    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(coveredClick) << "the click on the box lands where the dialog lies under it";
    EXPECT_TRUE(backInDialog);
    EXPECT_EQ(aboutVersion, "Version 23.2.2");
    EXPECT_EQ(filter->Settings().amount, 50);

    ASSERT_GT(picture.width, 0);
    EXPECT_TRUE(Dravon::test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/filter-dialog.png",
                                                     std::string(DRAVON_TEST_OUTPUT) + "/filter-dialog.png"));
}

// The dialog written with its Cancel and OK in a row pane of their own
// height: after the user drags a new amount both buttons show, and a click
// on OK accepts the dialog, one on Cancel refuses it.
TEST_F(FilterDialogEndToEndTest, OKAndCancelInARowOfTheirOwnHeightShowAndAnswer)
{
    std::string layout = kLayout;
    std::string const room = "margin: 6, left_offset: 6, top_offset: -6, ";
    ASSERT_NE(layout.find(room), std::string::npos);
    layout.erase(layout.find(room), room.size());
    filter->makeDialog = [this, layout] {
        auto* const dialog = new CurveDialog(filter.get(), *filter);
        dialog->OpenFromDefinition(layout.c_str());
        return dialog;
    };
    struct Press {
        char const* name;
        Dravon::CObjID button;
        bool accepted;
    } const presses[] = {{"OK", kDialog_OKButton, true}, {"Cancel", kDialog_CancelButton, false}};
    for (Press const& press : presses) {
        SCOPED_TRACE(press.name);
        filter->Settings().amount = 50;
        int dragged = 0;
        CurveDialog* shown = nullptr;
        bool endedByClick = true;
        AtTheKeyWindow<CurveDialog>("the start", [&](CurveDialog& dialog, plat::gfx::BitmapContext const&) {
            shown = &dialog;
            plat::ui::Point const from = Centre(*dialog.Amount()->GetSlider());
            User::drag(from, plat::ui::Point {from.x + 40, from.y}, 0, 8);
            User::wait(0.1);
            AtTheKeyWindow<CurveDialog>("the new amount", [&](CurveDialog& dialog,
                                                              plat::gfx::BitmapContext const& raster) {
                dragged = filter->Settings().amount;
                Dravon::test::ArgbRaster const picture = Dravon::test::RasterOf(raster);
                std::uint32_t const ground = picture.At(2, 2);
                for (Dravon::CObjID const& id : {kDialog_CancelButton, kDialog_OKButton}) {
                    auto* const button = dynamic_cast<Dravon::CSystemControl*>(dialog.FindChildPane(id, true));
                    ASSERT_NE(button, nullptr);
                    EXPECT_FALSE(button->GetControl()->isHidden()) << id.GetNameString().AsUTF8();
                    plat::ui::Rect const frame = button->GetControl()->frameInContent();
                    Dravon::CRectL const rect(int(frame.origin.x), int(frame.origin.y),
                                              int(frame.origin.x + frame.width), int(frame.origin.y + frame.height));
                    EXPECT_NE(Dravon::test::Ink(picture, rect, ground), ground) << id.GetNameString().AsUTF8();
                }
                User::click(Centre(*dialog.FindChildPane(press.button, true)));
            });
        });
        // A click that ends nothing leaves the dialog to this.
        Dravon::test::After const giveUp(5.0, [&] {
            endedByClick = false;
            if (shown)
                shown->SetClosing(true);
        });
        EXPECT_EQ(filter->RunProjectDialog(), press.accepted);
        EXPECT_TRUE(endedByClick);
        EXPECT_GT(dragged, 60) << "the new amount";
        EXPECT_EQ(User::pendingActions(), 0u);
        User::clear();
    }
}

} // namespace
} // namespace Project
