#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CObjID.h"
#include "views/CPane.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;

// A pane that logs what really happens to it, and its end.
class LoggingPane : public CPane {
public:
    LoggingPane(CView& parent, CRectL const& frame, Log& log, std::string name, unsigned int options = 0)
        : CPane(parent, frame, options, 0, CObjID()), mLog(log), mName(std::move(name))
    {
    }
    ~LoggingPane() override { mLog.push_back(mName + " deleted"); }

protected:
    void DoShow() override { mLog.push_back(mName + " show"); }
    void DoHide() override { mLog.push_back(mName + " hide"); }
    void DoEnable() override { mLog.push_back(mName + " enable"); }
    void DoDisable() override { mLog.push_back(mName + " disable"); }

private:
    Log& mLog;
    std::string mName;
};

// The root of a tree that is seen and capable, as a window is.
class Root : public CView {
public:
    Root() : CView(nullptr, nullptr, CRectL(100, 50, 400, 250), 0, 0, 0, 0, CObjID())
    {
        SetStateBits(kStateSeen | kStateCapable, true);
    }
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

} // namespace
} // namespace Dravon
