// End to end: every native control placed as dialog authors place it (in
// the dialog's column, in a row sized by its placement beside a button,
// two panes deep, in columns of three at spacing 0, 4 and 6, against a
// field, in a case or a tab with a margin of 4 chosen with the mouse, in a
// scroll pane scrolled part-way, at the bottom right of a dialog grown by
// its grow box, under its size box) and used with the mouse as its kind is
// used: the window shows what of it can be seen, and nothing of it where
// something covers it; a click on what shows reaches it and its owner hears
// of it once, a click on what is covered does not; hidden, with the pane
// or a pane around it, nothing of it shows or answers; shown again, it is
// as it was. Then the dialogs the authors write most: fields above a row
// of buttons, and growable dialogs with buttons and a check box in the
// corner of the size box, each compared with its approved picture.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "controls/CRadioPopup.h"
#include "controls/CSwitchPopup.h"
#include "controls/CSystemControl.h"
#include "controls/CSystemProgress.h"
#include "controls/RasterInk.h"
#include "controls/STRAVELLCocoaProgressBar.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CRegion.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/Window.h"
#include "support/ScriptedInput.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CTabbedFrame.h"
#include "views/CTabbedPane.h"
#include "windows/CWindow.h"
#include "windows/WindowIDs.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::User;

// The pane that owns the controls: it writes down the messages that reach
// it, as "command ID" and "value ID code".
class PlacedSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        heard.push_back("value " + Name(message.ID()) + " " + std::to_string(message.Value()));
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        heard.push_back("command " + Name(message.ID()));
        return true;
    }

    // What was heard of the control of the id.
    static std::vector<std::string> Of(std::string const& id)
    {
        std::vector<std::string> of;
        for (std::string const& message : heard)
            if (message.substr(message.find(' ') + 1, id.size() + 1) == id + " "
                || message.substr(message.find(' ') + 1) == id)
                of.push_back(message);
        return of;
    }

    static inline std::vector<std::string> heard;

private:
    static std::string Name(CObjID const& id) { return id.GetNameString().AsUTF8(); }
};

CPaneBuilder<PlacedSheet> gSheetBuilder("TestPlacedSheet");

// The text with `with` put for every `mark`.
std::string Replaced(std::string text, std::string const& with, std::string const& mark = "%ID%")
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

// -- The kinds of control and their use

enum class Use {
    kClick,     // a click at the middle of what shows
    kChoose,    // a click that opens its menu, and the entry not chosen yet
    kType,      // a click, then "12" typed
    kArrow,     // a click on an end arrow that shows
    kDragThumb, // the thumb dragged 20 along
    kNone,      // drawn only
};

struct Kind {
    char const* name;
    char const* layout; // the control, its id "%ID%"
    Use use;
    std::vector<char const*> heard; // what the owner hears of one use, "%ID%" its id
};

std::vector<char const*> const kTyped {"value %ID% 1", "value %ID% 4", "value %ID% 4"};
std::vector<char const*> const kTracked {"value %ID% 6", "value %ID% 7", "value %ID% 2", "value %ID% 8"};
std::vector<char const*> const kDragged {"value %ID% 6", "value %ID% 7", "value %ID% 7", "value %ID% 7",
                                         "value %ID% 7", "value %ID% 2", "value %ID% 8"};
constexpr char kScrollBar[] = "CScrollBar(view_id: '%ID%', width: 120, slider_orientation: kSlider_Horizontal, "
                              "slider_value: 50, slider_maximum: 100, scroll_page: 10)";

Kind const kKinds[] = {
    {"a push button", "CPushButton(view_id: '%ID%', width: 70, height: 20, button_label: 'Apply')", Use::kClick,
     {"command %ID%"}},
    {"a check box", "CCheckButton(view_id: '%ID%', width: 90, button_label: 'Sharpen')", Use::kClick,
     {"value %ID% 2"}},
    {"a radio button", "CRadioButton(view_id: '%ID%', width: 90, button_label: 'Large')", Use::kClick,
     {"command %ID%"}},
    {"a radio popup", "CRadioPopup(view_id: '%ID%', width: 100)", Use::kChoose, {"value %ID% 2"}},
    {"a switch popup", "CSwitchPopup(view_id: '%ID%', width: 100, switch_id: 'Test/Modes')", Use::kChoose,
     {"value %ID% 2"}},
    {"a text field", "CEditString(view_id: '%ID%', width: 90, height: 20)", Use::kType, kTyped},
    {"a password field", "CEditString(view_id: '%ID%', width: 90, height: 20, text_options: kEdit_Password)",
     Use::kType, kTyped},
    {"a scrolling field",
     "CEditString(view_id: '%ID%', width: 90, height: 34, text_options: kEdit_MultiLine + kEdit_CanScroll)",
     Use::kType, kTyped},
    {"a number field", "CEditNumber(view_id: '%ID%', width: 60, height: 20, number_maximum: 99)", Use::kType,
     kTyped},
    {"a scroll bar's arrow", kScrollBar, Use::kArrow, kTracked},
    {"a scroll bar's thumb", kScrollBar, Use::kDragThumb, kDragged},
    {"a progress bar", "CSystemProgress(view_id: '%ID%', width: 120)", Use::kNone, {}},
};

// -- The placements

// A dialog around the placement ("%PLACED%"); the switch pane at the end
// is the one the switch popups show the cases of.
constexpr char kDialog[] = R"(
CDialog(window_title: 'Placed', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestPlacedSheet(placement: place_column, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Above', width: 160, height: 20);
        %PLACED%
        CSwitchPane(view_id: 'Test/Modes', width: 60, height: 10) {
            CCasePane(view_id: 'Test/ModeA', title: 'Fast');
            CCasePane(view_id: 'Test/ModeB', title: 'Fine');
        }
    }
}
)";

// A growable dialog with the placement at its bottom right, 4 from its
// edges, where the size box stands, following them as it grows.
constexpr char kGrowable[] = R"(
CDialog(window_title: 'Grown', window_can_move: true, window_can_size: true, window_has_size_box: true,
        window_can_target: true, window_can_bullseye: true, placement: place_column, margin: 4) {
    TestPlacedSheet(placement: place_column, spacing: 8, view_target: true, child_horizontal: align_right,
                    view_binding: kBind_FixedRight + kBind_FixedBottom) {
        CEditString(view_id: 'Test/Above', width: 160, height: 20);
        CSwitchPane(view_id: 'Test/Modes', width: 60, height: 10) {
            CCasePane(view_id: 'Test/ModeA', title: 'Fast');
            CCasePane(view_id: 'Test/ModeB', title: 'Fine');
        }
        %PLACED%
    }
}
)";

struct Placement {
    char const* name;
    char const* dialog;
    char const* placed; // "%C1%", "%C2%" and "%C3%" stand for the controls
    int controls;       // how many
    // Brings the dialog to where the controls are used, as the user does.
    std::function<void(CWindow&)> bring;
    bool covered; // something covers a part of each control
};

CView* Find(CWindow const& dialog, char const* id) { return dialog.FindChildPane(CObjID(id), true); }

// The native view of a control pane.
plat::ui::Control* NativeOf(CView& pane)
{
    if (auto* const control = dynamic_cast<CSystemControl*>(&pane))
        return control->GetControl();
    if (auto* const progress = dynamic_cast<CSystemProgress*>(&pane))
        return progress->GetIndicator();
    return nullptr;
}

// Chooses an entry of a popup with the mouse.
void Choose(CWindow& dialog, char const* popup, int entry)
{
    CView* const pane = Find(dialog, popup);
    ASSERT_NE(pane, nullptr);
    User::click(plat::testing::ScreenCentreOf(*NativeOf(*pane)));
    User::chooseMenuEntry(entry);
    DeliverScriptedInput();
}

// Clicks a tab of the tabbed frame.
void ClickTab(CWindow& dialog, unsigned int index)
{
    auto* const tabs = dynamic_cast<CTabbedFrame*>(Find(dialog, "Test/Tabs"));
    ASSERT_NE(tabs, nullptr);
    tabs->UpdateTabGraphics(false);
    CRectL const tab = tabs->GetTabPane(index)->GetTabRect();
    User::click(test::ScreenPointOf(*tabs, (tab.left + tab.right) / 2.0, (tab.top + tab.bottom) / 2.0));
    DeliverScriptedInput();
}

// The control, shown or not: the native view hidden with it.
void ExpectShown(CWindow const& dialog, bool shown)
{
    CView* const control = Find(dialog, "Test/Control1");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->IsVisible(), shown);
    EXPECT_EQ(NativeOf(*control)->isHiddenOrHasHiddenAncestor(), !shown);
}

std::vector<Placement> const& Placements()
{
    static std::vector<Placement> const placements = {
        {"in the dialog's column", kDialog, "%C1%;", 1, nullptr, false},
        {"in a row sized by its placement, beside a button", kDialog,
         "CPane(placement: place_row, spacing: 8, view_target: true) { %C1%; "
         "CPushButton(view_id: 'Test/Beside', width: 70, height: 20, button_label: 'Reset'); }",
         1, nullptr, false},
        {"two panes deep", kDialog,
         "CPane(placement: place_column, view_target: true) { "
         "CPane(placement: place_row, spacing: 4, view_target: true) { %C1%; } }",
         1, nullptr, false},
        {"in a column of three at spacing 0", kDialog,
         "CPane(placement: place_column, spacing: 0, view_target: true) { %C1%; %C2%; %C3%; }", 3, nullptr, false},
        {"in a column of three at spacing 4", kDialog,
         "CPane(placement: place_column, spacing: 4, view_target: true) { %C1%; %C2%; %C3%; }", 3, nullptr, false},
        {"in a column of three at spacing 6", kDialog,
         "CPane(placement: place_column, spacing: 6, view_target: true) { %C1%; %C2%; %C3%; }", 3, nullptr, false},
        {"in a tight column against a field", kDialog,
         "CPane(placement: place_row, view_target: true) { CPane(placement: place_column, view_target: true) { "
         "%C1%; } CEditString(view_id: 'Test/Beside', width: 60, height: 20); }",
         1, nullptr, false},
        {"in a case with a margin of 4, chosen, left and chosen again with the popup", kDialog,
         "CSwitchPopup(view_id: 'Test/Page', width: 120, switch_id: 'Test/Cases'); "
         "CSwitchPane(view_id: 'Test/Cases') { "
         "CCasePane(view_id: 'Test/First', title: 'First', margin: 4) { "
         "CStaticText(width: 100, height: 14, text: 'Nothing here'); } "
         "CCasePane(view_id: 'Test/Second', title: 'Second', margin: 4) { %C1%; } }",
         1,
         [](CWindow& dialog) {
             Choose(dialog, "Test/Page", 1);
             ExpectShown(dialog, true);
             Choose(dialog, "Test/Page", 0);
             ExpectShown(dialog, false);
             Choose(dialog, "Test/Page", 1);
         },
         false},
        {"in a tab with a margin of 4, clicked, left and clicked again", kDialog,
         "CTabbedFrame(view_id: 'Test/Tabs', case_id: 'Test/TabOne') { "
         "CTabbedPane(view_id: 'Test/TabOne', title: 'One', margin: 4) { "
         "CStaticText(width: 100, height: 14, text: 'Nothing here'); } "
         "CTabbedPane(view_id: 'Test/TabTwo', title: 'Two', margin: 4) { %C1%; } }",
         1,
         [](CWindow& dialog) {
             ClickTab(dialog, 2);
             ExpectShown(dialog, true);
             ClickTab(dialog, 1);
             ExpectShown(dialog, false);
             ClickTab(dialog, 2);
         },
         false},
        {"in a scroll pane scrolled part-way by the wheel", kDialog,
         "CScroller(view_id: 'Test/Scroller', width: 160, height: 60, scroller_attributes: kScroller_YBar) { "
         "CScrollPane(view_id: 'Test/Scrolled', view_binding: kBind_Scrollable, view_bounds_width: 145, "
         "view_bounds_height: 200, placement: place_column, margin: 4, view_target: true) { "
         "CStaticText(width: 100, height: 40, text: 'Above'); %C1%; } }",
         1,
         [](CWindow& dialog) {
             CView* const scrolled = Find(dialog, "Test/Scrolled");
             ASSERT_NE(scrolled, nullptr);
             User::scrollWheel(test::ViewPointOf(*scrolled, 60, 30), 0, -0.3);
             DeliverScriptedInput();
         },
         true},
        {"at the bottom right of a dialog grown by its grow box, under the size box", kGrowable, "%C1%;", 1,
         [](CWindow& dialog) {
             User::resizeWindow(dialog.GetOSWindow()->windowNumber(), 30, 20);
             DeliverScriptedInput();
         },
         true},
    };
    return placements;
}

// -- What shows

CRectL PortRect(plat::ui::Control const& native)
{
    plat::ui::Rect const frame = native.frameInContent();
    return CRectL(int(frame.origin.x), int(frame.origin.y), int(frame.origin.x + frame.width),
                  int(frame.origin.y + frame.height));
}

// What of the native view the pane lets be seen, in port coordinates.
CRegion Shown(CView const& pane, plat::ui::Control const& native)
{
    CRegion visible;
    pane.GetVisibleView(visible);
    pane.LocalToPort(visible);
    CRegion::IntersectF(visible, CRegion(PortRect(native)), visible);
    return visible;
}

// A point of the region: the middle of its largest box.
CPointL Inside(CRegion const& region)
{
    std::vector<plat::ui::Rect> boxes(std::size_t(std::max(region.GetCGRects(nullptr, 0), 0)));
    region.GetCGRects(boxes.data(), int(boxes.size()));
    plat::ui::Rect best {};
    for (plat::ui::Rect const& box : boxes)
        if (box.width * box.height > best.width * best.height)
            best = box;
    return CPointL(int(best.origin.x + best.width / 2), int(best.origin.y + best.height / 2));
}

// A point of the window's content (port coordinates) on the screen.
plat::ui::Point OnScreen(CWindow const& dialog, CPointL const& at)
{
    plat::ui::Window const& window = *dialog.GetOSWindow();
    return window.convertBaseToScreen({at.x + 0.5, window.contentRect().height - (at.y + 0.5)});
}

test::ArgbRaster Picture(CWindow& dialog)
{
    dialog.InvalidateAll();
    dialog.GetOSContentView()->displayIfNeeded();
    return test::RasterOfView(*dialog.GetOSContentView());
}

// The pixels in the region where one raster differs from the other.
int Differing(test::ArgbRaster const& a, test::ArgbRaster const& b, CRegion const& region)
{
    CRectL const bounds = region.GetBounds();
    int count = 0;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            if (region.Contains(CPointL(x, y)) && a.At(x, y) != b.At(x, y))
                ++count;
    return count;
}

// Uses the control at what shows of it.
void UseControl(CWindow& dialog, Kind const& kind, CView& pane, plat::ui::Control& native, CRegion const& shown)
{
    CPointL const middle = Inside(shown);
    CRectL const rect = PortRect(native);
    switch (kind.use) {
    case Use::kClick:
        User::click(OnScreen(dialog, middle));
        break;
    case Use::kChoose: {
        auto* const popup = dynamic_cast<CRadioPopup*>(&pane);
        ASSERT_NE(popup, nullptr);
        User::click(OnScreen(dialog, middle));
        User::chooseMenuEntry(popup->GetStation() == 1 ? 1 : 0);
        break;
    }
    case Use::kType:
        User::click(OnScreen(dialog, middle));
        User::typeText("12");
        break;
    case Use::kArrow: {
        // The arrow at the right end, or the left one when that is covered.
        CPointL arrow(rect.right - 7, middle.y);
        if (!shown.Contains(arrow))
            arrow.x = rect.left + 7;
        ASSERT_TRUE(shown.Contains(arrow));
        User::click(OnScreen(dialog, arrow));
        break;
    }
    case Use::kDragThumb: {
        CPointL const thumb((rect.left + rect.right) / 2, middle.y);
        ASSERT_TRUE(shown.Contains(thumb));
        User::drag(OnScreen(dialog, thumb), OnScreen(dialog, CPointL(thumb.x + 20, thumb.y)), 0, 4);
        break;
    }
    case Use::kNone:
        break;
    }
    DeliverScriptedInput();
}

class PlacedControlsEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        User::clear();
        PlacedSheet::heard.clear();
    }

    // The dialog built from its layout, shown in front.
    std::unique_ptr<CWindow> Open(std::string const& layout)
    {
        std::unique_ptr<CWindow> dialog(MakeWindow(layout.c_str(), nullptr));
        if (dialog)
            dialog->Select();
        return dialog;
    }

    CProcess process {false};
};

// Hides a pane (the control's, or one around it) and shows it again: the
// native view hides with it and answers no click meanwhile, and the
// control shows as it was again.
void ExpectHiddenWith(CWindow& dialog, CView& hidden, CView& pane, plat::ui::Control& native, CRegion const& shown,
                      test::ArgbRaster const& drawn, bool clickable)
{
    hidden.Hide();
    EXPECT_TRUE(native.isHiddenOrHasHiddenAncestor());
    if (clickable) {
        User::click(OnScreen(dialog, Inside(shown)));
        DeliverScriptedInput();
    }
    EXPECT_EQ(PlacedSheet::Of(pane.ID().GetNameString().AsUTF8()), std::vector<std::string>())
        << "nothing heard while hidden";
    hidden.Show();
    EXPECT_FALSE(native.isHiddenOrHasHiddenAncestor());
    EXPECT_EQ(Differing(drawn, Picture(dialog), shown), 0) << "shown again as it was";
}

// Every kind of control in every placement: drawn where it shows and only
// there; hidden with its pane or the pane around it and shown again; used
// at what shows and heard once; a click where it is covered reaches it
// not.
TEST_F(PlacedControlsEndToEndTest, EveryControlShowsAndAnswersWherePlaced)
{
    for (Placement const& placement : Placements()) {
        for (Kind const& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + " " + placement.name);
            PlacedSheet::heard.clear();
            std::string placed = placement.placed;
            for (int i = 1; i <= placement.controls; ++i)
                placed = Replaced(placed, Replaced(kind.layout, "Test/Control" + std::to_string(i)),
                                  "%C" + std::to_string(i) + "%");
            std::unique_ptr<CWindow> const dialog = Open(Replaced(placement.dialog, placed, "%PLACED%"));
            ASSERT_NE(dialog, nullptr);
            for (int i = 1; i <= placement.controls; ++i) {
                CView* const pane = Find(*dialog, ("Test/Control" + std::to_string(i)).c_str());
                ASSERT_NE(pane, nullptr);
                if (auto* const popup = dynamic_cast<CRadioPopup*>(pane); popup && !dynamic_cast<CSwitchPopup*>(pane)) {
                    popup->AppendItem("Draft", true, false);
                    popup->AppendItem("Best", true, false);
                    popup->SetStation(1, false);
                }
                if (auto* const progress = dynamic_cast<CSystemProgress*>(pane))
                    progress->SetProgress(0.5);
            }
            Picture(*dialog);
            if (placement.bring)
                placement.bring(*dialog);
            if (HasFatalFailure())
                return;

            for (int i = 1; i <= placement.controls; ++i) {
                std::string const id = "Test/Control" + std::to_string(i);
                SCOPED_TRACE(id);
                PlacedSheet::heard.clear();
                CView* const pane = Find(*dialog, id.c_str());
                ASSERT_NE(pane, nullptr);
                plat::ui::Control* const native = NativeOf(*pane);
                ASSERT_NE(native, nullptr);
                CRegion const shown = Shown(*pane, *native);
                CRegion covered;
                CRegion::DifferenceF(CRegion(PortRect(*native)), shown, covered);
                ASSERT_FALSE(shown.IsEmpty()) << "the layout placed it where it can be seen";
                EXPECT_EQ(!covered.IsEmpty(), placement.covered) << testing::PrintToString(covered);
                EXPECT_FALSE(native->isHiddenOrHasHiddenAncestor());

                // Drawn where it shows, and nowhere else.
                test::ArgbRaster const drawn = Picture(*dialog);
                pane->Hide();
                test::ArgbRaster const hidden = Picture(*dialog);
                pane->Show();
                EXPECT_GT(Differing(drawn, hidden, shown), 0) << "drawn where it shows";
                EXPECT_EQ(Differing(drawn, hidden, covered), 0) << "nothing drawn where it is covered";
                bool const clickable = kind.use != Use::kNone;
                ExpectHiddenWith(*dialog, *pane, *pane, *native, shown, drawn, clickable);
                ExpectHiddenWith(*dialog, *pane->GetParent(), *pane, *native, shown, drawn, clickable);

                // Used where it shows, heard once; nothing reaches it where
                // it is covered.
                UseControl(*dialog, kind, *pane, *native, shown);
                std::vector<std::string> expected;
                for (char const* heard : kind.heard)
                    expected.push_back(Replaced(heard, id));
                EXPECT_EQ(PlacedSheet::Of(id), expected);
                if (!covered.IsEmpty() && clickable) {
                    PlacedSheet::heard.clear();
                    CPointL const under = Inside(covered);
                    User::click(OnScreen(*dialog, under));
                    DeliverScriptedInput();
                    EXPECT_EQ(PlacedSheet::Of(id), std::vector<std::string>())
                        << "a click at " << testing::PrintToString(under) << ", where it is covered";
                }
            }
            EXPECT_EQ(User::pendingActions(), 0u);
            User::clear();
        }
    }
}

// Where the control is: its native view's rectangle in port coordinates.
CRectL ControlRect(CWindow const& dialog, char const* id)
{
    CView* const pane = Find(dialog, id);
    plat::ui::Control* const native = pane ? NativeOf(*pane) : nullptr;
    return native ? PortRect(*native) : CRectL();
}

// Clicks the middle of what shows of each control in turn.
void ClickEach(CWindow& dialog, std::vector<char const*> const& ids)
{
    for (char const* id : ids) {
        CView* const pane = Find(dialog, id);
        ASSERT_NE(pane, nullptr) << id;
        User::click(OnScreen(dialog, Inside(Shown(*pane, *NativeOf(*pane)))));
    }
    DeliverScriptedInput();
}

// Whether a control drew something other than the ground in its rectangle
// (shown, it draws its face or its box, and its label).
bool DrawnIn(test::ArgbRaster const& picture, CRectL const& rect, std::uint32_t ground)
{
    return test::Ink(picture, rect, ground) != ground;
}

// The dialog the authors write most: fields above a row of buttons sized by
// its placement. Both buttons show whole and each click is heard once.
TEST_F(PlacedControlsEndToEndTest, FieldsAboveARowOfButtonsShowAndAnswerBoth)
{
    std::unique_ptr<CWindow> const dialog = Open(R"(
CDialog(window_title: 'Settings', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestPlacedSheet(placement: place_column, spacing: 8, view_target: true) {
        CEditString(view_id: 'K/Name', width: 160, height: 20);
        CEditNumber(view_id: 'K/Count', width: 60, height: 20, number_maximum: 99);
        CPane(placement: place_row, spacing: 8) {
            CPushButton(view_id: 'K/Apply', width: 70, height: 20, button_label: 'Apply');
            CPushButton(view_id: 'K/Reset', width: 70, height: 20, button_label: 'Reset');
        }
    }
}
)");
    ASSERT_NE(dialog, nullptr);
    test::ArgbRaster const picture = Picture(*dialog);
    std::uint32_t const ground = picture.At(2, 2);
    for (char const* id : {"K/Apply", "K/Reset"}) {
        SCOPED_TRACE(id);
        CRectL const rect = ControlRect(*dialog, id);
        EXPECT_EQ(rect.Width(), 70);
        EXPECT_EQ(rect.Height(), 20);
        EXPECT_FALSE(NativeOf(*Find(*dialog, id))->isHidden());
        EXPECT_TRUE(DrawnIn(picture, rect, ground));
    }
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/fields-above-buttons.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/fields-above-buttons.png"));
    ClickEach(*dialog, {"K/Apply", "K/Reset"});
    EXPECT_EQ(PlacedSheet::heard, (std::vector<std::string> {"command K/Apply", "command K/Reset"}));
}

// Growable dialogs with controls at their bottom right, where the size box
// stands: a row of Cancel and Export 16 from the edges (Export's outset
// under the size box), a check box 4 from them (its corner under the size
// box, clear of its label). Opened and grown by the grow box, each shows
// all its controls, the size box whole over them, and answers a click on
// each.
TEST_F(PlacedControlsEndToEndTest, AGrowableDialogShowsItsCornerControlsAroundTheSizeBox)
{
    struct Row {
        char const* name;
        char const* layout;
        std::vector<char const*> controls;
        std::vector<std::string> heard;
        char const* picture;
    } const rows[] = {
        {"Cancel and Export", R"(
CDialog(window_title: 'Export', window_can_move: true, window_can_size: true, window_has_size_box: true,
        window_can_target: true, window_can_bullseye: true, placement: place_column, margin: 16) {
    TestPlacedSheet(placement: place_column, spacing: 8, view_target: true, child_horizontal: align_right,
                    view_binding: kBind_FixedRight + kBind_FixedBottom) {
        CEditString(view_id: 'K/Name', width: 180, height: 20);
        CPane(placement: place_row, spacing: 12) {
            CPushButton(view_id: 'K/Cancel', width: 70, height: 20, button_label: 'Cancel');
            CPushButton(view_id: 'K/Export', width: 70, height: 20, button_label: 'Export');
        }
    }
}
)",
         {"K/Cancel", "K/Export"},
         {"command K/Cancel", "command K/Export"},
         "growable-export.png"},
        {"a check box", R"(
CDialog(window_title: 'Options', window_can_move: true, window_can_size: true, window_has_size_box: true,
        window_can_target: true, window_can_bullseye: true, placement: place_column, margin: 4) {
    TestPlacedSheet(placement: place_column, spacing: 8, view_target: true, child_horizontal: align_right,
                    view_binding: kBind_FixedRight + kBind_FixedBottom) {
        CEditString(view_id: 'K/Name', width: 180, height: 20);
        CCheckButton(view_id: 'K/Keep', width: 100, button_label: 'Keep open');
    }
}
)",
         {"K/Keep"},
         {"value K/Keep 2"},
         "growable-check.png"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedSheet::heard.clear();
        std::unique_ptr<CWindow> const dialog = Open(row.layout);
        ASSERT_NE(dialog, nullptr);
        CView* const box = dialog->FindChildPane(kID_SizeBox, false);
        ASSERT_NE(box, nullptr);
        for (bool const grown : {false, true}) {
            SCOPED_TRACE(grown ? "grown" : "opened");
            if (grown) {
                User::resizeWindow(dialog->GetOSWindow()->windowNumber(), 40, 30);
                DeliverScriptedInput();
            }
            test::ArgbRaster const picture = Picture(*dialog);
            CRectL boxRect;
            box->GetView(boxRect);
            box->LocalToPort(boxRect);
            std::uint32_t const ground = picture.At(2, 2);
            bool reaches = false;
            for (char const* id : row.controls) {
                SCOPED_TRACE(id);
                CView* const pane = Find(*dialog, id);
                ASSERT_NE(pane, nullptr);
                plat::ui::Control* const native = NativeOf(*pane);
                EXPECT_FALSE(native->isHidden());
                CRectL const rect = PortRect(*native);
                EXPECT_TRUE(DrawnIn(picture, rect, ground));
                CRegion covered;
                CRegion::DifferenceF(CRegion(rect), Shown(*pane, *native), covered);
                CRectL frame;
                pane->GetView(frame);
                pane->LocalToPort(frame);
                reaches = reaches || CRegion(frame).Contains(boxRect);
                CRegion under;
                CRegion::IntersectF(CRegion(rect), CRegion(boxRect), under);
                EXPECT_TRUE(covered.Equals(under)) << "covered by the size box alone";
            }
            EXPECT_TRUE(reaches) << "a control reaches under the size box";
            // The size box draws over the controls, as it covers them.
            for (char const* id : row.controls)
                Find(*dialog, id)->Hide();
            test::ArgbRaster const bare = Picture(*dialog);
            for (char const* id : row.controls)
                Find(*dialog, id)->Show();
            EXPECT_EQ(Differing(picture, bare, CRegion(boxRect)), 0) << "the size box whole";
            if (grown)
                EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/" + row.picture,
                                                         std::string(DRAVON_TEST_OUTPUT) + "/" + row.picture));
            PlacedSheet::heard.clear();
            ClickEach(*dialog, row.controls);
            EXPECT_EQ(PlacedSheet::heard, row.heard);
        }
    }
}

// A control scrolled wholly out of its scroll pane's view is hidden and
// answers no click where it was; scrolled back part-way, it shows what of
// it comes into view and answers a click there.
TEST_F(PlacedControlsEndToEndTest, AControlScrolledWhollyOutNeitherShowsNorAnswers)
{
    std::unique_ptr<CWindow> const dialog = Open(Replaced(kDialog, R"(
        CScroller(view_id: 'Test/Scroller', width: 160, height: 60, scroller_attributes: kScroller_YBar) {
            CScrollPane(view_id: 'Test/Scrolled', view_binding: kBind_Scrollable, view_bounds_width: 145,
                        view_bounds_height: 300, placement: place_column, margin: 4, spacing: 4, view_target: true) {
                CPushButton(view_id: 'Test/Control1', width: 70, height: 20, button_label: 'Apply');
                CEditString(view_id: 'Test/Control2', width: 90, height: 20);
            }
        }
)", "%PLACED%"));
    ASSERT_NE(dialog, nullptr);
    CView* const scrolled = Find(*dialog, "Test/Scrolled");
    CView* const button = Find(*dialog, "Test/Control1");
    CView* const field = Find(*dialog, "Test/Control2");
    ASSERT_TRUE(scrolled && button && field);
    CPointL const first = Inside(Shown(*button, *NativeOf(*button)));
    CPointL const second = Inside(Shown(*field, *NativeOf(*field)));

    // Down by 80, past both.
    User::scrollWheel(test::ViewPointOf(*scrolled, 60, 30), 0, -0.5);
    DeliverScriptedInput();
    ASSERT_GE(scrolled->GetScrollPosition().y, 60);
    for (CView* const control : {button, field}) {
        EXPECT_TRUE(control->IsVisible());
        EXPECT_TRUE(Shown(*control, *NativeOf(*control)).IsEmpty());
        EXPECT_TRUE(NativeOf(*control)->isHiddenOrHasHiddenAncestor());
    }
    User::click(OnScreen(*dialog, first));
    User::click(OnScreen(*dialog, second));
    User::typeText("12");
    DeliverScriptedInput();
    EXPECT_EQ(PlacedSheet::Of("Test/Control1"), std::vector<std::string>());
    EXPECT_EQ(PlacedSheet::Of("Test/Control2"), std::vector<std::string>());

    // Back up to where the button shows its lower part, the field below it
    // whole.
    scrolled->ScrollTo(CPointL(0, 10), true, false);
    for (CView* const control : {button, field}) {
        CRegion const shown = Shown(*control, *NativeOf(*control));
        ASSERT_FALSE(shown.IsEmpty());
        EXPECT_FALSE(NativeOf(*control)->isHiddenOrHasHiddenAncestor());
        User::click(OnScreen(*dialog, Inside(shown)));
    }
    User::typeText("12");
    DeliverScriptedInput();
    EXPECT_EQ(PlacedSheet::Of("Test/Control1"), std::vector<std::string> {"command Test/Control1"});
    EXPECT_EQ(PlacedSheet::Of("Test/Control2"),
              (std::vector<std::string> {"value Test/Control2 1", "value Test/Control2 4", "value Test/Control2 4"}));
}

} // namespace
} // namespace Dravon
