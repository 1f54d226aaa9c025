// A dialog of native controls built from a layout text, used by the
// scripted user through the window's routing, as a person would.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CCheckButton.h"
#include "controls/CPushButton.h"
#include "controls/CRadioButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CSwitchPopup.h"
#include "controls/CSystemProgress.h"
#include "controls/STRAVELLCocoaProgressBar.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScriptedInput.h"
#include "support/WindowEvents.h"
#include "views/CCasePane.h"
#include "views/CSwitchPane.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::ScreenCentreOf;
using plat::testing::User;
using test::ArgbRaster;
using test::HeardButtonValue;
using test::ValueRoot;

class NativeDialogEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        User::clear();
    }
};

constexpr char kLayout[] = R"(
CPane(placement: place_column, margin: 12, spacing: 8, width: 340) {
    CCheckButton(view_id: 'Test/Sharpen', width: 160, button_label: '&Sharpen edges',
                 tri_state: true, button_value: kNeutral);
    CRadioButton(view_id: 'Test/Small', width: 160, button_label: 'Small preview', button_value: kOn);
    CRadioButton(view_id: 'Test/Large', width: 160, button_label: 'Large preview');
    CRadioPopup(view_id: 'Test/Quality', width: 160);
    CSwitchPopup(view_id: 'Test/Page', width: 160, switch_id: 'Test/Cases');
    CSystemProgress(view_id: 'Test/Progress', width: 316);
    CPane(placement: place_row, spacing: 14, horizontal: align_right, width: 316, height: 32) {
        CPushButton(view_id: 'Test/Apply', width: 80, height: 20, button_label: '&Apply');
        CPushButton(view_id: 'Test/Cancel', width: 80, height: 20, button_label: 'Cancel', cancel_button: true);
        CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
    }
}
)";

template <class T>
T* Find(CView const& root, char const* id)
{
    return dynamic_cast<T*>(root.FindChildPane(CObjID(id), true));
}

// The check box, the radio pair (the dialog sets their values on each
// command), two popups (the switch popup showing the cases of a switch
// pane beside them), a progress bar and three push buttons: each use is reported once, in
// order, and the window shows the values chosen.
TEST_F(NativeDialogEndToEndTest, ADialogOfNativeControlsAnswersTheUser)
{
    ValueRoot root(340, 240);
    root.GetOSWindow()->orderFront();
    // Beside the popups, above the progress bar, which it would cover.
    auto* const cases = new CSwitchPane(root, CRectL(190, 12, 330, 140), 0, 0, CObjID("Test/Cases"),
                                        CObjID("Test/Colour"));
    new CCasePane(*cases, CRectL(0, 0, 140, 128), 0, 0, CObjID("Test/Colour"), "Colour");
    new CCasePane(*cases, CRectL(0, 0, 140, 128), 0, 0, CObjID("Test/Detail"), "Detail");
    ASSERT_NE(MakeLyxaPane(kLayout, root, nullptr), nullptr);
    auto* const quality = Find<CRadioPopup>(root, "Test/Quality");
    ASSERT_NE(quality, nullptr);
    quality->AppendItem("Draft", true, false);
    quality->AppendItem("Best", true, false);
    quality->SetStation(1, false);
    root.InitializeHierarchy();
    root.Activate();

    auto* const small = Find<CRadioButton>(root, "Test/Small");
    auto* const large = Find<CRadioButton>(root, "Test/Large");
    auto* const sharpen = Find<CCheckButton>(root, "Test/Sharpen");
    auto* const page = Find<CSwitchPopup>(root, "Test/Page");
    auto* const apply = Find<CPushButton>(root, "Test/Apply");
    ASSERT_TRUE(small && large && sharpen && page && apply);
    EXPECT_EQ(sharpen->GetValue(), kButtonNeutral);
    EXPECT_EQ(page->ItemCount(), 2u);
    EXPECT_TRUE(apply->IsButtonInCTAGroup()) << "beside OK and Cancel";
    root.onCommand = [&](CCommandMessage const& message) {
        if (message.ID() == CObjID("Test/Small") || message.ID() == CObjID("Test/Large")) {
            EXPECT_TRUE(Find<CRadioButton>(root, "Test/Large")->IsPerformingAction()
                        || Find<CRadioButton>(root, "Test/Small")->IsPerformingAction());
            small->SetValue(message.ID() == CObjID("Test/Small") ? kButtonOn : kButtonOff);
            large->SetValue(message.ID() == CObjID("Test/Large") ? kButtonOn : kButtonOff);
        }
    };

    User::click(ScreenCentreOf(*large->GetControl()));
    User::click(ScreenCentreOf(*sharpen->GetControl()));
    User::click(ScreenCentreOf(*quality->GetControl()));
    User::chooseMenuEntry(1);
    User::click(ScreenCentreOf(*page->GetControl()));
    User::chooseMenuEntry(1);
    User::click(ScreenCentreOf(*apply->GetControl()));
    User::pressKey(plat::ui::kKeyReturn);
    User::pressKey(plat::ui::kKeyEscape);
    root.GetOSWindow()->makeKeyWindow();
    DeliverScriptedInput();

    std::vector<CObjID> commands;
    for (test::HeardCommand const& heard : root.commands)
        commands.push_back(heard.id);
    EXPECT_EQ(commands, (std::vector<CObjID> {CObjID("Test/Large"), CObjID("Test/Apply"), CObjID("Test/OK"),
                                               CObjID("Test/Cancel")}));
    EXPECT_EQ(root.values, (std::vector<HeardButtonValue> {
                               {CObjID("Test/Sharpen"), 2, kButtonOn, kButtonOff, kButtonOff},
                               {CObjID("Test/Quality"), 2, 2, 1, 1},
                               {CObjID("Test/Page"), 2, 2, 1, 1},
                           }));
    EXPECT_EQ(large->GetValue(), kButtonOn);
    EXPECT_EQ(small->GetValue(), kButtonOff);
    EXPECT_EQ(cases->GetCaseIndex(), 2u);
    EXPECT_EQ(User::pendingActions(), 0u);

    auto* const progress = Find<CSystemProgress>(root, "Test/Progress");
    ASSERT_NE(progress, nullptr);
    progress->SetProgress(0.6);
    root.InvalidateAll();
    root.Display();
    ASSERT_NE(progress->GetIndicator(), nullptr);
    EXPECT_EQ(progress->GetIndicator()->doubleValue(), 60);
    ArgbRaster const raster = root.Raster();
    // The large radio button's circle has its dot, the small one's is
    // empty; the check box (on) has its mark, unlike an empty circle.
    auto const centreOf = [&](CSystemButton const* button) {
        plat::ui::Rect const frame = button->GetControl()->frame();
        return raster.At(int(frame.origin.x) + 8, int(frame.origin.y + frame.height / 2));
    };
    EXPECT_NE(centreOf(large), centreOf(small));
    EXPECT_NE(centreOf(sharpen), centreOf(small));
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/native-dialog.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/native-dialog.png"));
}

// A tri-state check box shows each of its three values its own way: an
// empty box (off), a filled box with a check mark (on) and a filled box
// with a dash across its middle (mixed). The user's click on the mixed box
// turns it on, and it then looks like the box that was on from the start.
TEST_F(NativeDialogEndToEndTest, EachValueOfATriStateCheckBoxHasItsOwnLook)
{
    constexpr char kBoxes[] = R"(
CPane(placement: place_column, margin: 12, spacing: 8, width: 200) {
    CCheckButton(view_id: 'Test/Off', width: 160, button_label: 'Off', tri_state: true, button_value: kOff);
    CCheckButton(view_id: 'Test/On', width: 160, button_label: 'On', tri_state: true, button_value: kOn);
    CCheckButton(view_id: 'Test/Mixed', width: 160, button_label: 'Mixed', tri_state: true,
                 button_value: kNeutral);
}
)";
    ValueRoot root(200, 100);
    root.GetOSWindow()->orderFront();
    ASSERT_NE(MakeLyxaPane(kBoxes, root, nullptr), nullptr);
    root.InitializeHierarchy();
    root.Activate();
    auto* const off = Find<CCheckButton>(root, "Test/Off");
    auto* const on = Find<CCheckButton>(root, "Test/On");
    auto* const mixed = Find<CCheckButton>(root, "Test/Mixed");
    ASSERT_TRUE(off && on && mixed);
    ASSERT_EQ(mixed->GetValue(), kButtonNeutral);

    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const empty = tools.Color_RadioCheckFill().Get() & 0xFFFFFF;
    std::uint32_t const filled = tools.Color_RadioCheckONFill().Get() & 0xFFFFFF;
    std::uint32_t const mark = tools.Color_RadioCheckDotCheckFill().Get() & 0xFFFFFF;
    ASSERT_NE(empty, filled);
    ASSERT_NE(filled, mark);
    // Pixels of the 16-high box cell, from its top left: each box's colour
    // there.
    struct Probe {
        char const* where;
        int dx, dy;
        std::uint32_t off, on, mixed;
    } const probes[] = {
        {"low in the box, under mark and dash", 8, 12, empty, filled, filled},
        {"the check mark's left arm, under the dash", 6, 9, empty, mark, filled},
        {"the check mark's right arm, over the dash", 10, 6, empty, mark, filled},
        {"the dash's right end, clear of the mark", 11, 8, empty, filled, mark},
    };
    auto const look = [&](CCheckButton const* box, ArgbRaster const& raster, int dx, int dy) {
        plat::ui::Rect const frame = box->GetControl()->frame();
        return raster.At(int(frame.origin.x) + dx, int(frame.origin.y) + dy) & 0xFFFFFF;
    };

    root.InvalidateAll();
    root.Display();
    ArgbRaster const before = root.Raster();
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.where);
        EXPECT_EQ(look(off, before, probe.dx, probe.dy), probe.off);
        EXPECT_EQ(look(on, before, probe.dx, probe.dy), probe.on);
        EXPECT_EQ(look(mixed, before, probe.dx, probe.dy), probe.mixed);
    }

    User::click(ScreenCentreOf(*mixed->GetControl()));
    root.GetOSWindow()->makeKeyWindow();
    DeliverScriptedInput();
    EXPECT_EQ(mixed->GetValue(), kButtonOn);
    // Drawn whole again: the stand-in's display pass leaves a control that
    // only marked itself for display as it was.
    root.InvalidateAll();
    root.Display();
    ArgbRaster const after = root.Raster();
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.where);
        EXPECT_EQ(look(mixed, after, probe.dx, probe.dy), probe.on);
    }
}

} // namespace
} // namespace Dravon
