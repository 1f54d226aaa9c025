// Tabbed frames and tabbed panes: the metrics of both styles, the tab
// layout and its squeezing, hit testing in its order, selection and its one
// value message, hiding with reselection, the user's clicks on tabs and on
// the flyout box (its menu scripted), rollover and popup state, tips, the
// eraser, and the layout's measure.

#include "views/CTabbedFrame.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/testing/Fonts.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "support/Text.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/ReportingRoot.h"
#include "views/CTabbedPane.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"
#include "windows/CTip.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using plat::testing::User;

// A process whose tabs are large.
class LargeTabsProcess : public CProcess {
public:
    LargeTabsProcess() : CProcess(false) {}
    bool HasLargeTabs() const override { return true; }
};

// A menu that knows when it closed, and answers for a click at or before
// that moment that the click closed it.
class ClosingMenu : public CMenu {
public:
    using CMenu::CMenu;
    void Popup(CMessenger* receiver, CMouseClick const& click, double a, double b, double (*c)(double)) override
    {
        CMenu::Popup(receiver, click, a, b, c);
        closedAt = CSystemTime::Now();
        closed = true;
    }
    bool BeforeClosed(CSystemTime const& time) override { return closed && !(closedAt < time); }

    CSystemTime closedAt;
    bool closed = false;
};

// A window root, key and active, that keeps what the frames report.
class TabRoot : public test::ReportingRoot {
public:
    TabRoot() : ReportingRoot(220, 120, kView_Target)
    {
        GetOSWindow()->makeKeyAndOrderFront();
        Activate();
    }
};

class CTabbedFrameTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        // Characters 5 wide, so that "ab" is 10 wide.
        plat::testing::InstallMetricsFont({5, 10, 3, 1});
        root = std::make_unique<TabRoot>();
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    // A frame at `frame` with a tab for each title, the first selected.
    CTabbedFrame* Frame(CRectL const& frame, std::vector<char const*> const& titles,
                        ETabStyle style = kTabStyle_Default)
    {
        CFont const font = root->LabelFont();
        auto* const tabs = new CTabbedFrame(*root, frame, 0, 0, CObjID("Test/Tabs"), style, font, font,
                                            titles.empty() ? CObjID() : CObjID("Test/Tab1"));
        for (std::size_t i = 0; i < titles.size(); ++i) {
            std::string const id = "Test/Tab" + std::to_string(i + 1);
            new CTabbedPane(*tabs, CRectL(), 0, 0, CObjID(id.c_str()), CString(titles[i]), true);
        }
        tabs->InitializeHierarchy();
        return tabs;
    }

    // The lefts and rights of the tabs after laying out.
    static std::vector<CRectL> Rects(CTabbedFrame& tabs)
    {
        tabs.UpdateTabGraphics(true);
        std::vector<CRectL> rects;
        for (unsigned int i = 1; i <= tabs.TabCount(); ++i)
            rects.push_back(tabs.GetTabPane(i)->GetTabRect());
        return rects;
    }

    CRegion TakeInvalid()
    {
        CRegion invalid;
        root->GetContextInvalid(invalid);
        root->ValidateContext(invalid);
        return invalid;
    }

    std::unique_ptr<TabRoot> root;
};

TEST_F(CTabbedFrameTest, MetricsOfBothStyles)
{
    CFont const font = root->LabelFont();
    struct Case {
        char const* name;
        ETabStyle style;
        bool large;
        TabMetrics metrics;
    } const cases[] = {
        {"text tabs", kTabStyle_Default, false, {18, 0, 0, 0, 8, 18, 24, 0}},
        {"large text tabs", kTabStyle_Default, true, {28, 0, 0, 0, 8, 28, 34, 0}},
        // 10 ascent and 3 descent, and 30.
        {"icon bar", kTabStyle_IconBar, false, {43, 2, 2, 1, 10, 22, 22, -2}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LargeTabsProcess> process;
        if (c.large)
            process = std::make_unique<LargeTabsProcess>();
        EXPECT_EQ(CTabbedFrame::CalculateMetrics(root.get(), c.style, font), c.metrics);
        EXPECT_EQ(CTabbedFrame::CalculateMetrics(nullptr, c.style, font), c.metrics) << "without a port";
    }
}

// Text tabs take their title's width and 18, at least 24 and at most what
// is left; icon-bar tabs are 22 wide with a 2-pixel gap.
TEST_F(CTabbedFrameTest, LaysTheTabsOut)
{
    CTabbedFrame* const text = Frame(CRectL(0, 0, 200, 100), {"ab", "", "abcdefghij"});
    EXPECT_EQ(Rects(*text),
              (std::vector<CRectL> {CRectL(1, 1, 29, 19), CRectL(29, 1, 53, 19), CRectL(53, 1, 121, 19)}));
    // A tab's region: its rectangle less 1 on the left and 6 on the right,
    // and the body from the row's last line.
    CRegion expected(CRectL(0, 1, 23, 19));
    CRegion::UnionF(expected, CRegion(CRectL(1, 18, 199, 99)), expected);
    EXPECT_TRUE(text->GetTabPane(1)->GetTabRegion().Equals(expected));
    delete text;

    CTabbedFrame* const icons = Frame(CRectL(0, 0, 200, 100), {"One", "Two", "Three"}, kTabStyle_IconBar);
    EXPECT_EQ(Rects(*icons),
              (std::vector<CRectL> {CRectL(3, 2, 25, 26), CRectL(27, 2, 49, 26), CRectL(51, 2, 73, 26)}));
    CRegion iconRegion(CRectL(1, 2, 27, 26));
    CRegion::UnionF(iconRegion, CRegion(CRectL(1, 43, 199, 99)), iconRegion);
    EXPECT_TRUE(icons->GetTabPane(1)->GetTabRegion().Equals(iconRegion));

    // Hidden tabs take no room; a later layout waits for the bounds to
    // change or the tabs to be invalidated.
    icons->GetTabPane(1)->SetTabVisible(false);
    icons->UpdateTabGraphics(false);
    EXPECT_EQ(icons->GetTabPane(2)->GetTabRect(), CRectL(27, 2, 49, 26));
    icons->InvalidateTabGraphics();
    icons->UpdateTabGraphics(false);
    EXPECT_EQ(icons->GetTabPane(2)->GetTabRect(), CRectL(3, 2, 25, 26));
}

// Tabs running past the limit are squeezed in proportion: the last ends at
// the limit and no start comes closer than 8 to the one before.
TEST_F(CTabbedFrameTest, SqueezesTabsThatOverflow)
{
    struct Case {
        int width;
        std::vector<CRectL> rects;
    } const cases[] = {
        // Three tabs of 68 in 198.
        {200, {CRectL(1, 1, 69, 19), CRectL(66, 1, 134, 19), CRectL(131, 1, 199, 19)}},
        // Cut to 44 each in 60: the starts 8 apart.
        {62, {CRectL(1, 1, 45, 19), CRectL(9, 1, 53, 19), CRectL(17, 1, 61, 19)}},
        // Too narrow even for the least, 24: the row keeps its steps and
        // its end, starting before the border.
        {30, {CRectL(-11, 1, 13, 19), CRectL(-3, 1, 21, 19), CRectL(5, 1, 29, 19)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.width);
        CTabbedFrame* const tabs = Frame(CRectL(0, 0, c.width, 100), {"abcdefghij", "abcdefghij", "abcdefghij"});
        std::vector<CRectL> const rects = Rects(*tabs);
        EXPECT_EQ(rects.back().right, c.width - 1) << "the last ends at the limit";
        for (std::size_t i = 1; i < rects.size(); ++i)
            EXPECT_GE(rects[i].left - rects[i - 1].left, 8);
        EXPECT_EQ(rects, c.rects);
        delete tabs;
    }
}

// Overlapping tabs are hit in the order that puts the selected tab on top:
// it, those before it nearest first, then those after it.
TEST_F(CTabbedFrameTest, HitsTheSelectedTabFirst)
{
    // Starts 1, 9, 17, each 44 wide: x 20 lies in all three regions.
    CTabbedFrame* const tabs = Frame(CRectL(0, 0, 62, 100), {"abcdefghij", "abcdefghij", "abcdefghij"});
    struct Case {
        unsigned int selected;
        unsigned int hidden;
        CPointD point;
        unsigned int hit;
    } const cases[] = {
        {1, 0, CPointD(20, 5), 1}, {2, 0, CPointD(20, 5), 2}, {3, 0, CPointD(20, 5), 3},
        {0, 0, CPointD(20, 5), 1}, {3, 0, CPointD(5, 5), 1},  {2, 0, CPointD(48, 5), 3},
        {3, 3, CPointD(20, 5), 1}, // a hidden selected tab is neither hit nor first
        {2, 0, CPointD(20, 17.5), 2}, // the header's last row
        {2, 0, CPointD(20, 18), 0},   // below the header
        {2, 0, CPointD(0.5, 5), 0},   // on the border
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " at " << c.point.x << "," << c.point.y);
        for (unsigned int i = 1; i <= 3; ++i)
            tabs->GetTabPane(i)->SetTabVisible(i != c.hidden);
        tabs->InvalidateTabGraphics();
        tabs->SetCaseIndex(c.selected);
        EXPECT_EQ(tabs->PointToTab(c.point), c.hit ? tabs->GetTabPane(c.hit) : nullptr);
    }
    tabs->DeleteAllChildren();
    EXPECT_EQ(tabs->PointToTab(CPointD(20, 5)), nullptr) << "no tabs";
}

// Selecting another tab shows its page and tells the target once;
// selecting the current one, or none by pane, tells nothing.
TEST_F(CTabbedFrameTest, SelectingReportsOnce)
{
    CTabbedFrame* const tabs = Frame(CRectL(0, 0, 200, 100), {"a", "b", "c"});
    ASSERT_EQ(tabs->GetSelectedIndex(), 1u);
    EXPECT_TRUE(tabs->GetTabPane(1)->IsShown());
    EXPECT_FALSE(tabs->GetTabPane(2)->IsShown());
    tabs->SelectID(CObjID("Test/Tab1"));
    tabs->SelectIndex(1);
    EXPECT_TRUE(root->values.empty());
    tabs->SelectIndex(3);
    EXPECT_EQ(root->values, std::vector<CObjID> {CObjID("Test/Tabs")});
    EXPECT_EQ(root->valueNumbers, std::vector<int> {2});
    EXPECT_EQ(tabs->GetSelectedPane(), tabs->GetTabPane(3));
    EXPECT_FALSE(tabs->GetTabPane(1)->IsShown());
    tabs->SelectPane(tabs->GetTabPane(2));
    EXPECT_EQ(root->values.size(), 2u);
    tabs->SelectPane(nullptr);
    EXPECT_EQ(root->values.size(), 2u);
    EXPECT_EQ(tabs->GetSelectedPane(), nullptr);
    EXPECT_FALSE(tabs->GetTabPane(2)->IsShown());
}

// Hiding the selected tab selects the nearest visible tab before it, else
// after it, else none; hiding another tab keeps the selection.
TEST_F(CTabbedFrameTest, HidingTheSelectedTabSelectsAnother)
{
    struct Case {
        char const* name;
        std::vector<unsigned int> hiddenBefore;
        unsigned int selected;
        unsigned int hide;
        unsigned int now;
        std::size_t messages;
    } const cases[] = {
        {"the second of three", {}, 2, 2, 1, 1},
        {"the first of three", {}, 1, 1, 2, 1},
        {"the third, the second hidden", {2}, 3, 3, 1, 1},
        {"the only visible one", {1, 3}, 2, 2, 0, 1},
        {"another than the selected", {}, 2, 3, 2, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CTabbedFrame* const tabs = Frame(CRectL(0, 0, 200, 100), {"a", "b", "c"});
        for (unsigned int const i : c.hiddenBefore)
            tabs->SetTabVisibleIndex(i, false);
        tabs->SelectIndex(c.selected);
        root->values.clear();
        tabs->SetTabVisibleID(tabs->CaseIndexToID(c.hide), false);
        EXPECT_EQ(tabs->GetSelectedIndex(), c.now);
        EXPECT_EQ(root->values.size(), c.messages);
        EXPECT_FALSE(tabs->GetTabPane(c.hide)->IsShown());
        EXPECT_FALSE(tabs->GetTabPane(c.hide)->IsTabVisible());
        delete tabs;
    }

    // Showing a tab again leaves its page hidden.
    CTabbedFrame* const tabs = Frame(CRectL(0, 0, 200, 100), {"a", "b"});
    tabs->SetTabVisibleIndex(2, false);
    tabs->SetTabVisibleIndex(2, true);
    EXPECT_TRUE(tabs->GetTabPane(2)->IsTabVisible());
    EXPECT_FALSE(tabs->GetTabPane(2)->IsShown());
    EXPECT_EQ(tabs->VisibleTabCount(), 2u);
}

// The frame's geometry: its border, interior and flyout box.
TEST_F(CTabbedFrameTest, InteriorAndFlyoutBox)
{
    CTabbedFrame* const text = Frame(CRectL(0, 0, 200, 100), {"a"});
    CTabbedFrame* const icons = Frame(CRectL(0, 0, 200, 100), {"a"}, kTabStyle_IconBar);
    struct Case {
        CTabbedFrame* tabs;
        CRectL interior;
        CRectL box;
    } const cases[] = {
        {text, CRectL(2, 20, 198, 98), CRectL(181, 1, 199, 19)},
        {icons, CRectL(2, 45, 198, 98), CRectL(181, 26, 199, 43)},
    };
    for (Case const& c : cases) {
        CRectL interior;
        CRectL box;
        for (unsigned int kind : {0u, 1u, 7u}) {
            c.tabs->GetInterior(interior, kind);
            EXPECT_EQ(interior, c.interior);
        }
        c.tabs->GetFlyoutBox(box);
        EXPECT_EQ(box, c.box);
    }
}

// The user clicks a tab: its page shows, the target hears once, and the
// tab is the pressed one until the mouse goes up. A disabled or inactive
// frame ignores clicks.
TEST_F(CTabbedFrameTest, AClickOnATabSelectsIt)
{
    CProcess process(true);
    CTabbedFrame* const tabs = Frame(CRectL(10, 10, 210, 110), {"ab", "cd", "ef"});
    root->Display();
    test::WindowEvents events(*root);
    // The window's content stands at (100, 100) of a screen 900 high.
    auto const screen = [](double x, double y) { return plat::ui::Point {100 + x, 900 - (100 + y)}; };
    std::vector<CTabbedPane*> pressed;
    events.AfterEach([&](plat::ui::Event const& event) {
        if (event.type == plat::ui::EventType::LeftMouseDown)
            pressed.push_back(tabs->GetPressedTab());
    });

    User::click(screen(50, 15));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(tabs->GetSelectedIndex(), 2u);
    EXPECT_EQ(root->values.size(), 1u);
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.front(), tabs->GetTabPane(2)) << "pressed while the button is down";
    EXPECT_EQ(tabs->GetPressedTab(), nullptr) << "released";

    for (bool const disabled : {true, false}) {
        if (disabled)
            tabs->Disable();
        else
            tabs->Deactivate();
        User::click(screen(75, 15));
        test::WindowEvents::Run(0.5);
        EXPECT_EQ(tabs->GetSelectedIndex(), 2u);
        tabs->Enable();
        tabs->Activate();
    }
    User::click(screen(60, 40));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(tabs->GetSelectedIndex(), 2u) << "a click in the page";
    EXPECT_EQ(root->values.size(), 1u);
}

// The flyout box of a selected tab with a menu opens it below the box,
// its choice going to the tab, the box pressed meanwhile; a click on the
// box that closed the menu does not open it again.
TEST_F(CTabbedFrameTest, TheFlyoutBoxOpensTheSelectedTabsMenu)
{
    CTabbedFrame* const tabs = Frame(CRectL(0, 0, 200, 100), {"ab", "cd"});
    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    ClosingMenu menu(CString("Options"), CMenuID("test/tabs/menu"), kOn);
    new CCommandItem(&menu, CString("Reset"), CItemID("test/tabs/reset"), kOn);
    auto const opened = [] { return plat::testing::Menus::opened().size(); };
    auto const click = [&](double time) {
        return CMouseClick(CPointD(190, 8), CKeyboardMod(), CSystemTime(time), kID_PrimaryButton);
    };

    tabs->Click(click(1.0));
    EXPECT_EQ(opened(), 0u) << "no menu";
    tabs->GetTabPane(2)->SetFlyoutMenu(&menu);
    tabs->Click(click(1.0));
    EXPECT_EQ(opened(), 0u) << "the menu of a tab not selected";

    tabs->GetTabPane(1)->SetFlyoutMenu(&menu);
    CFlags<unsigned int> state;
    User::chooseMenuEntry(0);
    tabs->SetPopupState(CTabbedFrame::kPopupRollover, true);
    root->commands.clear();
    tabs->Click(click(2.0));
    ASSERT_EQ(opened(), 1u);
    CPointD below(181 + 1, 19);
    tabs->LocalToGlobal(below);
    EXPECT_EQ(plat::testing::Menus::opened()[0].location.x, below.x);
    EXPECT_EQ(root->commands, std::vector<CObjID> {CObjID("test/tabs/reset")}) << "through the tab";
    tabs->GetPopupState(state);
    EXPECT_EQ(state.Get(), 0u) << "neither open nor rolled over after";

    // The click that closed it: the menu does not open again.
    tabs->Click(click(double(menu.closedAt)));
    EXPECT_EQ(opened(), 1u);
    User::dismissMenu();
    tabs->Click(click(double(menu.closedAt) + 1.0));
    EXPECT_EQ(opened(), 2u);
}

// Rollover and popup state redraw only what changed, and only while the
// frame shows; leaving clears both.
TEST_F(CTabbedFrameTest, RolloverAndPopupStateRedrawWhatChanged)
{
    CTabbedFrame* const tabs = Frame(CRectL(10, 20, 210, 120), {"ab", "cd"});
    ClosingMenu menu(CString("Options"), CMenuID("test/tabs/menu"), 0);
    tabs->GetTabPane(1)->SetFlyoutMenu(&menu);
    TakeInvalid();
    auto const state = [&] {
        CFlags<unsigned int> flags;
        tabs->GetPopupState(flags);
        return flags.Get();
    };
    auto const at = [](double x, double y) { return CMouseState(CPointD(x, y), CKeyboardMod(), CSystemTime(1.0)); };

    tabs->MouseEnter(at(35, 5)); // over tab 2
    EXPECT_EQ(tabs->GetRolloverIndex(), 2u);
    EXPECT_EQ(TakeInvalid().GetBounds(), CRectL(10, 20, 210, 38)) << "the header";
    tabs->MouseMove(at(36, 6));
    EXPECT_TRUE(TakeInvalid().IsEmpty()) << "the same tab";
    tabs->MouseMove(at(190, 8)); // over the flyout box
    EXPECT_EQ(tabs->GetRolloverIndex(), 0u);
    EXPECT_EQ(state(), unsigned(CTabbedFrame::kPopupRollover));
    TakeInvalid();
    tabs->SetPopupState(CTabbedFrame::kPopupRollover | 0x1, true);
    EXPECT_TRUE(TakeInvalid().IsEmpty()) << "only bits 2 and 4 count";
    tabs->MouseLeave();
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(TakeInvalid().GetBounds(), CRectL(191, 21, 209, 39)) << "the box";
    tabs->Hide();
    TakeInvalid();
    tabs->SetPopupState(CTabbedFrame::kPopupOpen, true);
    tabs->SetTabRollover(1, true);
    EXPECT_TRUE(TakeInvalid().IsEmpty()) << "hidden";
    EXPECT_EQ(state(), unsigned(CTabbedFrame::kPopupOpen));
}

// Icon-bar tabs show their tips (the able kind, else the title); text tabs
// and pages none.
TEST_F(CTabbedFrameTest, IconBarTabsShowTips)
{
    CTabbedFrame* const icons = Frame(CRectL(0, 0, 200, 100), {"One", "Two"}, kTabStyle_IconBar);
    CTabbedFrame* const text = Frame(CRectL(0, 0, 200, 100), {"One", "Two"});
    auto const at = [](double x, double y) { return CMouseState(CPointD(x, y), CKeyboardMod(), CSystemTime(1.0)); };
    CTabbedPane* const two = icons->GetTabPane(2);
    CTip* const title = two->FindTip(1, 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(test::Text(title->GetText()), "Two");

    icons->SetTip(at(30, 10));
    EXPECT_EQ(CTip::GetCurrentTip(), title);
    CTip* const able = two->AddTip(CString("Two, able"), 2);
    CTip* const unable = two->AddTip(CString("Two, disabled"), 3);
    icons->SetTip(at(30, 10));
    EXPECT_EQ(CTip::GetCurrentTip(), able);
    icons->Disable();
    icons->SetTip(at(30, 10));
    EXPECT_EQ(CTip::GetCurrentTip(), unable);
    icons->SetTip(at(150, 10));
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr) << "no tab there";

    text->SetTip(at(10, 5));
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    icons->Enable();
    icons->SetTip(at(30, 10));
    two->SetTip(at(5, 5));
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr) << "a page";

    // A tip's rectangle is the tab's, in the page's coordinates.
    two->SetEnclosureView(CRectL(2, 45, 198, 98));
    CRectL rect;
    two->CalcTipRect(title, rect);
    EXPECT_EQ(rect, CRectL(27 - 2, 2 - 45, 49 - 2, 26 - 45));
}

// The eraser: the frame's background, else its parent's, else the tab face
// from (0, 0).
TEST_F(CTabbedFrameTest, ErasesWithTheTabFaceUnlessABackgroundIsSet)
{
    CTabbedFrame* const tabs = Frame(CRectL(0, 0, 200, 100), {"a"});
    CBrush const own(CColor(0x112233), kDrawMode_Normal);
    CBrush const parents(CColor(0x445566), kDrawMode_Normal);
    CPointL origin(5, 5);
    EXPECT_TRUE(tabs->GetEraser(&origin).Equals(CDrawTools::Get(true)->Brush_TabFaceFront()));
    EXPECT_EQ(origin, CPointL(0, 0));
    root->SetBackgroundColor(parents, true);
    EXPECT_TRUE(tabs->GetEraser(nullptr).Equals(parents));
    tabs->SetBackgroundColor(own, true);
    EXPECT_TRUE(tabs->GetEraser(nullptr).Equals(own));
    tabs->Disable();
    EXPECT_TRUE(tabs->GetEraser(nullptr).Equals(CDrawTools::Get(true)->Brush_TabFaceFront()))
        << "no background for the disabled state";
}

// Built from a layout: the style and the first page from the layout; the
// margins leave the border and the tab row above the pages (which the
// layout stacks), the frame takes the border and the row besides them.
TEST_F(CTabbedFrameTest, IsBuiltAndMeasuredFromALayout)
{
    struct Case {
        char const* layout;
        ETabStyle style;
        CPointL size;
        CPointL page;
    } const cases[] = {
        {"CTabbedFrame(case_id: 'T2') { CTabbedPane(view_id: 'T1', title: 'One', width: 50, height: 20); "
         "CTabbedPane(view_id: 'T2', title: 'Two', width: 50, height: 20); }",
         kTabStyle_Default, CPointL(54, 62), CPointL(2, 20)},
        {"CTabbedFrame(tab_style: kTabStyle_IconBar, case_id: 'T2') { CTabbedPane(view_id: 'T1', title: 'One', "
         "width: 50, height: 20); CTabbedPane(view_id: 'T2', title: 'Two', width: 50, height: 20, "
         "view_tip: 'Second'); }",
         kTabStyle_IconBar, CPointL(54, 87), CPointL(2, 45)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* const tabs = dynamic_cast<CTabbedFrame*>(MakeLyxaPane(c.layout, *root, nullptr));
        ASSERT_NE(tabs, nullptr);
        root->InitializeHierarchy();
        EXPECT_EQ(tabs->GetTabStyle(), c.style);
        EXPECT_EQ(tabs->GetSelectedIndex(), 2u);
        EXPECT_FALSE(tabs->GetTabPane(1)->IsShown());
        EXPECT_TRUE(tabs->IsTargetView());
        CRectL frame;
        tabs->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), c.size);
        tabs->GetTabPane(1)->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.left, frame.top), c.page);
        CTip* const tip = tabs->GetTabPane(2)->FindTip(1, 1);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(test::Text(tip->GetText()), c.style == kTabStyle_IconBar ? "Second" : "Two");
        delete tabs;
    }
}

// Drawn: the body in the face while a visible tab is selected, behind the
// tabs' colour once the last visible tab is hidden; the one-pixel border in
// the tab border colour.
TEST_F(CTabbedFrameTest, TheBodyShowsWhetherATabIsSelected)
{
    CTabbedFrame* const tabs = Frame(CRectL(10, 10, 210, 110), {"ab", "cd"});
    CDrawTools* const tools = CDrawTools::Get(true);
    auto const ink = [&](int x, int y) {
        root->InvalidateAll();
        root->Display();
        return root->Raster().At(x, y) & 0xFFFFFF;
    };
    EXPECT_EQ(ink(100, 80), tools->Color_TabForeground().Get() & 0xFFFFFF);
    EXPECT_EQ(ink(10, 50), tools->Color_TabBorderFront().Get() & 0xFFFFFF);
    tabs->SetTabVisibleIndex(2, false);
    tabs->SetTabVisibleIndex(1, false);
    EXPECT_EQ(tabs->GetSelectedPane(), nullptr);
    EXPECT_EQ(ink(100, 80), tools->Color_TabBackground().Get() & 0xFFFFFF);
    tabs->SetTabVisibleIndex(2, true);
    EXPECT_EQ(ink(100, 80), tools->Color_TabBackground().Get() & 0xFFFFFF) << "the face behind a tab unselected";
    ASSERT_NE(tools->Color_TabBackground(), tools->Color_TabForeground());
}

} // namespace
} // namespace Dravon
