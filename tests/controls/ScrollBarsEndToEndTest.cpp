// End to end: a window from a layout text with a native scroll bar, drawn
// scroll bars of the four styles, a flyout and a well popup, run modally
// while the scripted user holds an arrow, pages, steps and drags the drawn
// bars, chooses from the flyout's menu and clicks the well. Every event
// passes the stand-in's window server, the native control or the content
// view and the window's dispatcher; what the sheet hears is checked and the
// window is compared with the approved picture (inputs/scroll-bars.png).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/CCustomScrollbar.h"
#include "controls/CFlyoutPopup.h"
#include "controls/CScrollBar.h"
#include "controls/CWellPopup.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "plat/testing/User.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Numbers;
using test::SentValue;

// The pane holding the controls: it writes down the value messages and
// commands that reach it.
class ScrollSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        heard.push_back(test::Heard(message));
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return true;
    }

    static std::vector<SentValue> heard;
    static std::vector<CObjID> commands;
};

std::vector<SentValue> ScrollSheet::heard;
std::vector<CObjID> ScrollSheet::commands;

CPaneBuilder<ScrollSheet> gSheetBuilder("TestScrollSheet");

char const* const kLayout = R"(
CDocumentWindow(window_title: 'Scrolling', window_can_close: true, window_can_move: true, window_can_target: true,
                placement: place_column, margin: 10) {
    TestScrollSheet(placement: place_column, spacing: 6, view_target: true) {
        CScrollBar(view_id: 'Test/Native', width: 200, slider_orientation: kSlider_Horizontal, slider_maximum: 100,
                   scroll_page: 10);
        CCustomScrollbar(view_id: 'Test/Default', width: 200, height: 15, slider_orientation: kSlider_Horizontal,
                         slider_value: 50, slider_maximum: 100, scroll_page: 10);
        CCustomScrollbar(view_id: 'Test/Outline', width: 200, height: 15, scrollbar_style: kScrollbarStyle_Outline,
                         slider_orientation: kSlider_Horizontal, slider_value: 20, slider_maximum: 100);
        CCustomScrollbar(view_id: 'Test/Kavro', width: 200, scrollbar_style: kScrollbarStyle_Kavro,
                         slider_orientation: kSlider_Horizontal, slider_maximum: 100, scroll_page: 50);
        CCustomScrollbar(view_id: 'Test/Mini', width: 200, scrollbar_style: kScrollbarStyle_KavroMini,
                         slider_orientation: kSlider_Horizontal, slider_value: 100, slider_maximum: 100);
        TestScrollSheet(placement: place_row, spacing: 8) {
            CFlyoutPopup(view_id: 'Test/Flyout');
            CWellPopup(view_id: 'Test/Well', width: 60, height: 20);
        }
    }
}
)";

class ScrollBarsEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        ScrollSheet::heard.clear();
        ScrollSheet::commands.clear();
    }

    test::BundleArtwork artwork;
};

std::vector<SentValue> From(CObjID const& id) { return test::SentFrom(ScrollSheet::heard, id); }

TEST_F(ScrollBarsEndToEndTest, TheScriptedUserScrollsPagesDragsAndChooses)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const window(MakeWindow(kLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto const find = [&](char const* id) { return window->FindChildPane(CObjID(id), true); };
    auto* const native = dynamic_cast<CScrollBar*>(find("Test/Native"));
    auto* const plain = dynamic_cast<CCustomScrollbar*>(find("Test/Default"));
    auto* const kavro = dynamic_cast<CCustomScrollbar*>(find("Test/Kavro"));
    auto* const flyout = dynamic_cast<CFlyoutPopup*>(find("Test/Flyout"));
    auto* const well = dynamic_cast<CWellPopup*>(find("Test/Well"));
    ASSERT_TRUE(native && plain && kavro && flyout && well);
    ASSERT_NE(native->NativeScrollBar(), nullptr);
    CMenu menu(static_cast<CMessenger*>(nullptr), CString("Flyout"), CMenuID("test/flyout/menu"),
               CMenuItem::kEnabled | CMenuItem::kEnabledByDefault);
    new CCommandItem(&menu, CString("Reset"), CItemID("test/flyout/reset"),
                     CMenuItem::kEnabled | CMenuItem::kEnabledByDefault);
    flyout->SetMenu(&menu);
    window->SetModal(true);

    // The native bar (200 × 15): hold its end arrow for 0.3 s (steps at
    // once and after 0.25 s), then a page click after the knob.
    User::press(test::ViewPointOf(*native, 192, 7));
    User::wait(0.3);
    User::release();
    User::click(test::ViewPointOf(*native, 150, 7));
    // The drawn bar: its end arrow once; the Kavro thumb (a third of the
    // trough of 172, 57: travel 115) dragged by 43, four steps of 10.
    User::click(test::ViewPointOf(*plain, 195, 7));
    User::drag(test::ViewPointOf(*kavro, 30, 7), test::ViewPointOf(*kavro, 73, 7), 0, 4);
    User::wait(0.5);
    User::click(test::ViewPointOf(*flyout, 9, 6));
    User::chooseMenuEntry(0);
    User::click(test::ViewPointOf(*well, 10, 10));
    User::wait(3.0);
    User::clickCloseBox(window->GetOSWindow()->windowNumber());

    test::ArgbRaster picture;
    test::After const look(2.5, [&] { picture = test::WindowPicture(*window, 4); });
    double nativeValue = 0, plainValue = 0, kavroValue = 0;
    test::After const read(2.4, [&] {
        nativeValue = native->GetValue();
        plainValue = plain->GetValue();
        kavroValue = kavro->GetValue();
    });
    window->Run();

    EXPECT_EQ(User::pendingActions(), 0u);
    CObjID const nativeID("Test/Native");
    std::vector<SentValue> const nativeSent = From(nativeID);
    EXPECT_EQ(nativeSent, (std::vector<SentValue> {Numbers(6, 0, 0, 0, nativeID), Numbers(7, 1, 0, 0, nativeID),
                                                   Numbers(2, 1, 0, 0, nativeID), Numbers(7, 2, 1, 0, nativeID),
                                                   Numbers(2, 2, 1, 1, nativeID), Numbers(8, 2, 2, 0, nativeID),
                                                   Numbers(2, 12, 2, 2, nativeID)}));
    EXPECT_EQ(nativeValue, 12);
    CObjID const plainID("Test/Default");
    EXPECT_EQ(From(plainID), (std::vector<SentValue> {Numbers(6, 50, 50, 50, plainID), Numbers(7, 51, 50, 50, plainID),
                                                      Numbers(2, 51, 50, 50, plainID),
                                                      Numbers(8, 51, 50, 50, plainID)}));
    EXPECT_EQ(plainValue, 51);
    std::vector<SentValue> const kavroSent = From(CObjID("Test/Kavro"));
    CObjID const kavroID("Test/Kavro");
    EXPECT_EQ(kavroSent, (std::vector<SentValue> {Numbers(6, 0, 0, 0, kavroID), Numbers(7, 9, 0, 0, kavroID),
                                                  Numbers(7, 18, 9, 0, kavroID), Numbers(7, 28, 18, 0, kavroID),
                                                  Numbers(7, 37, 28, 0, kavroID), Numbers(2, 37, 0, 0, kavroID),
                                                  Numbers(8, 37, 0, 0, kavroID)}));
    EXPECT_EQ(kavroValue, 37);
    EXPECT_EQ(ScrollSheet::commands, (std::vector<CObjID> {CItemID("test/flyout/reset"), CObjID("Test/Well")}));
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/scroll-bars.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/scroll-bars.png"));
}

} // namespace
} // namespace Dravon
