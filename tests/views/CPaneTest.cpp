#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyboardMod.h"
#include "core/CObjID.h"
#include "core/CSystemTime.h"
#include "views/CPane.h"
#include "views/DrawingFixtures.h"
#include "views/ViewFixtures.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

using test::Log;
using test::LoggingPane;

// A root placed at (100, 50) of its port.
class Root : public test::Root {
public:
    explicit Root(CRectL const& frame = CRectL(100, 50, 400, 250)) : test::Root(frame) {}
};

// Visibility and ability each take the view's own flag and its parent
// chain's; only real changes reach the hooks, and a pane hidden by itself
// stays hidden when its parent is shown again.
TEST(CPane, VisibilityAndAbilityPassDownTheTree)
{
    Log log;
    Root root;
    auto* const group = new LoggingPane(root, CRectL(0, 0, 100, 100), log, "group");
    auto* const shown = new LoggingPane(*group, CRectL(0, 0, 10, 10), log, "shown");
    auto* const hidden = new LoggingPane(*group, CRectL(0, 0, 10, 10), log, "hidden", CView::kView_Invisible);
    auto* const disabled = new LoggingPane(*group, CRectL(0, 0, 10, 10), log, "disabled", CView::kView_Disabled);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(hidden->IsSeen());
    EXPECT_FALSE(disabled->IsAble());

    group->Hide();
    EXPECT_EQ(log, (Log {"shown hide", "disabled hide", "group hide"}));
    EXPECT_FALSE(shown->IsVisible());
    EXPECT_TRUE(shown->IsShown());
    log.clear();
    group->Show();
    EXPECT_EQ(log, (Log {"group show", "shown show", "disabled show"}));
    EXPECT_FALSE(hidden->IsVisible());
    log.clear();
    group->Show();
    EXPECT_TRUE(log.empty());

    group->Disable();
    EXPECT_EQ(log, (Log {"shown disable", "hidden disable", "group disable"}));
    EXPECT_TRUE(shown->IsEnabled());
    EXPECT_FALSE(shown->IsAble());
    log.clear();
    group->Enable();
    EXPECT_EQ(log, (Log {"group enable", "shown enable", "hidden enable"}));
    EXPECT_FALSE(disabled->IsAble());
    log.clear();
}

// A pane takes its parent's passed-down state when it is attached, and the
// view's targeting follows from what it is and whether it can be used.
TEST(CPane, APaneTakesItsParentsStateAndTargetsWhenUsable)
{
    Log log;
    Root root;
    root.Activate();
    root.SetMaximized();
    auto* const field = new LoggingPane(root, CRectL(0, 0, 10, 10), log, "field", CView::kView_TabStop);
    EXPECT_TRUE(field->IsActive());
    EXPECT_TRUE(field->IsMaximized());
    EXPECT_TRUE(field->IsTargetView());
    EXPECT_TRUE(field->IsBullseyeView());
    EXPECT_TRUE(field->CanTarget());
    EXPECT_TRUE(field->CanBullseye());
    field->Disable();
    EXPECT_FALSE(field->CanTarget());
    EXPECT_FALSE(field->CanBullseye());

    // Taken out of the tree, it can no longer take the focus.
    field->Enable();
    root.RemoveChild(field);
    EXPECT_FALSE(field->CanBullseye());
    EXPECT_EQ(field->GetParent(), nullptr);
    delete field;
}

// Children are kept in order, inserted at a clamped index; a pane deleted
// leaves its parent; a view deleted deletes its children, the last first.
TEST(CPane, TheTreeOwnsItsChildren)
{
    Log log;
    {
        Root root;
        auto* const a = new LoggingPane(root, CRectL(), log, "a");
        auto* const b = new LoggingPane(root, CRectL(), log, "b");
        auto* const c = new LoggingPane(root, CRectL(), log, "c");
        root.RemoveChild(c);
        root.InsertChild(99, c);
        root.RemoveChild(a);
        root.InsertChild(0, a);
        root.InsertChild(0, nullptr);
        ASSERT_EQ(root.ChildCount(), 3u);
        EXPECT_EQ(root.GetChild(0), a);
        EXPECT_EQ(root.GetChild(1), b);
        EXPECT_EQ(root.GetChildIndex(c), 2u);
        EXPECT_EQ(b->GetParent(), &root);

        delete b;
        EXPECT_EQ(root.ChildCount(), 2u);
        EXPECT_EQ(root.GetChildIndex(b), 2u);
        EXPECT_EQ(root.GetChild(1), c);
        log.clear();
    }
    EXPECT_EQ(log, (Log {"c deleted", "a deleted"}));
}

// Local coordinates reach global ones through each place in the parent,
// less the view's own scroll (the top-left of its rectangle).
TEST(CPane, LocalToGlobalAddsEveryPlaceUpTheTree)
{
    Root root;
    auto* const group = new CPane(root, CRectL(10, 20, 110, 120), 0, 0, CObjID());
    auto* const leaf = new CPane(*group, CRectL(5, 6, 25, 16), 0, 0, CObjID());
    CRectL rect;
    leaf->GetView(rect);
    EXPECT_EQ(rect, CRectL(0, 0, 20, 10));
    leaf->LocalToGlobal(rect);
    EXPECT_EQ(rect, CRectL(115, 76, 135, 86));
    CPointL point(1, 2);
    group->LocalToGlobal(point);
    EXPECT_EQ(point, CPointL(111, 72));
    EXPECT_EQ(leaf->GetWindow(), nullptr);
}

// A view that stops being visible, or goes, is no longer under the mouse.
TEST(CPane, AHiddenViewIsNoLongerTheMouseView)
{
    Root root;
    auto* const group = new CPane(root, CRectL(0, 0, 50, 50), 0, 0, CObjID());
    auto* const leaf = new CPane(*group, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    CView::SetMouseView(leaf);
    group->Hide();
    EXPECT_EQ(CView::GetMouseView(), nullptr);
    group->Show();
    CView::SetMouseView(leaf);
    delete group;
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

// The constructor with an index inserts there; the bounds take the frame's
// size unless given.
TEST(CPane, ConstructorsPlaceThePaneAmongItsSiblings)
{
    Root root;
    auto* const last = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    auto* const first = new CPane(root, 0u, CRectL(5, 5, 25, 15), 0, kBind_Scrollable, 40, 30, CObjID());
    EXPECT_EQ(root.GetChild(0), first);
    EXPECT_EQ(root.GetChild(1), last);
    EXPECT_EQ(first->GetPaneIndex(), 0u);
    CRectL bounds;
    first->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 40, 30));
    last->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 10, 10));
}

// Without a border all three regions are the view rectangle; the visible
// plane is what the parent shows less the siblings in front; a detached
// pane has no port offset and no enclosure.
TEST(CPane, RegionsAndTheVisiblePlane)
{
    Root root(CRectL(0, 0, 100, 100));
    auto* const front = new CPane(root, CRectL(0, 0, 30, 100), 0, 0, CObjID());
    auto* const back = new CPane(root, CRectL(20, 10, 60, 50), 0, 0, CObjID());
    CRegion region;
    back->GetPaneRegion(region);
    EXPECT_TRUE(region.Equals(CRegion(CRectL(0, 0, 40, 40))));
    back->GetViewRegion(region);
    EXPECT_TRUE(region.Equals(CRegion(CRectL(0, 0, 40, 40))));
    back->GetVisibleView(region);
    EXPECT_TRUE(region.Equals(CRegion(CRectL(10, 0, 40, 40))));
    front->Hide();
    back->GetVisiblePane(region);
    EXPECT_TRUE(region.Equals(CRegion(CRectL(0, 0, 40, 40)))) << "a hidden sibling covers nothing";

    root.RemoveChild(back);
    EXPECT_EQ(back->LocalToPortOffset(), CPointL(0, 0));
    CRectL enclosure(1, 1, 1, 1);
    back->GetEnclosureBounds(enclosure);
    EXPECT_EQ(enclosure, CRectL());
    back->GetVisibleView(region);
    EXPECT_TRUE(region.Equals(CRegion(CRectL(0, 0, 40, 40)))) << "untouched by a plane it does not have";
    delete back;
}

// A subtree moved to another root belongs to that root all the way down:
// no view keeps a root that may go away.
TEST(CPane, AMovedSubtreeTakesItsNewRoot)
{
    CContext first(nullptr, CRectL(0, 0, 50, 50), 0, CObjID());
    auto* const group = new CPane(first, CRectL(0, 0, 20, 20), 0, 0, CObjID());
    auto* const leaf = new CPane(*group, CRectL(0, 0, 5, 5), 0, 0, CObjID());
    {
        CContext second(nullptr, CRectL(0, 0, 50, 50), 0, CObjID());
        second.AppendChild(group);
        EXPECT_EQ(first.ChildCount(), 0u);
        EXPECT_EQ(leaf->GetContext(), &second);
        EXPECT_EQ(leaf->GetPort(), static_cast<CSystemPort*>(&second));
        second.RemoveChild(group);
        EXPECT_EQ(leaf->GetContext(), nullptr);
    }
    first.AppendChild(group);
    EXPECT_EQ(leaf->GetContext(), &first);
}

// A pane that may refuse to give up the focus, and counts the selections
// that come with taking it.
class HotKeyPane : public CPane {
public:
    HotKeyPane(CView& parent, unsigned int options) : CPane(parent, CRectL(0, 0, 10, 10), options, 0, CObjID()) {}
    bool refuses = false;
    int selected = 0;
    bool ConfirmSurrender(bool) override { return !refuses; }
    void BullseyeSelect() override { ++selected; }
};

// A pressed hot key gives a usable pane the focus, selecting what it holds;
// a pane that is hidden, inactive or disabled does nothing, and one that
// cannot take the focus or has it already answers true.
TEST(CPane, AHotKeyGivesAUsablePaneTheFocus)
{
    struct Case {
        char const* name;
        unsigned int options;
        bool active;
        bool focusFirst;
        bool othersRefuse;
        bool handled;
        bool focused;
    };
    constexpr unsigned int kStop = CView::kView_Target | CView::kView_TabStop;
    Case const cases[] = {
        {"usable", kStop, true, false, false, true, true},
        {"hidden", kStop | CView::kView_Invisible, true, false, false, false, false},
        {"inactive", kStop, false, false, false, false, false},
        {"disabled", kStop | CView::kView_Disabled, true, false, false, false, false},
        {"no focus to take", CView::kView_Target, true, false, false, true, false},
        {"already focused", kStop, true, true, false, true, true},
        {"the focus will not go", kStop, true, false, true, false, false},
    };
    CKeyboardMessage const key(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(), CSystemTime(0.0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        test::Root root(CRectL(0, 0, 100, 100), CView::kView_Target);
        if (c.active)
            root.Activate();
        auto* const other = new HotKeyPane(root, kStop);
        auto* const pane = new HotKeyPane(root, c.options);
        if (c.active)
            ASSERT_TRUE(other->BecomeBullseye(true));
        if (c.focusFirst)
            ASSERT_TRUE(pane->BecomeBullseye(true));
        other->refuses = c.othersRefuse;
        int const selectedBefore = pane->selected;
        EXPECT_EQ(pane->HandleHotKey(key), c.handled);
        EXPECT_EQ(pane->IsBullseye(), c.focused);
        EXPECT_EQ(pane->selected - selectedBefore, c.handled && c.focused && !c.focusFirst ? 1 : 0);
        other->refuses = false;
    }
}

// The hot key is the pane's until changed; none is 0. A plain pane cannot
// be scrubbed.
TEST(CPane, AHotKeyIsKeptAndPlainPanesAreNotScrubbed)
{
    Root root;
    auto* const pane = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    EXPECT_FALSE(pane->HasHotKey());
    for (unsigned int const key : {5u, 7u, 0u, 5u}) {
        pane->SetHotKey(key);
        EXPECT_EQ(pane->GetHotKey(), key);
        EXPECT_EQ(pane->HasHotKey(), key != 0);
    }
    EXPECT_FALSE(pane->CanScrub());
    pane->Scrub(CMouseState(), 3.0, 7);
    root.RemoveChild(pane);
    EXPECT_EQ(pane->GetHotKey(), 5u) << "a detached pane keeps its key";
    delete pane;
}

// A plain pane draws what lies behind it: its parent's content, through
// the parent's own drawing.
class CPaneDrawingTest : public test::UITest {};

TEST_F(CPaneDrawingTest, APlainPaneShowsItsParentsContent)
{
    test::PaintLog log;
    test::SwatchRoot root(100, 60, log);
    auto* const plain = new CPane(root, CRectL(10, 10, 40, 40), 0, 0, CObjID());
    new test::Swatch(*plain, CRectL(5, 5, 15, 15), 0xFF0000, log, "inside");
    root.InvalidateView();
    root.Display();
    std::vector<std::string> names;
    for (auto const& painted : log)
        names.push_back(painted.name);
    EXPECT_EQ(names, (std::vector<std::string> {"inside", "root", "root"}));
    CRegion behind(CRectL(10, 10, 40, 40));
    CRegion::DifferenceF(behind, CRegion(CRectL(15, 15, 25, 25)), behind);
    EXPECT_TRUE(log[1].region.Equals(behind)) << "behind the plain pane, less its child";
}

} // namespace
} // namespace Dravon
