// End to end: dialogs from layout texts used from the keyboard, every key
// passing the stand-in's window server and the window's routing. Tab and
// Shift-Tab visit a plain combo box among the fields, its arrows step its
// choice over dividers and disabled items, and it wears its focus frame
// while it has the focus.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/ComboFixtures.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScriptedInput.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "windows/CWindow.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::User;

// The pane holding the controls: it writes down the value messages that
// reach it.
class FocusSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        if (auto const* station = dynamic_cast<CValMsg<unsigned int> const*>(&message))
            heard.push_back(test::Station(message.ID(), message.Value(), station->NewValue(),
                                          station->PreviousValue(), station->StartValue()));
        else
            heard.push_back(test::Plain(message.ID(), message.Value()));
        return true;
    }

    static std::vector<test::HeardCombo> heard;
};

std::vector<test::HeardCombo> FocusSheet::heard;

CPaneBuilder<FocusSheet> gSheetBuilder("TestFocusSheet");

class KeyboardFocusEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        User::clear();
        FocusSheet::heard.clear();
    }

    // The dialog built from its layout, shown in front.
    std::unique_ptr<CWindow> Open(char const* layout)
    {
        std::unique_ptr<CWindow> dialog(MakeWindow(layout, nullptr));
        if (dialog)
            dialog->Select();
        return dialog;
    }

    CProcess process {false};
};

// The id of the view with the focus; "window" for the dialog itself.
std::string Focus(CWindow const& dialog)
{
    CMessenger* const bullseye = CMessenger::Bullseye();
    if (bullseye == static_cast<CMessenger const*>(&dialog))
        return "window";
    auto const* const view = dynamic_cast<CView const*>(bullseye);
    return view ? std::string(view->ID().GetNameString().AsUTF8()) : "none";
}

plat::ui::Point Middle(CView const& view)
{
    CRectL rect;
    view.GetView(rect);
    return test::ScreenPointOf(view, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
}

// The colour (0xRRGGBB) of the content at a point of a view.
std::uint32_t ColourAt(CWindow& dialog, CView const& view, int x, int y)
{
    dialog.InvalidateAll();
    dialog.GetOSContentView()->displayIfNeeded();
    CPointL point(x, y);
    view.LocalToPort(point);
    return test::RasterOfView(*dialog.GetOSContentView()).At(point.x, point.y) & 0xFFFFFFu;
}

char const* const kChoices = R"(
CDialog(window_title: 'Choices', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestFocusSheet(placement: place_column, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Name', width: 120, height: 20);
        CComboBox(view_id: 'Test/Colour', width: 160, height: 22);
        CComboBox(view_id: 'Test/Shape', width: 160, height: 22, combo_editable: true);
        CEditString(view_id: 'Test/Note', width: 120, height: 20);
    }
}
)";

// A plain combo box is one tab stop between the fields, as is an editable
// one, whose field takes the focus for it; with the focus, the arrows step
// its choice over the divider and the disabled item, to the ends and no
// further, each step a station message; the box's frame shows the focus.
TEST_F(KeyboardFocusEndToEndTest, TabReachesAPlainComboBoxWhoseArrowsStepItsChoice)
{
    std::unique_ptr<CWindow> const dialog = Open(kChoices);
    ASSERT_NE(dialog, nullptr);
    auto* const colour = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID("Test/Colour"), true));
    auto* const name = dialog->FindChildPane(CObjID("Test/Name"), true);
    ASSERT_TRUE(colour && name);
    test::Fill(*colour, {"Red", "-", "!Green", "Blue", "Cyan"});
    colour->SetStation(1, false);

    User::click(Middle(*name));
    DeliverScriptedInput();
    ASSERT_EQ(Focus(*dialog), "Test/Name");
    struct Step {
        plat::ui::ModifierFlags modifiers;
        char const* focus;
    } const steps[] = {
        {0, "Test/Colour"},
        {0, "Dravon/ComboBox/Edit"},
        {0, "Test/Note"},
        {0, "Test/Name"},
        {plat::ui::kModifierShift, "Test/Note"},
        {plat::ui::kModifierShift, "Dravon/ComboBox/Edit"},
        {plat::ui::kModifierShift, "Test/Colour"},
        {plat::ui::kModifierShift, "Test/Name"},
        {0, "Test/Colour"},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.focus);
        User::pressKey(plat::ui::kKeyTab, step.modifiers);
        DeliverScriptedInput();
        EXPECT_EQ(Focus(*dialog), step.focus);
    }
    ASSERT_EQ(Focus(*dialog), "Test/Colour");
    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const focusBorder = tools.Color_DropDownFocusBorder().Get() & 0xFFFFFFu;
    std::uint32_t const border = tools.Color_DropDownBorder().Get() & 0xFFFFFFu;
    ASSERT_NE(focusBorder, border);
    CRectL frame;
    colour->GetBounds(frame);
    int const x = (frame.left + frame.right) / 2;
    EXPECT_EQ(ColourAt(*dialog, *colour, x, frame.top + 1), focusBorder) << "the frame shows the focus";

    FocusSheet::heard.clear();
    for (plat::ui::KeyCode const key : {plat::ui::kKeyDownArrow, plat::ui::kKeyDownArrow, plat::ui::kKeyDownArrow,
                                        plat::ui::kKeyUpArrow, plat::ui::kKeyUpArrow, plat::ui::kKeyUpArrow})
        User::pressKey(key);
    DeliverScriptedInput();
    CObjID const id("Test/Colour");
    EXPECT_EQ(FocusSheet::heard, (std::vector<test::HeardCombo> {
                                     test::Station(id, 2, 4, 1, 1),
                                     test::Station(id, 2, 5, 4, 4),
                                     test::Station(id, 2, 4, 5, 5),
                                     test::Station(id, 2, 1, 4, 4),
                                 }));
    EXPECT_EQ(colour->GetStation(), 1u);
    EXPECT_EQ(Focus(*dialog), "Test/Colour");

    User::pressKey(plat::ui::kKeyTab);
    DeliverScriptedInput();
    EXPECT_EQ(Focus(*dialog), "Dravon/ComboBox/Edit");
    EXPECT_EQ(ColourAt(*dialog, *colour, x, frame.top + 1), border) << "no focus frame once the focus left";
}

} // namespace
} // namespace Dravon
