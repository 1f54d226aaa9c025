// End to end: ordinary dialogs, written in layout text as a plug-in author
// writes them (filter settings, tabbed preferences, an alert, a list with
// buttons beside it, default sizes, long labels, controls kept at the
// bottom right of a growable dialog, a switch popup over its cases, a
// scroll pane of controls), opened in a stand-in window and used by the
// scripted user with the mouse alone. After opening, after a tab or case
// change and after the dialog is grown by its grow box, every control that
// can be seen is drawn in the window's raster, lies inside its parent, shows
// its text whole, and answers a click at its middle, heard once by the pane
// that holds the dialog's controls.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/DialogFixtures.h"
#include "controls/CCheckButton.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/CListBox.h"
#include "controls/CPushButton.h"
#include "controls/CRadioButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CStaticText.h"
#include "controls/CSwitchPopup.h"
#include "controls/CSystemProgress.h"
#include "controls/CVeltranoSlider.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CRegion.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/Control.h"
#include "plat/ui/Window.h"
#include "support/ApprovedPicture.h"
#include "support/ScriptedInput.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CScrollPane.h"
#include "views/CScroller.h"
#include "views/CSizeBox.h"
#include "views/CSwitchPane.h"
#include "views/CTabbedFrame.h"
#include "views/CTabbedPane.h"
#include "windows/CWindow.h"
#include "windows/WindowIDs.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::User;

using test::Heard;
using test::HeardSheet;
using test::PortRect;
using test::RectText;

CPaneBuilder<HeardSheet> gSheetBuilder("TestDialogSheet");

std::string Name(CView const& view) { return view.ID().GetNameString().AsUTF8(); }

// What of a control a person sees when all of it shows, in the window's
// content (port) coordinates: a native control's own frame (a push
// button's pane reaches beyond it by the outset), else the view.
CRectL FaceRect(CView const& view)
{
    if (auto const* const native = dynamic_cast<CSystemControl const*>(&view); native && native->GetControl()) {
        plat::ui::Rect const frame = native->GetControl()->frame();
        return CRectL(int(frame.origin.x), int(frame.origin.y), int(frame.origin.x + frame.width),
                      int(frame.origin.y + frame.height));
    }
    return PortRect(view);
}

// The part of a control the window shows: its face within every enclosing
// view's rectangle.
CRectL SeenRect(CView const& view)
{
    CRectL seen = FaceRect(view);
    for (CView const* outer = view.GetParent(); outer; outer = outer->GetParent()) {
        CRectL rect;
        outer->GetView(rect);
        outer->LocalToPort(rect);
        seen = CRectL(std::max(seen.left, rect.left), std::max(seen.top, rect.top), std::min(seen.right, rect.right),
                      std::min(seen.bottom, rect.bottom));
    }
    return seen;
}

// The controls of a dialog, in tree order: the views the tests look at.
void Controls(CView& view, std::vector<CView*>& found)
{
    for (unsigned int i = 0; i < view.ChildCount(); ++i) {
        CView* const child = view.GetChild(i);
        bool const control = dynamic_cast<CSystemControl*>(child) || dynamic_cast<CStaticText*>(child)
                             || dynamic_cast<CEditSlider*>(child) || dynamic_cast<CVeltranoSlider*>(child)
                             || dynamic_cast<CListBox*>(child);
        if (control)
            found.push_back(child);
        // An edit slider's field and slider are its own.
        if (!dynamic_cast<CEditSlider*>(child))
            Controls(*child, found);
    }
}

// The text a control shows, and a way to show another in its place; none
// for a control that shows no text of its own.
struct ShownText {
    std::string text;
    bool wrapped = false;
    std::function<void(CString const&)> show;
};

std::optional<ShownText> TextOf(CView& view)
{
    if (auto* const label = dynamic_cast<CStaticText*>(&view))
        return ShownText {label->GetText().AsUTF8(), label->GetWrap(),
                          [label](CString const& text) { label->SetText(text, true); }};
    if (auto* const popup = dynamic_cast<CRadioPopup*>(&view)) {
        unsigned int const station = popup->GetStation();
        if (station == 0)
            return std::nullopt;
        return ShownText {popup->GetItemText(station).AsUTF8(), false,
                          [popup, station](CString const& text) { popup->SetItemText(station, text, true); }};
    }
    if (dynamic_cast<CPushButton*>(&view) || dynamic_cast<CCheckButton*>(&view)
        || dynamic_cast<CRadioButton*>(&view)) {
        auto* const button = static_cast<CSystemControl*>(&view);
        return ShownText {button->Title().AsUTF8(), false,
                          [button](CString const& text) { button->SetTitle(text); }};
    }
    if (auto* const field = dynamic_cast<CEditString*>(&view)) {
        if (field->GetString().IsEmpty())
            return std::nullopt;
        return ShownText {field->GetString().AsUTF8(), false, [field](CString const& text) { field->SetString(text); }};
    }
    return std::nullopt;
}

// The rows and columns, within the rectangle, where two pictures differ.
CRectL Differing(test::ArgbRaster const& a, test::ArgbRaster const& b, CRectL const& rect)
{
    CRectL ink(rect.right, rect.bottom, rect.left, rect.top);
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, a.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, a.width); ++x) {
            if (a.At(x, y) != b.At(x, y))
                ink = CRectL(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                             std::max(ink.bottom, y + 1));
        }
    }
    return ink;
}

// Checks every control the dialog shows in its present state, and clicks
// each one the window shows whole at its middle.
void CheckEveryControl(CWindow& dialog, char const* state)
{
    SCOPED_TRACE(state);
    std::vector<CView*> controls;
    Controls(dialog, controls);
    CContext& context = *dialog.GetContext();
    for (CView* const control : controls) {
        if (!control->IsVisible())
            continue;
        SCOPED_TRACE(Name(*control) + " at " + RectText(PortRect(*control)));
        CRectL frame, room;
        control->GetEnclosureView(frame);
        control->GetParent()->GetView(room);
        EXPECT_FALSE(frame.IsEmpty());
        EXPECT_TRUE(frame.left >= room.left && frame.top >= room.top && frame.right <= room.right
                    && frame.bottom <= room.bottom)
            << "outside its parent's " << RectText(room);
        CRectL const seen = SeenRect(*control);
        if (seen.IsEmpty())
            continue;

        // Drawn: the part the window shows is not one plain colour.
        test::ArgbRaster const picture = test::ContentPicture(dialog);
        bool drawn = false;
        for (int y = seen.top; y < seen.bottom && !drawn; ++y)
            for (int x = seen.left; x < seen.right && !drawn; ++x)
                drawn = picture.At(x, y) != picture.At(seen.left, seen.top);
        EXPECT_TRUE(drawn) << "the window shows only its ground there";

        // Its text whole: the ink that goes with the text is as wide as the
        // text (as tall as its lines, wrapped), and within the control.
        if (std::optional<ShownText> const text = TextOf(*control); text && !text->text.empty()) {
            text->show(CString(""));
            test::ArgbRaster const blank = test::ContentPicture(dialog);
            text->show(CString(text->text.c_str()));
            CRectL const ink = Differing(picture, blank, PortRect(*control));
            CFont const font = test::SystemFontOf(13);
            if (text->wrapped) {
                CPointL const lines = context.TextDimensions(CString(text->text.c_str()), font,
                                                             frame.Width() - 2, 0x4 | 0x1);
                EXPECT_GE(ink.Height(), lines.y - 4) << "\"" << text->text << "\"";
            } else {
                // A text trimmed to fit is at least a character (7) narrower
                // and ends in dots; whole, only its first and last glyphs'
                // bearings are blank.
                int const width = context.StringWidth(CString(text->text.c_str()), font, 1);
                EXPECT_GE(ink.Width(), width - 6)
                    << "\"" << text->text << "\" is " << width << " wide, " << RectText(ink) << " shows of it";
            }
        }

        // The click at its middle, when the window shows it whole.
        if (seen != FaceRect(*control) || dynamic_cast<CStaticText*>(control)
            || dynamic_cast<CSystemProgress*>(control) || dynamic_cast<CSwitchPopup*>(control))
            continue;
        HeardSheet::heard.clear();
        // An edit slider's middle lies beside its field, above its slider:
        // the slider is what its user drags.
        auto* const editSlider = dynamic_cast<CEditSlider*>(control);
        CView const& target = editSlider ? *static_cast<CView*>(editSlider->GetSlider()) : *control;
        CRectL view;
        target.GetView(view);
        // A scroller's own bar scrolls its pane and tells no one else.
        auto* const scroller = dynamic_cast<CScroller*>(control->GetParent());
        CPointL const scrolledBefore
            = scroller && scroller->GetScrollPane() ? scroller->GetScrollPane()->GetScrollPosition() : CPointL();
        // A click on the row already chosen chooses nothing new.
        if (auto* const list = dynamic_cast<CListBox*>(control))
            list->SetSelectedPosition(0, false);
        CObjID const left = test::LeavingFocus(*control);
        // A scroll bar's middle may be its thumb, which a click leaves where
        // it is: an arrow is what a click steps, down, or up from the end.
        double y = (view.top + view.bottom) / 2.0;
        if (scroller)
            y = scrolledBefore.y > 0 ? view.top + 5 : view.bottom - 5;
        User::click(test::ScreenPointOf(target, (view.left + view.right) / 2.0, y));
        auto* const popup = dynamic_cast<CRadioPopup*>(control);
        if (popup)
            User::chooseMenuEntry(int(popup->GetStation() % popup->ItemCount()));
        DeliverScriptedInput();
        // The edit slider hands its field the focus as its slider is
        // clicked.
        std::vector<Heard> const heard
            = test::Answers(HeardSheet::heard, left, editSlider ? kID_EditSliderEdit : CObjID());
        CObjID const id = control->ID();
        if (dynamic_cast<CPushButton*>(control) || dynamic_cast<CRadioButton*>(control)) {
            EXPECT_EQ(heard, (std::vector<Heard> {{Heard::kCommand, id}}));
        } else if (dynamic_cast<CCheckButton*>(control)) {
            EXPECT_EQ(heard, (std::vector<Heard> {{Heard::kValue, id}}));
        } else if (popup) {
            EXPECT_EQ(heard, (std::vector<Heard> {{Heard::kStation, id}}));
        } else if (dynamic_cast<CEditString*>(control)) {
            EXPECT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(control)) << "the field takes the focus";
        } else if (scroller) {
            EXPECT_NE(scroller->GetScrollPane()->GetScrollPosition(), scrolledBefore) << "the bar did not scroll its pane";
        } else {
            EXPECT_FALSE(heard.empty()) << "nothing heard";
            for (Heard const& one : heard)
                EXPECT_EQ(one.id, id) << "heard " << one.id.GetNameString().AsUTF8();
        }
        EXPECT_EQ(User::pendingActions(), 0u);
    }
}

class OrdinaryDialogsEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        User::clear();
        HeardSheet::heard.clear();
    }

    CProcess process {true};
    test::BundleArtwork artwork;
};

// Every dialog can be grown by its grow box; its sheet grows with it.
std::string Head(int margin)
{
    return "CDialog(window_title: 'Dialog', window_can_move: true, window_can_size: true, "
           "window_has_size_box: true, window_can_target: true, window_can_bullseye: true, "
           "placement: place_column, margin: "
           + std::to_string(margin)
           + ") {"
             "  TestDialogSheet(placement: place_column, spacing: 8, view_target: true, "
             "                  view_binding: kBind_Sizeable) {";
}
constexpr char kTail[] = "  }"
                         "}";

constexpr char kOKCancel[] = R"(
    CPane(placement: place_row, spacing: 8, horizontal: align_right) {
        CPushButton(view_id: 'D/Cancel', width: 70, height: 20, button_label: 'Cancel', cancel_button: true);
        CPushButton(view_id: 'D/OK', width: 70, height: 20, button_label: 'OK', default_button: true);
    })";

struct Dialog {
    char const* what;
    std::string body;
    // Fills what the layout cannot say (items, rows) before the dialog shows.
    std::function<void(CWindow&)> fill;
    // A tab or a case changed by the user, and the id of the tab or case
    // the click shows; none to skip.
    std::function<void(CWindow&)> change;
    char const* picture = nullptr; // an approved picture of the dialog opened
    int margin = 12;               // the dialog's, around its sheet
    char const* grownPicture = nullptr; // and of the dialog grown
};

template <class T>
T* Find(CView const& root, char const* id)
{
    return dynamic_cast<T*>(root.FindChildPane(CObjID(id), true));
}

void FormatItems(CWindow& dialog, char const* id)
{
    if (auto* const popup = Find<CRadioPopup>(dialog, id)) {
        popup->AppendItem("Raw Image", true, false);
        popup->AppendItem("Tagged Image", true, false);
        popup->SetStation(1, true);
    }
}

// Clicks a tab of a tabbed frame by its title.
void ClickTab(CWindow& dialog, char const* frameID, unsigned int index)
{
    auto* const tabs = Find<CTabbedFrame>(dialog, frameID);
    ASSERT_NE(tabs, nullptr);
    CRectL const tab = tabs->GetTabPane(index)->GetTabRect();
    ASSERT_FALSE(tab.IsEmpty());
    User::click(test::ScreenPointOf(*tabs, (tab.left + tab.right) / 2.0, (tab.top + tab.bottom) / 2.0));
    DeliverScriptedInput();
    EXPECT_EQ(tabs->GetSelectedIndex(), index);
}

// Chooses a case with the switch popup, as the user does.
void ChooseCase(CWindow& dialog, char const* popupID, int entry)
{
    auto* const popup = Find<CSwitchPopup>(dialog, popupID);
    ASSERT_NE(popup, nullptr);
    CRectL view;
    popup->GetView(view);
    User::click(test::ScreenPointOf(*popup, (view.left + view.right) / 2.0, (view.top + view.bottom) / 2.0));
    User::chooseMenuEntry(entry);
    DeliverScriptedInput();
    EXPECT_EQ(popup->GetStation(), unsigned(entry + 1));
}

TEST_F(OrdinaryDialogsEndToEndTest, EveryControlOfAnOrdinaryDialogShowsAndAnswers)
{
    Dialog const dialogs[] = {
        {"filter settings: sliders and fields over OK and Cancel", std::string(R"(
    CStaticText(view_id: 'D/AmountLabel', text: 'Amount (%)');
    CEditSlider(view_id: 'D/Amount', width: 240, slider_minimum: 0, slider_maximum: 500, slider_value: 100,
                text_digits: 3);
    CStaticText(view_id: 'D/RadiusLabel', text: 'Radius (pixels)');
    CPane(placement: place_row, spacing: 8, view_target: true) {
        CEditNumber(view_id: 'D/Radius', width: 60, height: 22, number_minimum: 0, number_maximum: 250,
                    number_value: 1);
        CVeltranoSlider(view_id: 'D/RadiusSlider', width: 170, slider_minimum: 0, slider_maximum: 250,
                        slider_value: 1);
    }
    CCheckButton(view_id: 'D/Preview', button_label: 'Preview', button_value: kOn);)") + kOKCancel,
         nullptr, nullptr, "ordinary-filter-settings.png"},
        {"tabbed preferences", std::string(R"(
    CTabbedFrame(view_id: 'D/Tabs', case_id: 'D/General', width: 320, height: 140, placement: place_offscreen) {
        CTabbedPane(view_id: 'D/General', title: 'General', margin: 10, spacing: 6, placement: place_column,
                    child_vertical: align_top) {
            CCheckButton(view_id: 'D/Reopen', button_label: 'Reopen the last file');
            CCheckButton(view_id: 'D/Beep', button_label: 'Beep when done');
        }
        CTabbedPane(view_id: 'D/Files', title: 'Files', margin: 10, spacing: 6, placement: place_column,
                    child_vertical: align_top) {
            CStaticText(view_id: 'D/SaveLabel', text: 'Save frames as:');
            CRadioPopup(view_id: 'D/Format', width: 180);
            CEditString(view_id: 'D/Prefix', width: 120, height: 20);
        }
    })") + kOKCancel,
         [](CWindow& dialog) {
             FormatItems(dialog, "D/Format");
             if (auto* const prefix = Find<CEditString>(dialog, "D/Prefix"))
                 prefix->SetString("Frame");
         },
         [](CWindow& dialog) { ClickTab(dialog, "D/Tabs", 2); }, "ordinary-preferences.png"},
        {"an alert", R"(
    CStaticText(view_id: 'D/Message', width: 300, static_wrap: true,
                text: 'The file holds frames of different sizes. Export every frame at the size of the first?');
    CPane(placement: place_row, spacing: 8, horizontal: align_right) {
        CPushButton(view_id: 'D/Skip', button_label: 'Skip');
        CPushButton(view_id: 'D/Cancel', button_label: 'Cancel', cancel_button: true);
        CPushButton(view_id: 'D/Export', button_label: 'Export', default_button: true);
    })",
         nullptr, nullptr, "ordinary-alert.png"},
        {"a list with buttons beside it", std::string(R"(
    CPane(placement: place_row, spacing: 10) {
        CListBox(view_id: 'D/Frames', width: 180, height: 110);
        CPane(placement: place_column, spacing: 8) {
            CPushButton(view_id: 'D/Add', width: 80, height: 20, button_label: 'Add');
            CPushButton(view_id: 'D/Remove', width: 80, height: 20, button_label: 'Remove');
            CPushButton(view_id: 'D/Rename', width: 80, height: 20, button_label: 'Rename');
        }
    })") + kOKCancel,
         [](CWindow& dialog) {
             if (auto* const list = Find<CListBox>(dialog, "D/Frames"))
                 for (char const* row : {"Opening titles", "First reel", "Second reel", "Third reel", "Fourth reel",
                                         "Fifth reel", "Last reel", "Credits"})
                     list->AppendTextItem(row, true, true);
         },
         nullptr, "ordinary-list.png"},
        {"default sizes: no widths given", R"(
    CStaticText(view_id: 'D/Title', text: 'Export the frames of the film as pictures');
    CPane(placement: place_row, spacing: 8) {
        CStaticText(view_id: 'D/FormatLabel', text: 'Format:');
        CRadioPopup(view_id: 'D/Format');
    }
    CCheckButton(view_id: 'D/Alpha', button_label: 'Keep the alpha channel');
    CEditString(view_id: 'D/Name', text_characters: 16);
    CPane(placement: place_row, spacing: 8, horizontal: align_right) {
        CPushButton(view_id: 'D/Cancel', button_label: 'Cancel', cancel_button: true);
        CPushButton(view_id: 'D/OK', button_label: 'OK', default_button: true);
    })",
         [](CWindow& dialog) { FormatItems(dialog, "D/Format"); }, nullptr, "ordinary-default-sizes.png"},
        {"long labels", R"(
    CCheckButton(view_id: 'D/Sharpen', button_label: 'Sharpen the edges of every frame before it is saved');
    CRadioButton(view_id: 'D/Original', button_label: 'Keep the size and the resolution of the original',
                 button_value: kOn);
    CRadioButton(view_id: 'D/Screen', button_label: 'Make every frame the size of the screen');
    CPane(placement: place_row, spacing: 8, horizontal: align_right) {
        CPushButton(view_id: 'D/Later', button_label: 'Remind Me Later');
        CPushButton(view_id: 'D/Convert', button_label: 'Convert All Frames Now', default_button: true);
    })",
         nullptr, nullptr, nullptr},
        {"a growable dialog, its controls kept at the bottom right", R"(
    CStaticText(view_id: 'D/Note', text: 'Drag the corner to make the preview larger');
    CPane(width: 300, height: 90, placement: place_column, spacing: 4, view_binding: kBind_Sizeable) {
        CCheckButton(view_id: 'D/Show', horizontal: align_right, vertical: align_bottom,
                     view_binding: kBind_FixedBottomRight, button_label: 'Show the preview');
        CPane(placement: place_row, spacing: 8, horizontal: align_right, vertical: align_bottom,
              view_binding: kBind_FixedBottomRight) {
            CPushButton(view_id: 'D/Close', width: 80, height: 20, button_label: 'Close');
            CPushButton(view_id: 'D/Export', width: 80, height: 20, button_label: 'Export');
        }
    })",
         nullptr, nullptr, nullptr, 4, "ordinary-grown.png"},
        {"a switch popup over its cases", std::string(R"(
    CSwitchPopup(view_id: 'D/Page', width: 160, switch_id: 'D/Cases');
    CSwitchPane(view_id: 'D/Cases', width: 280, height: 60) {
        CCasePane(view_id: 'D/Size', title: 'Size', width: 280, height: 60, placement: place_column, spacing: 6,
                  margin: 4) {
            CCheckButton(view_id: 'D/Scale', button_label: 'Scale to fit');
            CEditNumber(view_id: 'D/Width', width: 60, height: 22, number_minimum: 1, number_maximum: 9999,
                        number_value: 640);
        }
        CCasePane(view_id: 'D/Colour', title: 'Colour', width: 280, height: 60, placement: place_column,
                  spacing: 6, margin: 4) {
            CRadioPopup(view_id: 'D/Profile', width: 200);
            CCheckButton(view_id: 'D/Embed', button_label: 'Embed the profile');
        }
    })") + kOKCancel,
         [](CWindow& dialog) { FormatItems(dialog, "D/Profile"); },
         [](CWindow& dialog) { ChooseCase(dialog, "D/Page", 1); }, nullptr},
        {"a scroll pane of controls", std::string(R"(
    CScroller(view_id: 'D/Scroller', width: 260, height: 90, scroller_attributes: kScroller_YBar,
              child_horizontal: align_fill, child_vertical: align_fill) {
        CScrollPane(view_id: 'D/Scroll', view_bounds_width: 244, view_bounds_height: 160, max_height: 90,
                    view_binding: kBind_Scrollable) {
            CPane(placement: place_column, spacing: 8, margin: 6, width: 240) {
                CCheckButton(view_id: 'D/One', button_label: 'First option');
                CCheckButton(view_id: 'D/Two', button_label: 'Second option');
                CPushButton(view_id: 'D/Three', width: 100, height: 20, button_label: 'Third');
                CCheckButton(view_id: 'D/Four', button_label: 'Fourth option');
                CPushButton(view_id: 'D/Five', width: 100, height: 20, button_label: 'Fifth');
            }
        }
    })") + kOKCancel,
         nullptr,
         [](CWindow& dialog) {
             // Scrolled part-way with the wheel, as a person does.
             auto* const pane = Find<CScrollPane>(dialog, "D/Scroll");
             ASSERT_NE(pane, nullptr);
             CRectL view;
             pane->GetView(view);
             CPointL const before = pane->GetScrollPosition();
             User::scrollWheel(test::ScreenPointOf(*pane, (view.left + view.right) / 2.0, (view.top + view.bottom) / 2.0),
                               0, -2);
             DeliverScriptedInput();
             EXPECT_GT(pane->GetScrollPosition().y, before.y) << "scrolled down";
         },
         nullptr},
    };
    for (Dialog const& d : dialogs) {
        SCOPED_TRACE(d.what);
        User::clear();
        std::unique_ptr<CWindow> const dialog(MakeWindow((Head(d.margin) + d.body + kTail).c_str(), nullptr));
        ASSERT_NE(dialog, nullptr);
        dialog->Select();
        if (d.fill)
            d.fill(*dialog);
        if (d.picture) {
            test::ArgbRaster const picture = test::ContentPicture(*dialog);
            EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/" + d.picture,
                                                     std::string(DRAVON_TEST_OUTPUT) + "/" + d.picture));
        }
        CheckEveryControl(*dialog, "opened");
        if (d.change) {
            d.change(*dialog);
            CheckEveryControl(*dialog, "after the tab or case change");
        }
        // Grown by its grow box: dragged 60 right and 40 down.
        CPane* const box = dialog->FindChildPane(kID_SizeBox, true);
        ASSERT_NE(box, nullptr);
        CRectL before;
        dialog->GetView(before);
        CRectL corner;
        box->GetView(corner);
        plat::ui::Point const from
            = test::ScreenPointOf(*box, (corner.left + corner.right) / 2.0, (corner.top + corner.bottom) / 2.0);
        User::drag(from, {from.x + 60, from.y - 40});
        DeliverScriptedInput();
        CRectL after;
        dialog->GetView(after);
        EXPECT_EQ(after.Width(), before.Width() + 60);
        EXPECT_EQ(after.Height(), before.Height() + 40);
        if (d.grownPicture) {
            test::ArgbRaster const picture = test::ContentPicture(*dialog);
            EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/" + d.grownPicture,
                                                     std::string(DRAVON_TEST_OUTPUT) + "/" + d.grownPicture));
        }
        CheckEveryControl(*dialog, "grown");
    }
}

} // namespace
} // namespace Dravon
