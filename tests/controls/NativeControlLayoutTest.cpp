// The native controls' builders: what a layout text leaves open is
// measured from the label, the font and the pads, and the keys reach the
// controls.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CCheckButton.h"
#include "controls/CPushButton.h"
#include "controls/CRadioButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CStaticText.h"
#include "controls/CSwitchPopup.h"
#include "layout/CExpressView.h"
#include "plat/ui/Control.h"

namespace Dravon {
namespace {

using test::CommandRoot;

class NativeControlLayoutTest : public test::UITest {};

// The metrics font: 7 a character, lines of 10 + 3 + 1 = 14; the interface
// font is larger than the small system font.
constexpr int kLine = 14;

TEST_F(NativeControlLayoutTest, TheBuildersMeasureWhatTheLayoutLeavesOpen)
{
    struct Case {
        char const* layout;
        CPointL size; // the native control's
    };
    Case const cases[] = {
        // Push buttons: label + 28 across, line + 12 down.
        {"CPushButton(button_label: 'OK');", CPointL(2 * 7 + 28, kLine + 12)},
        {"CPushButton(button_label: '&Apply', pad_width: 10, pad_height: 2);", CPointL(5 * 7 + 10, kLine + 2)},
        {"CPushButton(button_label: 'OK', width: 80, height: 20);", CPointL(80, 20)},
        // Check boxes and radio buttons: label + 21 (27) across, 16 down.
        {"CCheckButton(button_label: '&Check');", CPointL(5 * 7 + 21, 16)},
        {"CCheckButton(button_label: 'Check', pad_width: 4, pad_height: 4);", CPointL(5 * 7 + 4 + 21, 20)},
        {"CRadioButton(button_label: '&Check');", CPointL(5 * 7 + 27, 16)},
        {"CRadioButton(button_label: 'Check', height: 30);", CPointL(5 * 7 + 27, 30)},
        // Popups: 14 + 32 across, line + 8 down, less the cushion of 2.
        {"CRadioPopup();", CPointL(14 + 32 - 4, kLine + 8 - 4)},
        {"CSwitchPopup(pad_width: 20, pad_height: 1);", CPointL(14 + 20 + 32 - 4, kLine + 1 + 8 - 4)},
        // Sums saturate, never reaching the undefined size; the platform
        // control's frame is cut to 16 bits, and inverted frames are none.
        {"CCheckButton(button_label: 'x', pad_width: 2147483647, pad_height: 2147483647);", CPointL(0, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CommandRoot root(300, 100);
        CPane* const holder = MakeLyxaPane((std::string("CPane() { ") + c.layout + " }").c_str(), root, nullptr);
        ASSERT_TRUE(holder && holder->ChildCount() == 1);
        auto const* const control = dynamic_cast<CSystemControl const*>(holder->GetChild(0));
        ASSERT_TRUE(control && control->GetControl());
        plat::ui::Rect const frame = control->GetControl()->frame();
        EXPECT_EQ(CPointL(int(frame.width), int(frame.height)), c.size);
    }
}

// The keys each builder reads reach the control it builds.
TEST_F(NativeControlLayoutTest, TheKeysReachTheControls)
{
    CommandRoot root(400, 300);
    MakeLyxaPane("CPane(placement: place_column) {"
                 "  CPushButton(view_id: 'Test/OK', button_label: '$$$/Test/OK=Fine', ok_button: true);"
                 "  CPushButton(view_id: 'Test/Go', button_label: 'Go', button_kind: kCTAGroupButton, cancel_button: true);"
                 "  CCheckButton(view_id: 'Test/Check', button_label: 'C', tri_state: true, button_value: kNeutral);"
                 "  CRadioButton(view_id: 'Test/Radio', button_label: 'R', button_value: kOn);"
                 "  CRadioPopup(view_id: 'Test/Popup', max_items: 0, radio_report_all: true);"
                 "  CSwitchPopup(view_id: 'Test/Switch', switch_id: 'Test/Cases', max_items: 5);"
                 "}",
                 root, nullptr);
    auto const find = [&](char const* id) { return root.FindChildPane(CObjID(id), true); };
    auto* const ok = dynamic_cast<CPushButton*>(find("Test/OK"));
    auto* const go = dynamic_cast<CPushButton*>(find("Test/Go"));
    ASSERT_TRUE(ok && go);
    EXPECT_TRUE(ok->IsOKButton());
    EXPECT_STREQ(ok->Title().AsUTF8(), "Fine");
    EXPECT_TRUE(go->IsCancelButton());
    EXPECT_EQ(go->Kind(), kCTAGroupButton);
    auto* const check = dynamic_cast<CCheckButton*>(find("Test/Check"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->HasNeutralValue());
    EXPECT_EQ(check->GetValue(), kButtonNeutral);
    auto* const radio = dynamic_cast<CRadioButton*>(find("Test/Radio"));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetValue(), kButtonOn);
    EXPECT_EQ(radio->Kind(), kRadioButton);
    auto* const popup = dynamic_cast<CRadioPopup*>(find("Test/Popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMaxItems(), 32) << "below 1: 32";
    EXPECT_EQ(popup->GetRadioOptions().Get(), unsigned(CRadioPopup::kRadio_ReportAll));
    auto* const switcher = dynamic_cast<CSwitchPopup*>(find("Test/Switch"));
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->GetSwitchID(), CObjID("Test/Cases"));
    EXPECT_EQ(switcher->GetMaxItems(), 5);
    EXPECT_EQ(switcher->GetSwitchPane(), nullptr);
}

// A popup whose layout gives no width takes the width that shows its
// widest item as the items come in code: as far as its parent reaches, the
// plain rows around it widening where their parents leave room, never over
// a sibling beside it, and back to the builder's width without items. A
// width the layout gives stays.
TEST_F(NativeControlLayoutTest, APopupWithoutAWidthFitsItsItems)
{
    // "Layered Image File" is 18 x 7 = 126 wide: shown whole at 126 + 31.
    int const whole = CRadioPopup::WidthFor(126);
    ASSERT_EQ(whole, 157);
    struct Case {
        char const* what;
        char const* layout;
        int width;    // the popup's, with the items
        int rowWidth; // its parent's; 0 when the parent is the holder
    } const cases[] = {
        {"in a column", "CRadioPopup(view_id: 'Test/Popup');", whole, 0},
        {"given a width", "CRadioPopup(view_id: 'Test/Popup', width: 80);", 80, 0},
        {"after a label in a row",
         "CPane(placement: place_row, spacing: 8) { CStaticText(text: 'Format:', width: 49, height: 14); "
         "CRadioPopup(view_id: 'Test/Popup'); }",
         whole, 49 + 8 + whole},
        {"before a button in a row",
         "CPane(placement: place_row, spacing: 8) { CRadioPopup(view_id: 'Test/Popup'); "
         "CPushButton(button_label: 'Go', width: 40, height: 20); }",
         46, 46 + 8 + 40},
        {"in a column given a narrower width",
         "CPane(placement: place_column, width: 100) { CRadioPopup(view_id: 'Test/Popup'); }", 100, 100},
        {"given a width in a row", "CPane(placement: place_row) { CRadioPopup(view_id: 'Test/Popup', width: 80); }",
         80, 80},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRoot root(400, 100);
        CPane* const holder = MakeLyxaPane(
            (std::string("CPane(placement: place_column, width: 300) { ") + c.layout + " }").c_str(), root, nullptr);
        ASSERT_NE(holder, nullptr);
        auto* const popup = dynamic_cast<CRadioPopup*>(holder->FindChildPane(CObjID("Test/Popup"), true));
        ASSERT_NE(popup, nullptr);
        CRectL before;
        popup->GetEnclosureView(before);
        popup->AppendItem("Tagged Image", true, false);
        popup->AppendItem("Layered Image File", true, false);
        CRectL frame;
        popup->GetEnclosureView(frame);
        EXPECT_EQ(frame.left, before.left);
        EXPECT_EQ(frame.Width(), c.width);
        plat::ui::Rect const native = popup->GetControl()->frame();
        EXPECT_EQ(int(native.width), c.width - 4) << "the native control follows, within the cushion";
        if (c.rowWidth != 0) {
            CRectL row;
            popup->GetParent()->GetEnclosureView(row);
            EXPECT_EQ(row.Width(), c.rowWidth);
        }
        popup->RemoveAllItems(true, false);
        popup->GetEnclosureView(frame);
        EXPECT_EQ(frame.Width(), before.Width()) << "without items, the builder's width";
    }
}

} // namespace
} // namespace Dravon
