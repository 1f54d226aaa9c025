// Tips on the virtual clock: when a tip shows and hides, what cancels it,
// where its window stands and how large it is, and the help text the
// process is told.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "plat/font/Font.h"
#include "plat/font/Text.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Screens.h"
#include "plat/text/String.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "windows/CMouseState.h"
#include "windows/CTip.h"
#include "windows/STRAVELLToolTip.h"
#include "windows/STRAVELLToolTipTextField.h"

namespace Dravon {
namespace {

using test::WindowRoot;

// Runs the main run loop for this long on the virtual clock.
void RunFor(double seconds)
{
    plat::loop::RunLoop::main().run(plat::loop::kDefaultMode, plat::loop::Clock::now() + seconds, false);
}

bool TipWindowShows()
{
    STRAVELLToolTip const* const tip = STRAVELLToolTip::Shared();
    return tip != nullptr && tip->Window()->isVisible();
}

// A process that notes the help texts it is told.
class HelpProcess : public CProcess {
public:
    HelpProcess() : CProcess(false) {}
    void ChangeHelpText(CString const& text, CView* view) override { told.emplace_back(text.AsUTF8() ? text.AsUTF8() : "", view); }
    std::vector<std::pair<std::string, CView*>> told;
};

// A pane whose tips without text or rectangle take these.
class TipPane : public CPane {
public:
    TipPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID()) {}
    CString text;
    bool noRect = false;
    void CalcTipText(CTip*, CString& out) override { out = text; }
    void CalcHelpText(CTip*, CString& out) override { out = text; }
    void CalcTipRect(CTip* tip, CRectL& out) override
    {
        if (noRect)
            out = CRectL();
        else
            CPane::CalcTipRect(tip, out);
    }
};

class CTipTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The root's window is the key window: tips show on its screen.
        root.GetOSWindow()->makeKeyAndOrderFront();
        CTip::EnableTips();
        // No tip was showing a moment ago: a tip without text made current
        // and cleared leaves none recently hidden.
        CTip blank;
        CTip::SetCurrentTip(&blank);
        CTip::ClearCurrentTip();
        CTip::ClearCurrentHelpText();
    }
    void TearDown() override
    {
        CTip::ClearCurrentTip();
        CTip::ClearCurrentHelpText();
        CTip::EnableTips();
        UITest::TearDown();
    }

    WindowRoot root {300, 200, 400, 300};
    TipPane pane {root, CRectL(10, 10, 110, 40)};
};

// A tip shows after its show delay (a second when none is given, at the next
// tick for 0) and hides after its hide delay (five seconds below half a
// second).
TEST_F(CTipTest, ATipShowsAfterItsDelayAndHidesAfterItsOwn)
{
    struct Row {
        char const* name;
        double showDelay, hideDelay;
        double shows, hides; // seconds after it became current, after it showed
    } const rows[] = {
        {"defaults", -1.0, -1.0, 1.0, 5.0},
        {"show at once", 0.0, 2.0, 0.0001, 2.0},
        {"a short hide delay", 0.25, 0.2, 0.25, 5.0},
        {"half a second is long enough", 1.5, 0.5, 1.5, 0.5},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CTip tip(pane, CString("Tip"), 1);
        tip.SetShowDelay(row.showDelay);
        tip.SetHideDelay(row.hideDelay);
        CTip::SetCurrentTip(&tip);
        EXPECT_EQ(CTip::GetCurrentTip(), &tip);
        EXPECT_FALSE(tip.IsVisible());
        if (row.shows > 0.001) {
            RunFor(row.shows - 0.001);
            EXPECT_FALSE(tip.IsVisible());
            EXPECT_FALSE(TipWindowShows());
        }
        RunFor(0.002);
        EXPECT_TRUE(tip.IsVisible());
        EXPECT_TRUE(TipWindowShows());
        RunFor(row.hides - 0.002);
        EXPECT_TRUE(tip.IsVisible());
        RunFor(0.002);
        EXPECT_FALSE(tip.IsVisible());
        EXPECT_FALSE(TipWindowShows());
        EXPECT_EQ(CTip::GetCurrentTip(), &tip) << "hidden by its timer, it stays current";
        CTip::ClearCurrentTip();
        RunFor(2.0);
    }
}

// After a tip that showed, the next shows at once if the first went away at
// most a second ago and the next is a quick one; else it waits.
TEST_F(CTipTest, ATipAfterAShowingOneShowsAtOnceWithinASecond)
{
    CTip first(pane, CString("First"), 1);
    CTip second(pane, CString("Second"), 1);
    CTip::SetCurrentTip(&first);
    RunFor(1.0);
    ASSERT_TRUE(first.IsVisible());
    CTip::SetCurrentTip(&second);
    EXPECT_TRUE(second.IsVisible()) << "straight from a showing tip";

    CTip::ClearCurrentTip();
    RunFor(1.0);
    CTip::SetCurrentTip(&first);
    EXPECT_TRUE(first.IsVisible()) << "a second after";

    CTip::ClearCurrentTip();
    RunFor(1.01);
    CTip::SetCurrentTip(&second);
    EXPECT_FALSE(second.IsVisible()) << "longer ago";
    RunFor(1.0);
    EXPECT_TRUE(second.IsVisible());

    first.SetQuickShow(false);
    CTip::SetCurrentTip(&first);
    EXPECT_FALSE(first.IsVisible()) << "not a quick tip";
}

// A click or a key cancels a showing tip, which stays current and away while
// the mouse stays over its view; a pending one is dropped. A change of the
// modifiers and other events leave it.
TEST_F(CTipTest, AClickCancelsATipThatStaysAway)
{
    pane.AddTip(CString("Tip"), 1);
    CTip* const tip = pane.GetTips();
    CMouseState const over(CPointD(20, 20));
    pane.SetTip(over);
    RunFor(1.0);
    ASSERT_TRUE(tip->IsVisible());

    CTip::TipEvent(nullptr, CTip::kEventClassKeyboard, CTip::kEventRawKeyModifiersChanged);
    CTip::TipEvent(nullptr, CTip::kEventClassMouse, 5);
    EXPECT_TRUE(tip->IsVisible());
    CTip::TipEvent(nullptr, CTip::kEventClassMouse, CTip::kEventMouseDown);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_FALSE(TipWindowShows());
    EXPECT_EQ(CTip::GetCurrentTip(), tip);
    pane.SetTip(over);
    RunFor(10.0);
    EXPECT_FALSE(tip->IsVisible());

    CTip other(pane, CString("Other"), 1);
    CTip::SetCurrentTip(&other);
    EXPECT_FALSE(other.IsVisible());
    CTip::TipEvent(nullptr, CTip::kEventClassTextInput, 2);
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr) << "a pending tip is dropped";
    RunFor(2.0);
    EXPECT_FALSE(TipWindowShows());
}

// Disabling tips hides the current one and keeps any from showing; enabling
// them again shows nothing until a tip is made current.
TEST_F(CTipTest, DisablingHidesAndEnablingShowsNothing)
{
    CTip tip(pane, CString("Tip"), 1);
    CTip::SetCurrentTip(&tip);
    RunFor(1.0);
    ASSERT_TRUE(tip.IsVisible());
    CTip::DisableTips();
    EXPECT_FALSE(CTip::TipsEnabled());
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    EXPECT_FALSE(TipWindowShows());
    CTip::SetCurrentTip(&tip);
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    CTip::SetTipsEnabled(true);
    RunFor(2.0);
    EXPECT_FALSE(TipWindowShows());
    CTip::SetCurrentTip(&tip);
    RunFor(1.0);
    EXPECT_TRUE(tip.IsVisible());
    CTip::SetTipsEnabled(false);
    EXPECT_FALSE(TipWindowShows());
}

// A tip without text, or whose rectangle stays empty, never shows; a view
// supplies what a tip leaves empty; a localisation key is translated.
TEST_F(CTipTest, TextAndRectangleComeFromTheTipOrItsView)
{
    CTip empty(pane, CString(), 1);
    CTip::SetCurrentTip(&empty);
    RunFor(2.0);
    EXPECT_FALSE(TipWindowShows());

    pane.noRect = true;
    CTip noPlace(pane, CString("Tip"), 1);
    CTip::SetCurrentTip(&noPlace);
    RunFor(2.0);
    EXPECT_FALSE(TipWindowShows());

    pane.noRect = false;
    pane.text = CString("From the view");
    CTip::SetCurrentTip(&empty);
    RunFor(1.0);
    ASSERT_TRUE(TipWindowShows());
    EXPECT_EQ(STRAVELLToolTip::Shared()->TextField()->stringValue(), u"From the view");

    CTip keyed(pane, CString("$$$/Test/Tip=Translated"), 1);
    CTip::SetCurrentTip(&keyed);
    ASSERT_TRUE(TipWindowShows());
    EXPECT_EQ(STRAVELLToolTip::Shared()->TextField()->stringValue(), u"Translated");
}

// The window stands beside the tip's rectangle by the placement, and the
// tip's record holds its text, its global rectangle and the placement's tag
// side. The rectangle is the pane's (410, 310)-(510, 340) on the screen.
TEST_F(CTipTest, TheWindowStandsByThePlacement)
{
    struct Row {
        ETipPlacement placement;
        double x, y;         // the window's origin, the platform's coordinates
        std::int16_t tagSide;
    } const rows[] = {
        // Text "Tip": 21 x 14, the window 33 x 16; the rectangle's centre
        // (460, 575), its bottom 560 and top 590.
        {kTip_PlaceDefault, 443.5, 544, 0},  {kTip_PlaceAbsoluteCenter, 443.5, 567, 23},
        {kTip_PlaceAbove, 443.5, 590, 13},   {kTip_PlaceBelow, 443.5, 544, 14},
        {kTip_PlaceLeft, 377, 567, 2},       {kTip_PlaceRight, 510, 567, 4},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(int(row.placement));
        CTip tip(pane, CString("Tip"), CRectL(), row.placement, 1);
        tip.SetShowDelay(0);
        CTip::SetCurrentTip(&tip);
        RunFor(0.001);
        ASSERT_TRUE(tip.IsVisible());
        EXPECT_EQ(CTip::GetFrame(), (plat::ui::Rect {{row.x, row.y}, 33, 16}));
        CTip::HelpContent const& record = tip.GetHelpContent();
        EXPECT_EQ(record.version, 3);
        EXPECT_EQ(record.tagSide, row.tagSide);
        EXPECT_EQ((CRectL(record.left, record.top, record.right, record.bottom)), CRectL(410, 310, 510, 340));
        EXPECT_EQ(record.content[0].type, CTip::kContentString);
        ASSERT_NE(record.content[0].string, nullptr);
        EXPECT_EQ(record.content[0].string->Characters(), u"Tip");
        EXPECT_EQ(record.content[1].type, CTip::kContentNone);
        CTip::ClearCurrentTip();
        EXPECT_EQ(record.content[0].type, CTip::kContentNone) << "hiding empties the record";
        EXPECT_EQ(record.tagSide, 0);
        RunFor(2.0);
    }
}

// The tip window: borderless, floating at level 25, 90 % opaque with a
// shadow, pale yellow, its one field in the tool-tip font. It goes when the
// tip hides.
TEST_F(CTipTest, TheTipWindowAndItsField)
{
    CTip tip(pane, CString("Tip"), 1);
    CTip::SetCurrentTip(&tip);
    RunFor(1.0);
    STRAVELLToolTip const* const shared = STRAVELLToolTip::Shared();
    ASSERT_NE(shared, nullptr);
    plat::ui::Window const& window = *shared->Window();
    EXPECT_EQ(window.styleMask(), plat::ui::Window::kBorderlessWindowMask);
    EXPECT_EQ(window.level(), 25);
    EXPECT_EQ(window.alphaValue(), 0.9);
    EXPECT_TRUE(window.hasShadow());
    EXPECT_FALSE(window.isOpaque());
    EXPECT_EQ(window.backgroundColor(), (std::array<double, 4> {1.0, 0.96, 0.76, 1.0}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isKeyWindow());
    STRAVELLToolTipTextField const& field = *shared->TextField();
    EXPECT_EQ(field.font(), plat::font::Font::ToolTipsFont(11));
    EXPECT_FALSE(field.isEditable());
    EXPECT_FALSE(field.isSelectable());
    EXPECT_FALSE(field.isBordered());
    EXPECT_FALSE(field.drawsBackground());
    EXPECT_EQ(field.frame(), (plat::ui::Rect {{0, 0}, 33, 16})) << "the field fills the window";
    CTip::ClearCurrentTip();
    EXPECT_EQ(STRAVELLToolTip::Shared(), nullptr);
    EXPECT_EQ(CTip::GetFrame(), plat::ui::Rect());
}

// 300 characters wrap at 256 points; the window is 12 points wider and 2
// higher than the text. Nine lines of seven five-character words (the last
// of four), each line 34 characters of 7 points.
TEST_F(CTipTest, LongTextWrapsAt256)
{
    std::string text;
    for (int word = 0; word < 60; ++word)
        text += "word ";
    ASSERT_EQ(text.size(), 300u);
    pane.AddTip(CString(text.c_str()), 1);
    CTip* const tip = pane.GetTips();
    tip->SetShowDelay(0);
    CTip::SetCurrentTip(tip);
    RunFor(0.001);
    ASSERT_TRUE(tip->IsVisible());
    std::unique_ptr<plat::text::String> const string = plat::text::String::CreateWithUTF8(text.data(), text.size());
    plat::font::TextStyle style;
    style.font = plat::font::Font::ToolTipsFont(11);
    plat::ui::Rect const bounds = plat::font::TextBoundingRect(*string, style, 256);
    EXPECT_EQ(bounds.width, 34 * 7);
    EXPECT_EQ(bounds.height, 9 * 14);
    plat::ui::Rect const frame = CTip::GetFrame();
    EXPECT_EQ(frame.width, bounds.width + 12);
    EXPECT_EQ(frame.height, bounds.height + 2);
}

// A tip is kept on the screen of the window under the mouse, else on the
// key window's: at the right edge its window sits 2 points inside.
TEST_F(CTipTest, ATipStaysTwoPointsInsideItsScreen)
{
    plat::ui::Screen const first {{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 1.0, 1};
    plat::ui::Screen const second {{{1440, 0}, 800, 900}, {{1440, 0}, 800, 900}, 1.0, 2};
    plat::testing::ScreenConfiguration const screens({first, second});
    WindowRoot right(200, 100, 2240 - 150, 300);
    TipPane edge(right, CRectL(100, 10, 150, 30));
    edge.AddTip(CString("A rather long tip"), 1);
    edge.MouseInView(CMouseState(CPointD(110, 20)));
    ASSERT_EQ(CView::GetMouseView(), &edge);
    RunFor(1.0);
    ASSERT_NE(CTip::GetCurrentTip(), nullptr);
    ASSERT_TRUE(CTip::GetCurrentTip()->IsVisible());
    plat::ui::Rect const frame = CTip::GetFrame();
    EXPECT_EQ(frame.origin.x + frame.width, 2240 - 2);

    // Without a mouse view, on the key window's screen.
    CView::ClearMouseView();
    CTip tip(edge, CString("A rather long tip"), 1);
    tip.SetShowDelay(0);
    CTip::SetCurrentTip(&tip);
    RunFor(0.001);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(CTip::GetFrame().origin.x + CTip::GetFrame().width, 1440 - 2);
}

// The process is told the help text: the tip's, localised, or its view's
// when empty; none when cleared, or when the help tip goes away.
TEST_F(CTipTest, TheProcessIsToldTheHelpText)
{
    CTip quiet(pane, CString("Before any process"), 10);
    CTip::SetCurrentHelpText(&quiet);
    EXPECT_EQ(CTip::GetCurrentHelpText(), &quiet) << "recorded without a process";
    CTip::ClearCurrentHelpText();

    HelpProcess process;
    pane.text = CString("Said by the view");
    CTip keyed(pane, CString("$$$/Test/Help=Helpful"), 10);
    CTip empty(pane, CString(), 10);
    CTip::SetCurrentHelpText(&keyed);
    CTip::SetCurrentHelpText(&keyed);
    CTip::SetCurrentHelpText(&empty);
    CTip::ClearCurrentHelpText();
    CTip::ClearCurrentHelpText();
    {
        CTip going(pane, CString("Going"), 10);
        CTip::SetCurrentHelpText(&going);
    }
    std::vector<std::pair<std::string, CView*>> const expected {
        {"Helpful", &pane}, {"Said by the view", &pane}, {"", nullptr}, {"Going", &pane}, {"", nullptr},
    };
    EXPECT_EQ(process.told, expected);
    EXPECT_EQ(CTip::GetCurrentHelpText(), nullptr);
}

// A showing tip that goes away closes the window and counts as recently
// hidden; the next shows at once.
TEST_F(CTipTest, AShowingTipThatGoesAwayClosesItsWindow)
{
    auto going = std::make_unique<CTip>(pane, CString("Going"), 1);
    CTip::SetCurrentTip(going.get());
    RunFor(1.0);
    ASSERT_TRUE(going->IsVisible());
    going.reset();
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    EXPECT_FALSE(TipWindowShows());
    CTip next(pane, CString("Next"), 1);
    CTip::SetCurrentTip(&next);
    EXPECT_TRUE(next.IsVisible());
}

} // namespace
} // namespace Dravon
