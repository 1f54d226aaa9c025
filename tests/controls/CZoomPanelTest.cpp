// The zoom panel: the text it shows for a zoom, what it redraws as its
// state changes, its buttons and sizes, the menu its clicks open, and its
// look when disabled.

#include "controls/CZoomPanel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/CIconButton.h"
#include "controls/CScrollBar.h"
#include "controls/RasterInk.h"
#include "core/CKeyboardMod.h"
#include "core/LocaleCharacters.h"
#include "core/PlatformGeometry.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/testing/Locale.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "support/Text.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::ArgbRaster;
using test::CommandRoot;

std::uint32_t Opaque(CColor const& colour) { return 0xFF000000u | (colour.Get() & 0xFFFFFF); }

// What the panel must show for a zoom: the percentage rounded to one
// decimal, written as the C library writes 13 significant digits.
std::string Expected(double zoom)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.13g%%", std::round(zoom * 100.0 * 10.0) / 10.0);
    return text;
}

// A menu that may refuse to pop up, as one closing at that moment does.
class RefusingMenu : public CMenu {
public:
    using CMenu::CMenu;
    bool BeforeClosed(CSystemTime const& time) override { return refuses; }
    bool refuses = false;
};

// A window root that hears commands and lets the test look on as they
// arrive.
class ZoomRoot : public CommandRoot {
public:
    ZoomRoot() : CommandRoot(240, 80) {}
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (onCommand)
            onCommand(message);
        return CommandRoot::HandleCommand(message);
    }
    std::function<void(CCommandMessage const&)> onCommand;
};

class CZoomPanelTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<ZoomRoot>();
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    CZoomPanel* Panel(bool inScrollGap = false)
    {
        return new CZoomPanel(*root, CRectL(20, 30, 132, 48), 0, 0, CObjID("Test/Zoom"), inScrollGap);
    }

    // What is invalid in the root, in port coordinates, emptied.
    CRegion TakeInvalid()
    {
        CRegion invalid;
        root->GetContextInvalid(invalid);
        root->ValidateContext(invalid);
        return invalid;
    }

    // A click of the panel's at a point of its own.
    static CMouseClick ClickAt(double x, double y)
    {
        return CMouseClick(CPointD(x, y), CKeyboardMod(), 1.0, kID_PrimaryButton);
    }

    test::BundleArtwork artwork;
    std::unique_ptr<ZoomRoot> root;
};

TEST_F(CZoomPanelTest, ShowsThePercentageToOneDecimal)
{
    CZoomPanel* const panel = Panel();
    EXPECT_EQ(panel->GetZoom(), 1.0);
    for (double const zoom : {1.0, 0.3333, 0.125, 16.0, 0.001, 0.0, 2.0 / 3.0, 1234.5678, 1e-9}) {
        SCOPED_TRACE(zoom);
        panel->SetZoom(zoom);
        EXPECT_EQ(test::Text(panel->GetZoomText()), Expected(zoom));
    }
    panel->SetZoom(1.0);
    EXPECT_EQ(test::Text(panel->GetZoomText()), "100%");
    panel->SetZoom(0.3333);
    EXPECT_EQ(test::Text(panel->GetZoomText()), "33.3%");

    // The user's decimal character, whatever the C library's locale.
    plat::testing::SetUserLocale({u",", u"."});
    LoadLocaleSeparators();
    EXPECT_EQ(test::Text(panel->GetZoomText()), "33,3%");
    panel->SetZoom(0.125);
    EXPECT_EQ(test::Text(panel->GetZoomText()), "12,5%");
    plat::testing::ResetUserLocale();
    LoadLocaleSeparators();
}

// Only real changes redraw, and only the part they change: the zoom and its
// menu the zoom part, the popup state the arrow. Not a number always counts
// as a change; a hidden panel stores without redrawing.
TEST_F(CZoomPanelTest, RedrawsOnlyWhatChanges)
{
    CZoomPanel* const panel = Panel();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    RefusingMenu menu(CString("Zoom"), CMenuID("test/zoom/menu"), 0);
    CRectL const zoomPart(20 + 38, 30, 132, 48);
    CRectL const arrow(132 - 19, 30, 132, 48);
    TakeInvalid();

    struct Step {
        char const* name;
        std::function<void()> change;
        CRectL invalid;
    } const steps[] = {
        {"a new zoom", [&] { panel->SetZoom(0.5); }, zoomPart},
        {"the same zoom", [&] { panel->SetZoom(0.5); }, CRectL()},
        {"not a number", [&] { panel->SetZoom(nan); }, zoomPart},
        {"not a number again", [&] { panel->SetZoom(nan); }, zoomPart},
        {"a menu", [&] { panel->SetZoomPopup(&menu); }, zoomPart},
        {"in progress is a plain flag", [&] { panel->SetInProgress(true); }, CRectL()},
        {"open", [&] { panel->SetPopupState(CZoomPanel::kPopupOpen, true); }, arrow},
        {"open again", [&] { panel->SetPopupState(CZoomPanel::kPopupOpen | 0x1, true); }, CRectL()},
        {"rollover", [&] { panel->SetPopupState(CZoomPanel::kPopupOpen | CZoomPanel::kPopupRollover, true); },
         arrow},
        {"the mouse over it clears the rollover",
         [&] { panel->MouseMove(CMouseState(CPointD(120, 5))); }, arrow},
        {"and leaving changes nothing more", [&] { panel->MouseLeave(); }, CRectL()},
        {"hidden", [&] {
             panel->Hide();
             TakeInvalid();
             panel->SetZoom(2.0);
             panel->SetPopupState(0, true);
         },
         CRectL()},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(TakeInvalid().GetBounds(), step.invalid);
    }
    EXPECT_EQ(panel->GetZoom(), 2.0);
    EXPECT_TRUE(panel->GetInProgress());
    EXPECT_EQ(panel->GetZoomPopup(), &menu);
    CFlags<unsigned int> state;
    panel->GetPopupState(state);
    EXPECT_EQ(state.Get(), 0u);
}

// Two buttons at the left end, 19 wide each, reporting under their own ids
// with their icons lowered a unit in the scroll gap; the zoom part right of
// them, the arrow in its last 19.
TEST_F(CZoomPanelTest, MakesItsButtonsAndParts)
{
    for (bool const inScrollGap : {false, true}) {
        SCOPED_TRACE(inScrollGap ? "in the scroll gap" : "elsewhere");
        CZoomPanel* const panel = Panel(inScrollGap);
        EXPECT_EQ(panel->IsInScrollGap(), inScrollGap);
        EXPECT_TRUE(panel->ReservedQuery());
        EXPECT_EQ(panel->GetZoomFrame(), CRectL(0, 0, 112, 18));
        EXPECT_EQ(panel->GetZoomRect(), CRectL(38, 0, 112, 18));
        EXPECT_EQ(panel->GetPopupRect(), CRectL(93, 0, 112, 18));
        EXPECT_EQ(panel->GetButtonsRect(), CRectL(0, 0, 38, 18));
        EXPECT_EQ(test::Text(panel->GetZoomFormat()), "^0%");
        EXPECT_EQ(panel->GetBackground().Width(), 38) << "the backdrop is loaded";

        struct Expect {
            CIconButton* button;
            CObjID id;
            CRectL frame;
            CPointL offset;
            unsigned int binding;
        } const buttons[] = {
            {panel->GetDecButton(), kZoomPanel_DecButton, CRectL(0, 0, 19, 18), CPointL(2, inScrollGap),
             CView::kBind_Bottom | CView::kBind_Left},
            {panel->GetIncButton(), kZoomPanel_IncButton, CRectL(19, 0, 38, 18), CPointL(0, inScrollGap),
             CView::kBind_Bottom | CView::kBind_Right},
        };
        for (Expect const& e : buttons) {
            ASSERT_NE(e.button, nullptr);
            EXPECT_EQ(e.button->ID(), e.id);
            CRectL frame;
            e.button->GetEnclosureView(frame);
            EXPECT_EQ(frame, e.frame);
            EXPECT_EQ(e.button->GetIconOffset(), e.offset);
            EXPECT_EQ(e.button->GetBinding().Get(), e.binding);
            EXPECT_EQ(e.button->GetStyle(), kButtonStyle_None);
            EXPECT_EQ(e.button->Kind(), kPushButton);
            EXPECT_EQ(e.button->GetValue(), kButtonOff);
            EXPECT_EQ(e.button->GetIcon().Width(), 12) << "its badge is loaded";
            EXPECT_FALSE(e.button->NoScaleUIForFont()) << "the panel keeps the font scale for them";
        }
        EXPECT_NE(panel->GetDecButton(), panel->GetIncButton());
        delete panel;
    }
}

// (default width, scroll bar thickness) in the scroll gap, else (default
// width + 1, 18); layouts without a size take it, and see the default width
// as a global.
TEST_F(CZoomPanelTest, SizesByTheDefaultWidthAndTheScrollGap)
{
    int const thickness = CScrollBar::DefaultThickness();
    EXPECT_EQ(CZoomPanel::DefaultWidth(true), 112);
    EXPECT_EQ(CZoomPanel::DefaultWidth(false), 113);
    EXPECT_EQ(CZoomPanel::DefaultHeight(true), thickness);
    EXPECT_EQ(CZoomPanel::DefaultHeight(false), 18);
    EXPECT_EQ(Panel(true)->GetDefaultSize(), CPointL(112, thickness));
    EXPECT_EQ(Panel(false)->GetMinSize(), CPointL(113, 18));

    struct Case {
        char const* layout;
        int width;
        int height;
    } const cases[] = {
        {"CZoomPanel();", 113, 18},
        {"CZoomPanel(in_scroll_gap: true);", 112, thickness},
        {"CZoomPanel(width: 80);", 80, 18},
        {"CZoomPanel(height: 22, in_scroll_gap: true);", 112, 22},
        {"CZoomPanel(width: kZoomPanel_DefaultWidth + 10, height: 20);", 122, 20},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* const panel = dynamic_cast<CZoomPanel*>(MakeLyxaPane(c.layout, *root, nullptr));
        ASSERT_NE(panel, nullptr);
        CRectL frame;
        panel->GetEnclosureView(frame);
        EXPECT_EQ(frame.Width(), c.width);
        EXPECT_EQ(frame.Height(), c.height);
        EXPECT_NE(panel->GetIncButton(), nullptr);
        delete panel;
    }

    // A new default width reaches the sizes and the layouts.
    CZoomPanel::SetDefaultWidth(30);
    EXPECT_EQ(CZoomPanel::DefaultWidth(false), 31);
    auto* const narrow = MakeLyxaPane("CZoomPanel(width: kZoomPanel_DefaultWidth, height: 18);", *root, nullptr);
    CRectL frame;
    narrow->GetEnclosureView(frame);
    EXPECT_EQ(frame.Width(), 30);
    CZoomPanel::SetDefaultWidth(112);
}

// The menu opens only for a click in the zoom part of an active, able
// panel that has one; at the panel's top-right corner, 4 points lower, the
// arrow pressed while it shows; its commands go up the panel's chain.
TEST_F(CZoomPanelTest, AClickInTheZoomPartOpensTheMenu)
{
    CZoomPanel* const panel = Panel();
    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    RefusingMenu menu(CString("Zoom"), CMenuID("test/zoom/menu"), kOn);
    new CCommandItem(&menu, CString("50%"), CItemID("test/zoom/50"), kOn);
    new CCommandItem(&menu, CString("200%"), CItemID("test/zoom/200"), kOn);
    auto const opened = [] { return plat::testing::Menus::opened().size(); };

    User::chooseMenuEntry(1);
    panel->Click(ClickAt(60, 5));
    EXPECT_EQ(opened(), 0u) << "without a menu";

    panel->SetZoomPopup(&menu);
    struct Case {
        char const* name;
        CPointD where;
    } const ignored[] = {
        {"the buttons", CPointD(10, 5)},
        {"the last unit before the zoom part", CPointD(37.9, 5)},
        {"below", CPointD(60, 18)},
        {"right of it", CPointD(112, 5)},
    };
    for (Case const& c : ignored) {
        SCOPED_TRACE(c.name);
        panel->Click(ClickAt(c.where.x, c.where.y));
        EXPECT_EQ(opened(), 0u);
    }
    menu.refuses = true;
    panel->Click(ClickAt(60, 5));
    EXPECT_EQ(opened(), 0u) << "a menu that is closing";
    menu.refuses = false;
    panel->Disable();
    panel->Click(ClickAt(60, 5));
    panel->Enable();
    panel->Deactivate();
    panel->Click(ClickAt(60, 5));
    EXPECT_EQ(opened(), 0u) << "disabled or inactive";
    panel->Activate();

    // The arrow shows pressed while the menu is open.
    CFlags<unsigned int> during;
    root->onCommand = [&](CCommandMessage const&) { panel->GetPopupState(during); };
    panel->SetPopupState(CZoomPanel::kPopupRollover, true);
    panel->Click(ClickAt(38, 17.5));
    ASSERT_EQ(opened(), 1u);
    // The panel's corner (132, 30) of the root, on the screen at (100, 100).
    EXPECT_EQ(plat::testing::Menus::opened()[0].location, TranslateScreenCPointToCG(CPointD(232, 134)));
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, CItemID("test/zoom/200"));
    EXPECT_EQ(during.Get(), CZoomPanel::kPopupOpen | CZoomPanel::kPopupRollover);
    CFlags<unsigned int> after;
    panel->GetPopupState(after);
    EXPECT_EQ(after.Get(), 0u) << "closed, without rollover";
}

// Enabled, the text takes the normal text pen and the arrow its normal ink;
// disabled, both look disabled. The face is 3D face, the buttons show their
// badges over what lies behind.
TEST_F(CZoomPanelTest, DrawsTheFaceTheTextAndTheArrow)
{
    CZoomPanel* const panel = Panel();
    CDrawTools& tools = *CDrawTools::Get(true);
    auto const draw = [&] {
        root->InvalidateAll();
        root->Display();
        return root->Raster();
    };
    std::uint32_t const face = Opaque(tools.Color_3DFace());
    auto const ink = [&](ArgbRaster const& raster, CRectL const& rect) { return test::Ink(raster, rect, face); };
    CRectL const text(20 + 38 + 2, 30 + 2, 132 - 19 - 2, 48 - 2);
    CRectL const arrow(132 - 14, 36, 132 - 4, 42);

    ArgbRaster const enabled = draw();
    EXPECT_EQ(enabled.At(20 + 40, 30 + 3), face) << "the face around the text";
    EXPECT_EQ(ink(enabled, text), Opaque(tools.Color_3DTextNormal()));
    EXPECT_NE(ink(enabled, CRectL(20, 30, 39, 48)), face) << "the zoom-out badge";

    panel->Disable();
    ArgbRaster const disabled = draw();
    EXPECT_EQ(ink(disabled, text), Opaque(tools.Color_3DTextDisabled()));
    EXPECT_NE(ink(disabled, arrow), ink(enabled, arrow));
}

} // namespace
} // namespace Dravon
