// End to end: every control a layout can build, given no size, measures
// itself to show what it is for: a button its whole label, a check box its
// box and label, a popup or a combo box its chosen item, a label its text,
// a field room for a few characters. Each is built from a layout text in a
// dialog, given its typical content in code, drawn into the window's raster
// and clicked at its middle by the scripted user: it lies inside its
// parent, it is drawn, the text it must show is drawn whole, and the click
// is heard by the owner.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/DialogFixtures.h"
#include "controls/CSystemControl.h"
#include "controls/CComboBox.h"
#include "controls/CEditNumber.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/CIconButtonDropDown.h"
#include "controls/CListBox.h"
#include "controls/CMenuPopup.h"
#include "controls/CPopupSlider.h"
#include "controls/CRadioPopup.h"
#include "controls/CStaticText.h"
#include "controls/CWellPopup.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "support/ScriptedInput.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "windows/CWindow.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::User;

using test::Heard;
using test::HeardSheet;
using test::PortRect;
using test::RectText;

CPaneBuilder<HeardSheet> gSheetBuilder("TestSizesSheet");

CObjID const kControl("Test/Control");
CItemID const kFirstEntry("test/sizes/first");
constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

class DefaultSizesEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        User::clear();
        HeardSheet::heard.clear();
        new CCommandItem(&menu, CString("First entry"), kFirstEntry, kOn);
        new CCommandItem(&menu, CString("Second entry"), CItemID("test/sizes/second"), kOn);
    }

    CProcess process {true};
    test::BundleArtwork artwork;
    CMenu menu {static_cast<CMessenger*>(nullptr), CString("Sizes"), CMenuID("test/sizes/menu"), kOn};
};

// A dialog whose sheet is wider than any control needs, so that what a
// control measures is its own doing.
std::string DialogOf(std::string const& control)
{
    return "CDialog(window_title: 'Sizes', window_can_move: true, window_can_target: true, "
           "window_can_bullseye: true, placement: place_column, margin: 12) {"
           "  TestSizesSheet(placement: place_column, width: 420, view_target: true) {"
           "    " + control + "  }"
           "}";
}


// The columns, within the rectangle, where the two pictures differ: left
// and right (exclusive); empty when they are the same.
std::pair<int, int> DifferingColumns(test::ArgbRaster const& a, test::ArgbRaster const& b, CRectL const& rect)
{
    int left = rect.right, right = rect.left;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, a.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, a.width); ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    }
    return {left, right};
}

plat::ui::Point Middle(CView const& view)
{
    CRectL rect;
    view.GetView(rect);
    return test::ScreenPointOf(view, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
}

// What the user does after the click at the control's middle, and what the
// control's owner must hear from it.
enum class Answer {
    kCommand,     // a command from the control, once
    kChoice,      // the click opens a menu; its second entry is chosen: one station message
    kListRow,     // the click opens the list; a click on its second row: one station message
    kMenuCommand, // the click opens a framework menu; its first entry's command, once
    kValue,       // value messages from the control (a slider's track)
    kPopup,       // the click pops up the control's own window (a popup slider's slider)
    kNone,        // shows, and answers no click (labels, pictures, progress)
};

struct Case {
    char const* what;
    std::string layout; // the control's statement, id 'Test/Control', no size
    // Gives the control its typical content, and shows its text (or, with
    // false, an empty one in its place).
    std::function<void(CView&, CMenu&, bool shown)> content;
    char const* text; // what it must show whole; empty for none
    Answer answer;
};

template <class T>
T& As(CView& view)
{
    auto* const control = dynamic_cast<T*>(&view);
    EXPECT_NE(control, nullptr);
    return *control;
}

void Label(CView& view, CString const& text, bool shown)
{
    As<CSystemControl>(view).SetTitle(shown ? text : CString(""));
}

TEST_F(DefaultSizesEndToEndTest, EachControlWithoutASizeShowsWhatItIsFor)
{
    auto const label = [](char const* text) {
        return [text](CView& view, CMenu&, bool shown) { Label(view, CString(text), shown); };
    };
    auto const popupItems = [](CView& view, CMenu&, bool shown) {
        auto& popup = As<CRadioPopup>(view);
        if (popup.ItemCount() == 0) {
            popup.AppendItem("Layered Image File", true, false);
            popup.AppendItem("Tagged Image", true, false);
            popup.SetStation(1, false);
        }
        popup.SetItemText(1, shown ? "Layered Image File" : "", true);
    };
    auto const menuOf = [](CView& view, CMenu& menu, bool) {
        if (auto* const popup = dynamic_cast<CMenuPopup*>(&view))
            popup->SetMenu(&menu);
        else
            As<CWellPopup>(view).SetMenu(&menu);
    };
    auto const nothing = [](CView&, CMenu&, bool) {};
    Case const cases[] = {
        {"a push button", "CPushButton(view_id: 'Test/Control', button_label: 'Export Every Frame');",
         label("Export Every Frame"), "Export Every Frame", Answer::kCommand},
        {"a check box", "CCheckButton(view_id: 'Test/Control', button_label: 'Sharpen the edges of every frame');",
         label("Sharpen the edges of every frame"), "Sharpen the edges of every frame", Answer::kValue},
        {"a radio button", "CRadioButton(view_id: 'Test/Control', button_label: 'Keep the original size');",
         label("Keep the original size"), "Keep the original size", Answer::kCommand},
        {"a radio popup", "CRadioPopup(view_id: 'Test/Control');", popupItems, "Layered Image File",
         Answer::kChoice},
        {"a switch popup",
         "CSwitchPopup(view_id: 'Test/Control', switch_id: 'Test/Cases');"
         "CSwitchPane(view_id: 'Test/Cases', case_id: 'Test/Colour', width: 200, height: 20) {"
         "  CCasePane(view_id: 'Test/Colour', title: 'Colour Management', width: 200, height: 20);"
         "  CCasePane(view_id: 'Test/Detail', title: 'Detail', width: 200, height: 20);"
         "}",
         [](CView& view, CMenu&, bool shown) {
             As<CRadioPopup>(view).SetItemText(1, shown ? "Colour Management" : "", true);
         },
         "Colour Management", Answer::kChoice},
        {"a combo box", "CComboBox(view_id: 'Test/Control');",
         [](CView& view, CMenu&, bool shown) {
             auto& box = As<CComboBox>(view);
             if (box.ItemCount() == 0) {
                 box.AppendTextItem("Print RGB (1998)", true, false);
                 box.AppendTextItem("Generic Grey", true, false);
                 box.SetStation(1, false);
             }
             box.SetItemText(1, shown ? "Print RGB (1998)" : "", true);
         },
         "Print RGB (1998)", Answer::kListRow},
        {"a label", "CStaticText(view_id: 'Test/Control', text: 'Frames to export from the film');",
         [](CView& view, CMenu&, bool shown) {
             As<CStaticText>(view).SetText(shown ? "Frames to export from the film" : "", true);
         },
         "Frames to export from the film", Answer::kNone},
        {"a text field", "CEditString(view_id: 'Test/Control');",
         [](CView& view, CMenu&, bool shown) { As<CEditString>(view).SetString(shown ? "W" : ""); }, "W",
         Answer::kNone},
        {"a number field", "CEditNumber(view_id: 'Test/Control', number_minimum: 0, number_maximum: 9999);",
         [](CView& view, CMenu&, bool shown) { As<CEditString>(view).SetString(shown ? "8" : ""); }, "8",
         Answer::kNone},
        {"a list box", "CListBox(view_id: 'Test/Control');",
         [](CView& view, CMenu&, bool shown) {
             auto& list = As<CListBox>(view);
             list.RemoveAllItems(true, true);
             list.AppendTextItem(shown ? "Frame 1 of the first reel" : "", true, true);
             for (char const* row : {"Frame 2", "Frame 3", "Frame 4", "Frame 5"})
                 list.AppendTextItem(row, true, true);
         },
         "Frame 1 of the first reel", Answer::kValue},
        {"a flyout popup", "CFlyoutPopup(view_id: 'Test/Control');", menuOf, "", Answer::kMenuCommand},
        {"a well popup", "CWellPopup(view_id: 'Test/Control');", menuOf, "", Answer::kCommand},
        {"a skinned slider", "CVeltranoSlider(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 100);",
         nothing, "", Answer::kValue},
        {"an angle slider", "CAngleSlider(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 360);",
         nothing, "", Answer::kValue},
        {"a scroll bar", "CScrollBar(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 100);", nothing,
         "", Answer::kValue},
        {"a custom scroll bar",
         "CCustomScrollbar(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 100);", nothing, "",
         Answer::kValue},
        {"an edit slider", "CEditSlider(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 100);",
         nothing, "", Answer::kValue},
        {"a popup slider",
         "CPopupSlider(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 100, "
         "icon: 'SliderDnButtonSm.png', button_style: kButtonStyle_Bevel);",
         nothing, "", Answer::kPopup},
        {"an edit popup slider",
         "CEditPopupSlider(view_id: 'Test/Control', slider_minimum: 0, slider_maximum: 100);", nothing, "",
         Answer::kNone},
        {"a progress bar", "CSystemProgress(view_id: 'Test/Control');", nothing, "", Answer::kNone},
        {"a drawn progress bar", "CProgressBar(view_id: 'Test/Control');", nothing, "", Answer::kNone},
        {"a picture", "CStaticImage(view_id: 'Test/Control', icon: 'ZoomPlus.png');", nothing, "", Answer::kNone},
        {"an icon button", "CIconButton(view_id: 'Test/Control', icon: 'ZoomPlus.png');", nothing, "",
         Answer::kCommand},
        {"a drawn button", "CCustomButton(view_id: 'Test/Control', button_label: 'Export Every Frame');",
         nothing, "", Answer::kCommand},
        {"a skinned button", "CButton(view_id: 'Test/Control', button_style: kButtonStyle_Bevel);", nothing, "",
         Answer::kCommand},
        {"an icon button with a menu",
         "CIconButtonDropDown(view_id: 'Test/Control', icon: 'ZoomPlus.png', button_style: kButtonStyle_Bevel);",
         [](CView& view, CMenu& menu, bool) { As<CIconButtonDropDown>(view).SetMenu(&menu); }, "",
         Answer::kMenuCommand},
        {"a zoom and progress pair", "CZoomProgressCombo(view_id: 'Test/Control');", nothing, "", Answer::kNone},
        {"a zoom panel", "CZoomPanel(view_id: 'Test/Control');", nothing, "", Answer::kNone},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        User::clear();
        HeardSheet::heard.clear();
        std::unique_ptr<CWindow> const dialog(MakeWindow(DialogOf(c.layout).c_str(), nullptr));
        ASSERT_NE(dialog, nullptr);
        dialog->Select();
        CPane* const control = dialog->FindChildPane(kControl, true);
        ASSERT_NE(control, nullptr);
        c.content(*control, menu, true);

        // Inside its parent, and drawn: something of it differs from the
        // ground around it.
        CRectL frame, room;
        control->GetEnclosureView(frame);
        control->GetParent()->GetView(room);
        EXPECT_FALSE(frame.IsEmpty()) << RectText(frame);
        EXPECT_TRUE(frame.left >= room.left && frame.top >= room.top && frame.right <= room.right
                    && frame.bottom <= room.bottom)
            << RectText(frame) << " in " << RectText(room);
        test::ArgbRaster const shown = test::ContentPicture(*dialog);
        CRectL const rect = PortRect(*control);
        CRectL const sheet = PortRect(*control->GetParent());
        std::uint32_t const ground = shown.At(sheet.right - 2, sheet.bottom - 2);
        bool drawn = false;
        for (int y = rect.top; y < rect.bottom && !drawn; ++y)
            for (int x = rect.left; x < rect.right && !drawn; ++x)
                drawn = shown.At(x, y) != ground;
        EXPECT_TRUE(drawn) << "nothing of it in the window at " << RectText(rect);

        // Its text whole: the ink that goes with the text spans as much as
        // the text is wide, but for its first and last glyphs' bearings (a
        // text trimmed to fit is at least a character, 7, narrower and ends
        // in dots).
        if (*c.text) {
            c.content(*control, menu, false);
            test::ArgbRaster const blank = test::ContentPicture(*dialog);
            c.content(*control, menu, true);
            auto const [left, right] = DifferingColumns(shown, blank, rect);
            int const width = dialog->GetContext()->StringWidth(CString(c.text), test::SystemFontOf(13), 1);
            EXPECT_GE(right - left, width - 6) << "\"" << c.text << "\" is " << width << " wide; the control's "
                                               << rect.Width() << " show " << left << " to " << right;
        }

        // The click at its middle, and what follows it.
        std::size_t const menus = plat::testing::Menus::opened().size();
        // An edit slider's middle lies beside its field, above its slider:
        // the slider is what its user drags.
        auto* const editSlider = dynamic_cast<CEditSlider*>(control);
        CObjID const left = test::LeavingFocus(*control);
        User::click(Middle(editSlider ? *static_cast<CView*>(editSlider->GetSlider()) : *control));
        if (c.answer == Answer::kChoice)
            User::chooseMenuEntry(1);
        else if (c.answer == Answer::kMenuCommand)
            User::chooseMenuEntry(0);
        DeliverScriptedInput();
        if (c.answer == Answer::kListRow) {
            auto& box = As<CComboBox>(*control);
            ASSERT_TRUE(box.IsListDropped());
            CRectL const item = box.GetItemFrame();
            User::click(test::ScreenPointOf(box, item.left + 20, item.bottom + 1 + 16 + 8));
            DeliverScriptedInput();
        }
        // The edit slider hands its field the focus as its slider is
        // clicked.
        std::vector<Heard> const heard
            = test::Answers(HeardSheet::heard, left, editSlider ? kID_EditSliderEdit : CObjID());
        switch (c.answer) {
        case Answer::kCommand:
            EXPECT_EQ(heard, (std::vector<Heard> {{Heard::kCommand, kControl}}));
            break;
        case Answer::kChoice:
        case Answer::kListRow:
            EXPECT_EQ(std::count(heard.begin(), heard.end(), Heard {Heard::kStation, kControl}), 1);
            break;
        case Answer::kMenuCommand:
            EXPECT_EQ(plat::testing::Menus::opened().size(), menus + 1);
            EXPECT_EQ(heard, (std::vector<Heard> {{Heard::kCommand, kFirstEntry}}));
            break;
        case Answer::kValue:
            EXPECT_FALSE(heard.empty());
            for (Heard const& one : heard)
                EXPECT_TRUE(one.id == kControl && one.kind != Heard::kCommand) << one.id.GetNameString().AsUTF8();
            break;
        case Answer::kPopup: {
            CFlags<unsigned int> state;
            As<CPopupSlider>(*control).GetState(state);
            EXPECT_NE(state.Get() & 0x2, 0u) << "its slider is not open";
            EXPECT_TRUE(heard.empty());
            break;
        }
        case Answer::kNone:
            break;
        }
        EXPECT_EQ(User::pendingActions(), 0u);
    }
}

} // namespace
} // namespace Dravon
