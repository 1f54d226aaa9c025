// The docking tabs: enclosures of stacks of docks of tabs in stand-in
// windows, with the application's side (panels and hub) from TabFixtures.
// Tab moves run as the tab events the docks post; docks share their
// enclosure's height; the scripted user clicks and drags tabs and bars.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "plat/testing/Menus.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "plat/testing/User.h"
#include "plat/ui/Event.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CSizeBox.h"
#include "views/CTabDrag.h"
#include "views/CTabEvent.h"
#include "views/TabFixtures.h"
#include "windows/CDrop.h"
#include "windows/CNonPollingTracker.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Describe;
using test::TabEnclosure;
using test::TabHub;
using test::WindowEvents;
using test::WindowRoot;

constexpr int kInfinite = 0x7FFFFFFF;

int Height(CView const& view)
{
    CRectL frame;
    view.GetView(frame);
    return frame.bottom - frame.top;
}

// The root's window stands at (100, 100) of a main screen 900 high whose
// platform y runs up.
plat::ui::Point OnScreen(double x, double y) { return {100 + x, 900 - (100 + y)}; }

// An enclosure of the hub's first stack in the root's window, shown and
// active; a snapping one has its stack bound to it and its docks placed
// first.
TabEnclosure* ShowEnclosure(WindowRoot& root, CRectL const& frame, TabHub& hub, bool snaps)
{
    root.GetOSWindow()->makeKeyAndOrderFront();
    root.Activate();
    auto* const enclosure = new TabEnclosure(root, frame, 0, &hub);
    if (snaps) {
        enclosure->mSnaps = true;
        enclosure->GetStack()->SetBinding(0x3);
        enclosure->GetStack()->ArrangeDocks();
    }
    root.InitializeHierarchy();
    root.Display();
    return enclosure;
}

// Every tab's panel knows where the tab is, and its pane id follows its
// index.
void ExpectPanelsInPlace(CTabEnclosurePane const& enclosure)
{
    CTabStack const* const stack = enclosure.GetStack();
    ASSERT_NE(stack, nullptr);
    for (unsigned int d = 0; d < stack->DockCount(); ++d) {
        CTabDock const* const dock = stack->GetDock(d);
        EXPECT_EQ(dock->GetDockIndex(), d);
        for (unsigned int t = 0; t < dock->TabCount(); ++t) {
            CTabPane const* const tab = dock->GetTab(t);
            auto const* const panel = static_cast<test::TabPanel const*>(tab->GetPanel());
            SCOPED_TRACE(panel->mTitle);
            EXPECT_EQ(panel->mEnclosure, enclosure.EnclosureIndex());
            EXPECT_EQ(panel->mDockIndex, d);
            EXPECT_EQ(panel->mTabIndex, t);
            EXPECT_EQ(panel->mPane, tab);
            EXPECT_EQ(panel->IsSelected(), tab == dock->SelectedTab());
            EXPECT_EQ(tab->GetDock(), dock);
            EXPECT_EQ(tab->ID(), CObjID(kID_TabPane.Value() + t));
            EXPECT_EQ(tab->IsVisible(), tab == dock->SelectedTab() && !dock->IsCollapsed());
        }
    }
}

// Three enclosures: two in one window (0 and 1), one in another (2).
struct Docking {
    Docking()
    {
        hub.Add("A", 0, 0, 0, true);
        hub.Add("B", 0, 0, 1, false);
        hub.Add("C", 0, 1, 0, true);
        hub.Add("D", 0, 2, 0, true);
        hub.Add("E", 1, 0, 0, true);
        hub.Add("F", 2, 0, 0, true);
        hub.Add("G", 2, 0, 1, false);
        first.GetOSWindow()->makeKeyAndOrderFront();
        first.Activate();
        enclosures[0] = new TabEnclosure(first, CRectL(0, 0, 250, 400), 0, &hub);
        enclosures[1] = new TabEnclosure(first, CRectL(300, 0, 550, 200), 1, &hub);
        enclosures[2] = new TabEnclosure(second, CRectL(0, 0, 250, 200), 2, &hub);
        first.InitializeHierarchy();
        second.InitializeHierarchy();
    }

    CTabPane* Pane(char const* title) const { return hub.Find(title)->mPane; }
    CTabDock* Dock(int enclosure, unsigned int index) const
    {
        return enclosures[enclosure]->GetStack()->GetDock(index);
    }

    // The hub (with the panels) outlives the windows.
    TabHub hub;
    CProcess process { true };
    WindowRoot first { 600, 420 };
    WindowRoot second { 300, 300, 800, 100 };
    TabEnclosure* enclosures[3] = {};
};

class TabDockingTest : public test::UITest {};

TEST_F(TabDockingTest, EnclosuresFillTheirStacksFromTheHub)
{
    Docking docking;
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A* B|C*|D*");
    EXPECT_EQ(Describe(*docking.enclosures[1]), "E*");
    EXPECT_EQ(Describe(*docking.enclosures[2]), "F* G");
    for (TabEnclosure const* enclosure : docking.enclosures)
        ExpectPanelsInPlace(*enclosure);
    EXPECT_EQ(docking.Dock(0, 1)->ID(), CObjID(kID_TabDock.Value() + 1));
    EXPECT_EQ(docking.enclosures[2]->GetStack()->ID(), CObjID(kID_TabStack.Value() + 2));
}

// Every branch of the move: each row drops one tab (by title) on a dock of
// an enclosure with a kind, or tears it off (enclosure -1), and compares
// the docks and tabs of the three enclosures afterwards.
TEST_F(TabDockingTest, TabEventsMoveTabsAsTheirDropSays)
{
    struct Row {
        char const* name;
        char const* tab;
        int enclosure;
        unsigned int dock;
        ETabDrag kind;
        char const* first;
        char const* second;
        char const* third;
    };
    Row const rows[] = {
        {"the only tab of its enclosure onto its dock", "E", 1, 0, kTabDrag_Into, "A* B|C*|D*", "E*", "F* G"},
        {"the only tab of its dock onto it", "C", 0, 1, kTabDrag_Into, "A* B|C*|D*", "E*", "F* G"},
        {"the only tab of its dock into another", "C", 0, 0, kTabDrag_Into, "A B C*|D*", "E*", "F* G"},
        {"the only tab of its dock before the next dock", "C", 0, 2, kTabDrag_Before, "A* B|C*|D*", "E*",
         "F* G"},
        {"the only tab of its dock after its own dock", "C", 0, 1, kTabDrag_After, "A* B|C*|D*", "E*", "F* G"},
        {"the only tab of its dock to a new first dock", "C", 0, 0, kTabDrag_Before, "C*|A* B|D*", "E*", "F* G"},
        {"the only tab of its dock to a new last dock", "C", 0, 2, kTabDrag_After, "A* B|D*|C*", "E*", "F* G"},
        {"one of several after its own dock", "A", 0, 0, kTabDrag_After, "B*|A*|C*|D*", "E*", "F* G"},
        {"one of several before another dock", "A", 0, 2, kTabDrag_Before, "B*|C*|A*|D*", "E*", "F* G"},
        {"one of several onto its own dock", "B", 0, 0, kTabDrag_Into, "A B*|C*|D*", "E*", "F* G"},
        {"one of several into another dock", "A", 0, 2, kTabDrag_Into, "B*|C*|D A*", "E*", "F* G"},
        {"to another enclosure in the window", "A", 1, 0, kTabDrag_Into, "B*|C*|D*", "E A*", "F* G"},
        {"the only tab of its dock to another enclosure's new dock", "C", 1, 0, kTabDrag_After, "A* B|D*",
         "E*|C*", "F* G"},
        {"to another window", "A", 2, 0, kTabDrag_Into, "B*|C*|D*", "E*", "F G A*"},
        {"to a new dock in another window", "B", 2, 0, kTabDrag_Before, "A*|C*|D*", "E*", "B*|F* G"},
        {"the only tab of an enclosure to another", "E", 0, 1, kTabDrag_Into, "A* B|C E*|D*", "", "F* G"},
        {"torn off, one of several", "B", -1, 0, kTabDrag_None, "A*|C*|D*", "E*", "F* G"},
        {"torn off, the only tab of its dock", "C", -1, 0, kTabDrag_None, "A* B|D*", "E*", "F* G"},
        {"torn off, the only tab of its enclosure", "E", -1, 0, kTabDrag_None, "A* B|C*|D*", "E*", "F* G"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Docking docking;
        CTabPane* const pane = docking.Pane(row.tab);
        CTabDock* const target = row.enclosure < 0 ? nullptr : docking.Dock(row.enclosure, row.dock);
        CPointL const point(320, 240);
        bool const onlyInEnclosure = pane->IsOnlyTabInEnclosure();
        int const home = static_cast<test::TabPanel*>(pane->GetPanel())->mEnclosure;
        CTabEvent event(pane, target, point, row.kind);
        event.Execute();
        EXPECT_FALSE(event.IsValid()) << "it does nothing a second time";

        EXPECT_EQ(Describe(*docking.enclosures[0]), row.first);
        EXPECT_EQ(Describe(*docking.enclosures[1]), row.second);
        EXPECT_EQ(Describe(*docking.enclosures[2]), row.third);
        for (TabEnclosure const* enclosure : docking.enclosures)
            ExpectPanelsInPlace(*enclosure);

        test::TabPanel const* const panel = docking.hub.Find(row.tab);
        if (target == nullptr && onlyInEnclosure) {
            EXPECT_EQ(docking.enclosures[home]->mMoves, std::vector<CPointL> {point}) << "the enclosure moves";
            EXPECT_TRUE(docking.hub.mOpened.empty());
        } else if (target == nullptr) {
            ASSERT_EQ(docking.hub.mOpened.size(), 1u);
            EXPECT_EQ(docking.hub.mOpened[0].index, 7);
            EXPECT_EQ(docking.hub.mOpened[0].where, point);
            EXPECT_EQ(panel->mEnclosure, 7);
            EXPECT_EQ(panel->mDockIndex, 0u);
            EXPECT_TRUE(panel->IsSelected());
            EXPECT_EQ(panel->mPane, nullptr) << "its pane went with it";
        } else {
            EXPECT_EQ(docking.enclosures[home]->mEmptied, onlyInEnclosure && home != row.enclosure ? 1 : 0);
        }
        // Within one window the pane itself moves; into another, a new pane.
        if (target != nullptr && row.enclosure != 2)
            EXPECT_EQ(panel->mPane, pane);
        if (target != nullptr && row.enclosure == 2)
            EXPECT_EQ(panel->mPane->GetContext(), &docking.second);
    }
}

// A person drags the only tab of an enclosure from its window onto the dock
// of an enclosure in another window. The tab leaves its dock there (a pane
// cannot cross windows: the target makes one of its own), so that no pane
// stays listed in two docks, and both windows then close cleanly.
TEST_F(TabDockingTest, TheOnlyTabCarriedToAnotherWindowIsListedInOneDockOnly)
{
    TabHub hub;
    hub.Add("E", 1, 0, 0, true);
    hub.Add("F", 2, 0, 0, true);
    hub.Add("G", 2, 0, 1, false);
    CProcess process(true);
    auto const open = [](CRectL const& content) {
        auto window = std::make_unique<test::TestWindow>(kWin_Document, kWin_CanTarget | kWin_CanBullseye,
                                                         CWindowState(EWindowState(1), content));
        window->BuildWindow();
        window->Show();
        return window;
    };
    std::unique_ptr<test::TestWindow> source = open(CRectL(100, 100, 350, 300));
    std::unique_ptr<test::TestWindow> destination = open(CRectL(500, 100, 750, 300));
    source->Select();
    auto* const from = new TabEnclosure(*source, CRectL(0, 0, 250, 200), 1, &hub);
    auto* const to = new TabEnclosure(*destination, CRectL(0, 0, 250, 200), 2, &hub);
    source->InitializeHierarchy();
    destination->InitializeHierarchy();
    CTabDock* const target = to->GetStack()->GetDock(0);

    // E's tab is 30 wide; it is dropped in the body of F and G's dock.
    User::drag(test::ScreenPointOf(*from->GetStack()->GetDock(0), 12, 8), test::ScreenPointOf(*target, 120, 60), 0,
               8);
    test::WindowEvents::Run(1.0);

    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(Describe(*from), "") << "the tab left its dock";
    EXPECT_EQ(Describe(*to), "F G E*");
    EXPECT_EQ(from->mEmptied, 1);
    ExpectPanelsInPlace(*from);
    ExpectPanelsInPlace(*to);
    CTabPane* const moved = hub.Find("E")->mPane;
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetDock(), target);
    EXPECT_EQ(moved->GetContext(), destination.get());
    // Both windows go with nothing of the tab left behind.
    source.reset();
    destination.reset();
    User::clear();
}

// The process runs posted moves later; a move whose pane or target dock
// went meanwhile is dropped unexecuted.
TEST_F(TabDockingTest, QueuedMovesWhoseTabOrDockWentDoNothing)
{
    Docking docking;
    CTabEvent::Post(docking.Pane("C"), docking.Dock(0, 2), kTabDrag_Into);
    ASSERT_EQ(docking.process.QueuedEventCount(), 1u);
    docking.enclosures[0]->GetStack()->RemoveDock(2);
    EXPECT_EQ(docking.process.QueuedEventCount(), 0u) << "the dock's going voided the move";

    // The first move discards B (a tear-off); the second names it.
    CTabEvent::Post(docking.Pane("B"), CPointL(10, 10));
    CTabEvent::Post(docking.Pane("B"), docking.Dock(0, 1), kTabDrag_Into);
    CTabEvent::Post(docking.Pane("A"), docking.Dock(0, 1), kTabDrag_Into);
    while (docking.process.QueuedEventCount() > 0)
        docking.process.DispatchProcessEvent();
    EXPECT_EQ(Describe(*docking.enclosures[0]), "C A*");
    EXPECT_EQ(docking.hub.mOpened.size(), 1u);
    ExpectPanelsInPlace(*docking.enclosures[0]);
}

// 0.6, 0.2 and 0.2 of an enclosure 418 high: 350 to share among three
// docks of 25 pixels of strip and bar each.
TEST_F(TabDockingTest, StacksShareTheEnclosureByProportions)
{
    TabHub hub;
    hub.Add("A", 0, 0, 0, true, 210);
    hub.Add("B", 0, 1, 0, true, 70);
    hub.Add("C", 0, 2, 0, true, 70);
    CProcess process(true);
    WindowRoot root(300, 500);
    auto* const enclosure = new TabEnclosure(root, CRectL(0, 0, 250, 418), 0, &hub);
    CTabStack* const stack = enclosure->GetStack();
    auto const heights = [&] {
        std::vector<int> each;
        for (unsigned int i = 0; i < stack->DockCount(); ++i)
            each.push_back(Height(*stack->GetDock(i)));
        return each;
    };
    EXPECT_EQ(heights(), (std::vector<int> {235, 95, 95}));
    EXPECT_EQ(Height(*stack), 418);
    EXPECT_DOUBLE_EQ(stack->GetDock(0)->GetProportion(), 0.6);
    EXPECT_EQ(hub.Find("A")->mPanelSize, CPointL(250, 210)) << "the tab recorded its panel's size";

    // 25 more: 375 to share.
    enclosure->SetViewSize(250, 443);
    stack->SnapDocks();
    EXPECT_EQ(heights(), (std::vector<int> {250, 100, 100}));
    EXPECT_EQ(Height(*stack), 443);

    // A collapsed dock keeps its strip and bar; the others take its share.
    stack->GetDock(1)->Collapse();
    EXPECT_EQ(heights(), (std::vector<int> {306, 25, 119}));
    EXPECT_DOUBLE_EQ(stack->GetDock(1)->GetProportion(), 0.0);
    stack->GetDock(1)->Expand();
    EXPECT_EQ(Height(*stack->GetDock(1)), 100) << "it asks again for the height it had";
    EXPECT_EQ(Height(*stack), 443);
    ExpectPanelsInPlace(*enclosure);

    // The stack's sizes: widths of the widest least, heights with the
    // stretching last dock's limits, the largest saturating.
    CPointL size, minimum, maximum;
    EXPECT_TRUE(stack->GetSizeInfo(size, minimum, maximum));
    EXPECT_EQ(minimum.x, 100);
    EXPECT_EQ(maximum.x, 400);
    // The size is the docks' whole heights, the last bar included.
    EXPECT_EQ(size.y, 450);
    EXPECT_EQ(minimum.y, Height(*stack->GetDock(0)) + Height(*stack->GetDock(1)) + 20 + 25 - 7);
    EXPECT_EQ(maximum.y, kInfinite);
}

TEST_F(TabDockingTest, EmptyStacksAndDocksReportTheirDefaults)
{
    TabHub hub;
    CProcess process(true);
    WindowRoot root(300, 300);
    auto* const enclosure = new TabEnclosure(root, CRectL(0, 0, 250, 200), 0, &hub);
    CTabStack* const stack = enclosure->GetStack();
    ASSERT_EQ(stack->DockCount(), 1u) << "at least one dock";
    CTabDock* const dock = stack->GetDock(0);
    EXPECT_EQ(dock->GetPanelSize(), CPointL(250, 182)) << "the only empty dock stretches";
    CPointL size, minimum, maximum;
    EXPECT_TRUE(dock->GetSizeInfo(size, minimum, maximum)) << "the only dock, empty";
    EXPECT_EQ(maximum, CPointL(kInfinite, kInfinite));
    EXPECT_EQ(dock->DropKindAt(CPointD(10, 2)), kTabDrag_Into);
    stack->RemoveDock(0);
    EXPECT_FALSE(stack->GetSizeInfo(size, minimum, maximum));
    EXPECT_EQ(size, CPointL(206, 0));
    EXPECT_EQ(maximum, CPointL(kInfinite, kInfinite));
    stack->ArrangeDocks();
    EXPECT_EQ(Height(*stack), 0);
}

TEST_F(TabDockingTest, TabStripsSizeTabsByTheirTitlesAndSqueezeThemToFit)
{
    TabHub hub;
    hub.Add("", 0, 0, 0, true);
    hub.Add("Layers", 0, 0, 1, false);
    CProcess process(true);
    WindowRoot root(300, 300);
    auto* const enclosure = new TabEnclosure(root, CRectL(0, 0, 250, 200), 0, &hub);
    CTabDock* const dock = enclosure->GetStack()->GetDock(0);
    dock->UpdateTabGraphics();
    EXPECT_EQ(dock->GetTab(0)->GetTabRect(), CRectL(0, 0, 24, 18)) << "a title-less tab";
    EXPECT_EQ(dock->GetTab(1)->GetTabRect(), CRectL(24, 0, 24 + 6 * 7 + 23, 18));
    EXPECT_TRUE(dock->GetTab(1)->GetTabRegion().Contains(CPointL(30, 100))) << "one shape with the body";

    // Eight long titles in 250: each keeps 8 of the strip for every tab
    // after it, and starts at least 8 after the one before.
    for (unsigned int i = 0; i < 8; ++i)
        dock->AppendTab(hub.Add("Long panel title " + std::to_string(i), 0, 0, 2 + i, false));
    dock->UpdateTabGraphics();
    for (unsigned int i = 0; i < dock->TabCount(); ++i) {
        CRectL const& box = dock->GetTab(i)->GetTabRect();
        EXPECT_LE(box.right, 250 - 8 * static_cast<int>(dock->TabCount() - 1 - i)) << i;
        EXPECT_GE(box.left, 0);
    }
    EXPECT_LT(dock->GetTab(9)->GetTabRect().left, 250);
}

TEST_F(TabDockingTest, RemovingTabsMovesTheSelectionAndRenumbers)
{
    Docking docking;
    CTabDock* const dock = docking.Dock(0, 0);
    dock->AppendTab(docking.hub.Add("H", 0, 0, 2, false));
    dock->SetSelectedTab(dock->GetTab(2));
    EXPECT_TRUE(dock->RemoveTab(2, false));
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A B*|C*|D*") << "the tab before";
    EXPECT_TRUE(dock->RemoveTab(0, false));
    EXPECT_EQ(Describe(*docking.enclosures[0]), "B*|C*|D*");
    EXPECT_FALSE(dock->RemoveTab(5, false));
    EXPECT_TRUE(dock->RemoveTab(0, false));
    EXPECT_EQ(dock->SelectedTab(), nullptr);
    EXPECT_EQ(dock->GetPanelSize(), CPointL(206, 0));

    // A tab past the 100th keeps its id when renumbered.
    CTabPane* const pane = docking.Pane("C");
    CObjID const before = pane->ID();
    pane->SetTabIndex(100);
    EXPECT_EQ(pane->ID(), before);
    pane->SetTabIndex(0);
}

// The drop kind by where the mouse is in a dock, and what the drop posts.
TEST_F(TabDockingTest, DocksTakeDroppedTabsByTheBandTheyFallIn)
{
    Docking docking;
    struct Row {
        unsigned int dock;
        double y; // from the dock's top, or (negative) from its bottom
        ETabDrag kind;
    };
    // Docks of 105, 105 and 105 (panels 80).
    Row const rows[] = {
        {0, 3, kTabDrag_Before}, {0, 7, kTabDrag_Into}, {0, -8, kTabDrag_Into}, {0, -7, kTabDrag_After},
        {1, 3, kTabDrag_Into}, {1, -1, kTabDrag_After}, {2, -15, kTabDrag_Into}, {2, -14, kTabDrag_After},
    };
    CTabPane* const tab = docking.Pane("B");
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dock << " at " << row.y);
        CTabDock* const dock = docking.Dock(0, row.dock);
        CRectL bounds;
        dock->GetBounds(bounds);
        CPointD where(20, row.y >= 0 ? bounds.top + row.y : bounds.bottom + row.y);
        EXPECT_EQ(dock->DropKindAt(where), row.kind);
        dock->LocalToGlobal(where);
        auto drag = std::make_shared<CTabDrag>(*tab, CPointL(0, 0), *docking.Dock(0, 0));
        CDrop drop(drag, CMouseState(where));
        ASSERT_EQ(dock->DragTarget(drop), dock);
        dock->DragEnter(drop);
        dock->DragMove(drop);
        EXPECT_EQ(dock->GetDropKind(), row.kind);
        EXPECT_EQ(dock->GetDropTab(), tab);
        dock->DragDrop(drop);
        EXPECT_EQ(dock->GetDropKind(), kTabDrag_None);
    }
    // Onto its own dock only selected it; every other drop was posted.
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A B*|C*|D*");
    EXPECT_EQ(docking.process.QueuedEventCount(), 6u);
    docking.process.DispatchProcessEvent();
    ExpectPanelsInPlace(*docking.enclosures[0]);
}

TEST_F(TabDockingTest, ClicksOnTabsSelectThemAndDoubleClicksCollapse)
{
    Docking docking;
    docking.first.Display();
    WindowEvents events(docking.first);
    CTabDock* const dock = docking.Dock(0, 0);
    // B's tab starts at 24 (A is one letter: 7 + 23 = 30 wide).
    User::click(OnScreen(40, 8));
    WindowEvents::Run(1.0);
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A B*|C*|D*") << "a click that never dragged selects";
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);

    User::click(OnScreen(40, 8));
    User::click(OnScreen(40, 8));
    WindowEvents::Run(0.2);
    EXPECT_TRUE(dock->IsCollapsed());
    EXPECT_EQ(Height(*dock), 25);
    User::click(OnScreen(40, 8));
    User::click(OnScreen(40, 8));
    WindowEvents::Run(0.2);
    EXPECT_FALSE(dock->IsCollapsed());

    // The only expanded dock of an enclosure that does not snap stays.
    docking.Dock(0, 1)->Collapse();
    docking.Dock(0, 2)->Collapse();
    User::click(OnScreen(40, 8));
    User::click(OnScreen(40, 8));
    WindowEvents::Run(0.2);
    EXPECT_FALSE(dock->IsCollapsed());
}

// Dropped outside every dock, a dragged tab is torn off where it fell.
TEST_F(TabDockingTest, TabsDraggedOutsideEveryDockTearOff)
{
    Docking docking;
    docking.first.Display();
    {
        WindowEvents events(docking.first);
        User::drag(OnScreen(40, 8), OnScreen(420, 380), 0, 6);
        WindowEvents::Run(1.0);
    }
    // The application's loop ran the posted move as it waited.
    ASSERT_EQ(docking.hub.mOpened.size(), 1u);
    // The drop point less the click's offset in the dock (40, 8).
    EXPECT_EQ(docking.hub.mOpened[0].where, CPointL(100 + 420 - 40, 100 + 380 - 8));
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A*|C*|D*");

    // A hub that allows no tear-off keeps the tab.
    docking.hub.mTearOff = false;
    {
        WindowEvents events(docking.first);
        User::drag(OnScreen(10, 8), OnScreen(420, 380), 0, 6);
        WindowEvents::Run(1.0);
    }
    EXPECT_EQ(docking.hub.mOpened.size(), 1u);
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A*|C*|D*");
}

// Dragging a dock's bar: in an enclosure that does not snap the docks
// below give what the docks above take; with the spread flag off in a
// snapping one, what they cannot give the stack grows by.
TEST_F(TabDockingTest, BarDragsShareHeightsBetweenTheDocks)
{
    struct Row {
        char const* name;
        bool snaps;
        unsigned int dock;
        int dy;
        plat::ui::ModifierFlags modifiers;
        std::vector<int> heights;
        CPointL grown;
        int least = 20;
    };
    // Docks of 105 each (panels 80, at least 20 unless the row says).
    Row const rows[] = {
        {"down, the next dock gives", false, 0, 20, 0, {125, 85, 105}, {0, 0}},
        {"up, the docks above shrink in turn", false, 1, -100, 0, {65, 45, 205}, {0, 0}},
        {"down past what the docks below can give", false, 0, 200, 0, {225, 45, 45}, {0, 0}},
        {"snapping, spread: what below can give", true, 1, 100, plat::ui::kModifierOption, {105, 165, 45}, {0, 0}},
        {"snapping, not spread: the stack grows", true, 1, 100, 0, {105, 205, 45}, {0, 40}},
        // A panel that asks for less than nothing leaves its dock the strip
        // and bar; the docks above give the rest in turn.
        {"up past nothing, least heights below nothing", false, 1, -150, 0, {35, 25, 255}, {0, 0}, -200},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TabHub hub;
        for (char const* title : {"A", "B", "C"})
            hub.Add(title, 0, unsigned(title[0] - 'A'), 0, true)->mMinSize.y = row.least;
        CProcess process(true);
        WindowRoot root(300, 500);
        TabEnclosure* const enclosure = ShowEnclosure(root, CRectL(0, 0, 250, 308), hub, row.snaps);
        CTabStack* const stack = enclosure->GetStack();
        CRectL bar;
        stack->GetDock(row.dock)->GetEnclosureView(bar);
        {
            WindowEvents events(root);
            User::drag(OnScreen(125, bar.bottom - 3), OnScreen(125, bar.bottom - 3 + row.dy), row.modifiers, 5);
            WindowEvents::Run(1.0);
        }
        std::vector<int> heights;
        for (unsigned int i = 0; i < stack->DockCount(); ++i)
            heights.push_back(Height(*stack->GetDock(i)));
        EXPECT_EQ(heights, row.heights);
        CPointL grown(0, 0);
        for (CPointL const& delta : enclosure->mDeltas)
            grown = CPointL(grown.x + delta.x, grown.y + delta.y);
        EXPECT_EQ(grown, row.grown);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
    }
}

// Panels of absurd sizes lay out without overflow, and every dock keeps at
// least its strip and bar: a panel's place and the docks' places stop at the
// end of the range, the docks lie one below the other from the stack's top,
// the window draws, and the user clicks the second tab of each dock the
// window shows, collapsing the docks above (a double click) to bring those
// below into sight where the row says so. The panel's place (18 + its
// height) and the docks' places (their heights summed) used to overflow;
// then the last docks near the end of the range were left no height at all.
TEST_F(TabDockingTest, PanelsOfAbsurdSizesLeaveEveryDockItsStripAndBar)
{
    constexpr int kLarge = 1 << 30;
    constexpr int kInsets = CTabDock::kInsets;
    struct Row {
        char const* name;
        bool snaps;
        int panels;
        CPointL size, minimum, maximum;
        // Every dock's place, when the row lists them.
        std::vector<CRectL> docks;
        int stackHeight;
        int enclosureHeight = 418;
        // The docks below the window are brought into sight and clicked.
        bool reach = false;
    };
    CPointL const most(400, kInfinite);
    Row const rows[] = {
        // The one dock shares out the enclosure's 418.
        {"one panel as large as the range", false, 1, {kInfinite, kInfinite}, {100, 20}, most, {{0, 0, 250, 425}},
         418},
        {"three panels of at least 2^30", false, 3, {206, kLarge}, {100, kLarge}, most,
         {{0, 0, 250, kLarge + 25}, {0, kLarge + 25, 250, kInfinite - 25}, {0, kInfinite - 25, 250, kInfinite}},
         kInfinite, 418, true},
        // Snapping keeps the docks as they were placed; the stack is their
        // heights less the last bar.
        {"three panels of at least 2^30, snapping", true, 3, {206, kLarge}, {100, kLarge}, most,
         {{0, 0, 250, kLarge + 25}, {0, kLarge + 25, 250, kInfinite - 25}, {0, kInfinite - 25, 250, kInfinite}},
         kInfinite - 7, 418, true},
        {"three panels of at least the range", false, 3, {206, kInfinite}, {100, kInfinite}, most,
         {{0, 0, 250, kInfinite - 50}, {0, kInfinite - 50, 250, kInfinite - 25}, {0, kInfinite - 25, 250, kInfinite}},
         kInfinite, 418, true},
        {"negative heights", false, 3, {206, -80}, {100, -200}, {400, -20},
         {{0, 0, 250, 25}, {0, 25, 250, 50}, {0, 50, 250, 75}}, 68},
        {"least above most", false, 3, {206, 80}, {100, 300}, {400, 100},
         {{0, 0, 250, 325}, {0, 325, 250, 650}, {0, 650, 250, 975}}, 968, 418, true},
        {"an enclosure of no height", false, 3, {206, 80}, {100, 20}, most,
         {{0, 0, 250, 45}, {0, 45, 250, 90}, {0, 90, 250, 135}}, 128, 0},
        {"forty docks, four times what the enclosure holds", false, 40, {206, 80}, {100, 20}, most, {},
         40 * 45 - 7},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TabHub hub;
        for (int i = 0; i < row.panels; ++i) {
            for (unsigned int t = 0; t < 2; ++t) {
                test::TabPanel* const panel = hub.Add(std::string(1, char('A' + i % 26)) + std::to_string(t), 0,
                                                      unsigned(i), t, t == 0);
                panel->mPanelSize = row.size;
                panel->mMinSize = row.minimum;
                panel->mMaxSize = row.maximum;
            }
        }
        CProcess process(true);
        WindowRoot root(300, 500);
        TabEnclosure* const enclosure = ShowEnclosure(root, CRectL(0, 0, 250, row.enclosureHeight), hub, row.snaps);
        CTabStack* const stack = enclosure->GetStack();
        ASSERT_EQ(stack->DockCount(), unsigned(row.panels));
        std::vector<CRectL> docks;
        for (unsigned int i = 0; i < stack->DockCount(); ++i) {
            CRectL place;
            stack->GetDock(i)->GetEnclosureView(place);
            EXPECT_EQ(place.top, i == 0 ? 0 : docks.back().bottom) << "dock " << i << " below the one before";
            EXPECT_GE(std::int64_t(place.bottom) - place.top, kInsets) << "dock " << i << " keeps its strip and bar";
            docks.push_back(place);
        }
        if (!row.docks.empty())
            EXPECT_EQ(docks, row.docks);
        EXPECT_EQ(Height(*stack), row.stackHeight);
        CTabDock* const first = stack->GetDock(0);
        EXPECT_EQ(first->PanelBounds(kInfinite, kInfinite), CRectL(0, 18, kInfinite, kInfinite));
        CRectL place;
        first->GetTab(0)->GetEnclosureView(place);
        EXPECT_EQ(place.top, 18) << "the panel lies under the strip";

        // Each dock in sight is clicked on its second tab, which it selects;
        // then, where the row says, it is collapsed to bring the next one up.
        int const shown = std::min(row.enclosureHeight, 500);
        for (unsigned int i = 0; i < stack->DockCount(); ++i) {
            CTabDock* const dock = stack->GetDock(i);
            dock->GetEnclosureView(place);
            if (std::int64_t(place.top) + 18 > shown)
                break;
            SCOPED_TRACE(testing::Message() << "dock " << i);
            CRectL const& tab = dock->GetTab(1)->GetTabRect();
            plat::ui::Point const on = test::ViewPointOf(*dock, tab.left + 5, 8);
            {
                WindowEvents events(root);
                User::click(on);
                WindowEvents::Run(1.0);
            }
            EXPECT_EQ(dock->SelectedTab(), dock->GetTab(1));
            CRectL next;
            if (!row.reach || i + 1 == stack->DockCount())
                continue;
            stack->GetDock(i + 1)->GetEnclosureView(next);
            if (std::int64_t(next.top) + 18 <= shown)
                continue;
            {
                WindowEvents events(root);
                User::click(on);
                User::click(on);
                WindowEvents::Run(0.2);
            }
            EXPECT_TRUE(dock->IsCollapsed());
        }
        for (unsigned int i = 0; i < stack->DockCount(); ++i) {
            stack->GetDock(i)->GetEnclosureView(place);
            bool const inSight = std::int64_t(place.top) + 18 <= shown;
            EXPECT_EQ(stack->GetDock(i)->SelectedTab() == stack->GetDock(i)->GetTab(1), inSight || row.reach)
                << "dock " << i;
        }
        root.Display();
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
    }
}

TEST_F(TabDockingTest, SizeBoxesInADockStretchItUntilTheResizeEnds)
{
    Docking docking;
    CTabDock* const dock = docking.Dock(0, 1);
    EXPECT_TRUE(dock->HandleCommand(CCommandMessage(nullptr, kMsg_SizeBoxBegin)));
    EXPECT_EQ(docking.Dock(0, 0)->GetBinding().Get(), 0x21u);
    EXPECT_EQ(dock->GetBinding().Get(), 0x3u);
    EXPECT_EQ(docking.Dock(0, 2)->GetBinding().Get(), 0x81u);
    EXPECT_TRUE(dock->HandleCommand(CCommandMessage(nullptr, kMsg_SizeBoxEnd)));
    EXPECT_EQ(docking.Dock(0, 2)->GetBinding().Get(), 0x3u) << "the last dock that can change stretches";
    EXPECT_FALSE(dock->HandleCommand(CCommandMessage(nullptr, CObjID("Test/Other"))));
}

// A selected tab whose panel has a popup menu: a click in the dock's popup
// box pops it up below the box, the box pressed meanwhile.
TEST_F(TabDockingTest, ThePopupBoxPopsUpTheSelectedPanelsMenu)
{
    Docking docking;
    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    CMenu menu(CString("Panel"), CMenuID("test/tab/menu"), kOn);
    new CCommandItem(&menu, CString("Close"), CItemID("test/tab/close"), kOn);
    docking.hub.Find("A")->mPopup = &menu;
    docking.first.Display();
    WindowEvents events(docking.first);
    // The box is the dock's top-right 18 x 18: (232, 0) to (250, 18).
    User::moveTo(OnScreen(240, 8));
    WindowEvents::Run(0.1);
    EXPECT_EQ(docking.Dock(0, 0)->GetPopupState(), CTabDock::kPopupRollover);
    User::click(OnScreen(240, 8));
    User::chooseMenuEntry(0);
    WindowEvents::Run(0.2);
    ASSERT_EQ(plat::testing::Menus::opened().size(), 1u);
    // Below the box's bottom-left corner one to the right (the menu shows 4
    // lower than the point it is given).
    EXPECT_EQ(plat::testing::Menus::opened()[0].location,
              TranslateScreenCPointToCG(CPointD(100 + 233, 100 + 18 + 4)));
    EXPECT_EQ(docking.Dock(0, 0)->GetPopupState(), 0u) << "closed, without rollover";
    EXPECT_EQ(Describe(*docking.enclosures[0]), "A* B|C*|D*") << "no tab was clicked";
    docking.hub.Find("A")->mPopup = nullptr;
}

// Layouts build an enclosure pane without a hub, and tab panes in a dock
// for the panel the layout is given.
TEST_F(TabDockingTest, LayoutsBuildEnclosuresAndTabPanes)
{
    Docking docking;
    auto* const bare = dynamic_cast<CTabEnclosurePane*>(MakeLyxaPane(
        "CTabEnclosurePane(view_id: 'Test/Enclosure', enclosure_index: 3, width: 120, height: 90);", docking.first,
        nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->EnclosureIndex(), 3);
    EXPECT_EQ(bare->GetStack(), nullptr);
    EXPECT_EQ(bare->GetHub(), nullptr);
    EXPECT_TRUE(bare->IsTargetView());

    CTabDock* const dock = docking.Dock(0, 1);
    test::TabPanel* const panel = docking.hub.Add("L", 0, 1, 1, false);
    auto* const pane = dynamic_cast<CTabPane*>(MakeLyxaPane(
        "CTabPane(width: kTab_DefaultPanelWidth, height: kTab_DefaultPanelHeight, panel_min_y: 40,"
        " panel_max_y: 300);",
        *dock, panel));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetDock(), dock);
    EXPECT_EQ(pane->GetPanel(), panel);
    EXPECT_EQ(pane->GetHub(), &docking.hub);
    EXPECT_EQ(pane->GetTabIndex(), 1u);
    EXPECT_FALSE(pane->IsShown()) << "a tab starts hidden";
    CRectL frame;
    pane->GetEnclosureView(frame);
    EXPECT_EQ(frame, dock->PanelBounds(206, 96));
    EXPECT_EQ(panel->mMinSize, CPointL(206, 40));
    EXPECT_EQ(panel->mMaxSize, CPointL(206, 300));
}

// A window of three docks: a strip of three tabs over the selected one's
// body, a dock of one tab, and a collapsed dock showing its strip and bar.
TEST_F(TabDockingTest, DocksDrawTheirStripsBodiesAndBars)
{
    test::BundleArtwork const artwork;
    TabHub hub;
    hub.Add("Layers", 0, 0, 0, true, 90);
    hub.Add("Channels", 0, 0, 1, false, 90);
    hub.Add("", 0, 0, 2, false, 90);
    hub.Add("History", 0, 1, 0, true, 60);
    hub.Add("Info", 0, 2, 0, true, 60);
    // Room for the title between the tab's rounded and slanted ends.
    for (auto const& panel : hub.mPanels)
        panel->mSizingPad = panel->mTitle.empty() ? "" : "  ";
    CProcess process(true);
    WindowRoot root(260, 240);
    root.GetOSWindow()->makeKeyAndOrderFront();
    root.Activate();
    auto* const enclosure = new TabEnclosure(root, CRectL(0, 0, 260, 240), 0, &hub);
    CTabStack* const stack = enclosure->GetStack();
    stack->GetDock(2)->Collapse();
    root.InitializeHierarchy();
    root.Display();
    test::ArgbRaster const raster = root.Raster();

    CDrawTools* const tools = CDrawTools::Get(true);
    auto const opaque = [](CColor color) { return 0xFF000000u | (color.Get() & 0xFFFFFFu); };
    CRectL first;
    stack->GetDock(0)->GetEnclosureView(first);
    CRectL const& selected = stack->GetDock(0)->GetTab(0)->GetTabRect();
    EXPECT_EQ(raster.At(250, 5), opaque(tools->Color_TabBackground())) << "the strip right of the tabs";
    EXPECT_EQ(raster.At(selected.left + 25, 9), 0xFFFFFFFFu) << "the selected tab's face";
    EXPECT_EQ(raster.At(120, 60), opaque(tools->Color_TabForeground())) << "the body";
    EXPECT_EQ(raster.At(200, first.bottom - 7), opaque(tools->Color_3DDarkShadow())) << "the bar's top row";
    EXPECT_EQ(raster.At(200, first.bottom - 4), opaque(tools->Color_3DHighlight()));
    EXPECT_EQ(raster.At(130, first.bottom - 5), opaque(tools->Color_3DShadow())) << "the grip";
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/tab-docks.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/tab-docks.png"));
}

} // namespace
} // namespace Dravon
