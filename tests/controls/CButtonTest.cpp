// Skinned buttons, icon buttons and drop-downs: the graphic's state before
// each paint, their sizes, the space bar and the drop-down's menu.

#include "controls/CButton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/CIconButton.h"
#include "controls/CIconButtonDropDown.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "graphics/CButtonStyleRegistration.h"
#include "layout/CExpressView.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "windows/CCommandItem.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

// What a recording graphic was drawn with.
struct Painted {
    EButtonState state;
    EButtonValue value;
    CRectL bounds;
};

std::vector<Painted> gPainted;

// A graphic with a cushion of 3 and an outset of 1 on every side that
// records each paint and fills its face.
class RecordingGraphic : public CButtonGraphic {
public:
    static CButtonGraphic* Make() { return new RecordingGraphic(); }
    void Draw(CSystemPort&) const override { gPainted.push_back({GetState(), GetValue(), GetBounds()}); }
    void GetCushion(CRectL& cushion) const override { cushion = CRectL(3, 3, 3, 3); }
    void GetOutset(CRectL& outset) const override { outset = CRectL(1, 1, 1, 1); }
    int DefaultInteriorWidth() const override { return 20; }
    int DefaultInteriorHeight() const override { return 10; }
};

CButtonStyleRegistration const gRecording("TestRecordingGraphic", &RecordingGraphic::Make);

CObjID const kID("test/skinned");

// A process whose interface brightness the test sets.
class DimProcess : public CProcess {
public:
    DimProcess() : CProcess(true) {}
    double GetBrightness() const override { return brightness; }
    double brightness = 1.0;
};

class CButtonTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        gPainted.clear();
        process.emplace();
        root.emplace(200, 100);
        root->GetOSWindow()->makeKeyAndOrderFront();
    }
    void TearDown() override
    {
        root.reset();
        process.reset();
        test::UITest::TearDown();
    }

    CButton* Built(char const* layout)
    {
        return dynamic_cast<CButton*>(MakeLyxaPane(layout, *root, nullptr));
    }
    void Paint()
    {
        gPainted.clear();
        root->InvalidateAll();
        root->Display();
    }

    test::BundleArtwork artwork;
    std::optional<DimProcess> process;
    std::optional<test::CommandRoot> root;
};

// The state and value the graphic paints with follow the button's ability,
// activity, interaction flags and value; a check button that is on paints
// pressed wherever the mouse is.
TEST_F(CButtonTest, TheGraphicPaintsTheButtonsState)
{
    CButton* const button = Built("CButton(view_id: 'test/skinned', button_style_class: 'TestRecordingGraphic', "
                                  "button_kind: 1, left: 10, top: 10, width: 40, height: 20);");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetGraphic(), nullptr);
    struct Row {
        char const* name;
        bool able;
        bool active;
        unsigned int flags;
        EButtonValue value;
        EButtonState state;
    };
    Row const rows[] = {
        {"normal", true, true, 0, kButtonOff, kButtonStateNormal},
        {"pressed", true, true, CCustomButton::kPressed, kButtonOff, kButtonStatePress},
        {"rolled over", true, true, CCustomButton::kRollover, kButtonOff, kButtonStateRollover},
        {"on paints pressed", true, true, CCustomButton::kRollover, kButtonOn, kButtonStatePress},
        {"neutral", true, true, 0, kButtonNeutral, kButtonStateNormal},
        {"inactive", true, false, CCustomButton::kPressed, kButtonOn, kButtonStateInactive},
        {"disabled", false, true, 0, kButtonOff, kButtonStateDisabled},
        {"disabled and inactive", false, false, 0, kButtonOn, kButtonStateDisactive},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        row.able ? button->Enable() : button->Disable();
        row.active ? root->Activate() : root->Deactivate();
        button->SetState(row.value, row.flags, true);
        Paint();
        ASSERT_EQ(gPainted.size(), 1u);
        EXPECT_EQ(gPainted[0].state, row.state);
        EXPECT_EQ(gPainted[0].value, row.value);
    }
    // The face is the bounds less the cushion; the frame the layout gave
    // grew by the cushion.
    CRectL bounds;
    button->GetBounds(bounds);
    EXPECT_EQ(CPointL(bounds.Width(), bounds.Height()), CPointL(46, 26));
    EXPECT_EQ(gPainted[0].bounds, CRectL(bounds.left + 3, bounds.top + 3, bounds.right - 3, bounds.bottom - 3));
    EXPECT_EQ(button->GetMinSize(), CPointL(20 + 6 + 2, 10 + 6 + 2));
}

// Sizes from layouts: the graphic's default interior ("interior_width",
// "interior_height") and outset, each before the pane's cushions; an icon
// button measures as a skinned one (the empty style's interior is 22 by
// 18, its outset 2) and in code its icon plus the graphic's margins.
TEST_F(CButtonTest, LayoutsMeasureTheGraphicOrSixteenSquare)
{
    struct Case {
        char const* layout;
        CPointL size;
    } const cases[] = {
        {"CButton(button_style_class: 'TestRecordingGraphic');", CPointL(22 + 6, 12 + 6)},
        {"CButton(button_style_class: 'TestRecordingGraphic', interior_width: 30);", CPointL(32 + 6, 12 + 6)},
        {"CIconButton(icon: 'ZoomPlus.png', button_style: kButtonStyle_None, view_options: "
         "kView_NoScaleUIForFont);",
         CPointL(26, 22)},
        {"CIconButton(button_style: kButtonStyle_None, interior_width: 12, interior_height: 12, view_options: "
         "kView_NoScaleUIForFont);",
         CPointL(16, 16)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CPane* const pane = MakeLyxaPane(c.layout, *root, nullptr);
        ASSERT_NE(pane, nullptr);
        CRectL bounds;
        pane->GetBounds(bounds);
        EXPECT_EQ(CPointL(bounds.Width(), bounds.Height()), c.size);
        delete pane;
    }
    auto* const empty = new CIconButton(*root, CRectL(0, 0, 20, 20), 0, 0, CObjID(), CIconSet(), CPointL(0, 0),
                                        kButtonStyle_None, kPushButton, kButtonOff);
    EXPECT_EQ(empty->GetMinSize(), CPointL(4, 4)) << "an empty icon set measures the margins";
}

// A face narrower than its cushion paints only what is behind.
TEST_F(CButtonTest, AFaceNarrowerThanItsCushionPaintsNothing)
{
    CButton* const button = Built("CButton(button_style_class: 'TestRecordingGraphic', width: 0, height: 20);");
    ASSERT_NE(button, nullptr);
    Paint();
    EXPECT_TRUE(gPainted.empty());
}

// The space bar presses only the focused button, on key-down.
TEST_F(CButtonTest, TheSpaceBarPressesTheFocusedButton)
{
    CButton* const button = Built("CButton(view_id: 'test/skinned', button_style: kButtonStyle_Bevel, "
                                  "view_options: kView_Target);");
    ASSERT_NE(button, nullptr);
    auto const key = [](CObjID kind, unsigned int code) {
        return CKeyboardMessage(kind, CKeyboardKey(code, ' '), CKeyboardMod(), CSystemTime());
    };
    button->HandleKeyboard(key(kMsg_KeyDown, 49));
    EXPECT_TRUE(root->commands.empty()) << "not focused";
    button->Bullseye_Activate();
    button->HandleKeyboard(key(kMsg_KeyUp, 49));
    button->HandleKeyboard(key(kMsg_KeyDown, 36));
    EXPECT_TRUE(root->commands.empty()) << "key-up, or another key";
    EXPECT_TRUE(button->HandleKeyboard(key(kMsg_KeyDown, 49)));
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, kID);
}

// The dark set serves below a brightness of 0.47 only.
TEST_F(CButtonTest, TheDarkIconServesBelowTheThreshold)
{
    auto* const button = new CIconButton(*root, CRectL(0, 0, 20, 20), 0, 0, CObjID(), CIconSet("ZoomPlus.png"),
                                         CPointL(0, 0), kButtonStyle_None, kPushButton, kButtonOff);
    button->SetIconDBG(CIconSet("ZoomMinus.png"), false);
    struct Row {
        double brightness;
        bool dark;
    } const rows[] = {{0.2, true}, {0.4699, true}, {0.47, false}, {0.9, false}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.brightness);
        process->brightness = row.brightness;
        EXPECT_EQ(&button->GetBestIconSet() != &button->GetIcon(), row.dark);
    }
}

// A drop-down without a menu ignores clicks; with one, a click opens it at
// the button's bottom-left corner, drawn pressed meanwhile, and the chosen
// command goes up the button's chain; the button itself never clicks.
TEST_F(CButtonTest, TheDropDownOpensItsMenuUnderTheButton)
{
    auto* const button = new CIconButtonDropDown(*root, CRectL(20, 30, 60, 50), 0, 0, kID, CIconSet("ZoomPlus.png"),
                                                 CPointL(0, 0), kButtonStyle_Bevel, kPushButton, kButtonOff);
    CRectL bounds;
    button->GetBounds(bounds);
    CMouseClick const click(CPointD(5, 5), CKeyboardMod(), 1.0, kID_PrimaryButton);
    button->Click(click);
    EXPECT_TRUE(plat::testing::Menus::opened().empty());
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "no tracking either";

    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    CMenu menu(CString("Shapes"), CMenuID("test/drop/menu"), kOn);
    new CCommandItem(&menu, CString("Box"), CItemID("test/drop/box"), kOn);
    new CCommandItem(&menu, CString("Circle"), CItemID("test/drop/circle"), kOn);
    button->SetMenu(&menu);
    CPointL corner;
    double menuX = -1;
    double menuY = -1;
    button->CalcPopupLocation(bounds, corner, menuX, menuY);
    EXPECT_EQ(corner, CPointL(bounds.left, bounds.bottom));
    EXPECT_EQ(menuX, 0.0);
    EXPECT_EQ(menuY, 0.0);

    plat::testing::User::chooseMenuEntry(1);
    button->Click(click);
    ASSERT_EQ(plat::testing::Menus::opened().size(), 1u);
    // The stand-in menu opens 4 points below the anchor it is given.
    CPointD global(corner.x, corner.y + 4);
    button->LocalToGlobal(global);
    EXPECT_EQ(plat::testing::Menus::opened()[0].location, TranslateScreenCPointToCG(global));
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, CItemID("test/drop/circle"));
    CFlags<unsigned int> after;
    button->GetDropDownState(after);
    EXPECT_EQ(after.Get() & CCustomButton::kPressed, 0u);
}

// A square drop-down draws only its arrow; a wide one the icon and the
// arrow in its right 12 units.
TEST_F(CButtonTest, ASquareDropDownDrawsOnlyItsArrow)
{
    auto const inkIn = [&](CRectL const& area) {
        test::ArgbRaster const raster = root->Raster();
        std::uint32_t const background = raster.At(1, 1);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += raster.At(x, y) != background;
        return count;
    };
    auto* const square = new CIconButtonDropDown(*root, CRectL(10, 10, 30, 30), 0, 0, kID, CIconSet("ZoomPlus.png"),
                                                 CPointL(0, 0), kButtonStyle_None, kPushButton, kButtonOff);
    root->InvalidateAll();
    root->Display();
    int const squareInk = inkIn(CRectL(10, 10, 30, 30));
    EXPECT_GT(squareInk, 0);
    square->SetIconDBG(CIconSet(), false);
    delete square;

    auto* const wide = new CIconButtonDropDown(*root, CRectL(10, 10, 50, 30), 0, 0, kID, CIconSet("ZoomPlus.png"),
                                               CPointL(0, 0), kButtonStyle_None, kPushButton, kButtonOff);
    root->InvalidateAll();
    root->Display();
    EXPECT_GT(inkIn(CRectL(36, 10, 48, 30)), 0) << "the arrow";
    EXPECT_GT(inkIn(CRectL(14, 14, 34, 26)), squareInk) << "the badge beside it";
    delete wide;
}

} // namespace
} // namespace Dravon
