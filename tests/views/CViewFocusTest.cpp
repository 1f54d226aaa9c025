// Keyboard focus and tab navigation: Tab and Shift-Tab through the tab stops
// of a tree in order, wrapping at the root; what the Tab rule leaves alone;
// a focus that will not give way.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "plat/ui/KeyCodes.h"
#include "views/CPane.h"
#include "views/ViewFixtures.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {
namespace {

using test::Root;

// Tab as the keyboard types it, with modifiers.
CKeyboardMessage Tab(unsigned int modifiers = 0)
{
    return CKeyboardMessage(kMsg_KeyChar, CKeyboardKey(plat::ui::kKeyTab, 9), CKeyboardMod(modifiers),
                            CSystemTime(0.0));
}

// The key as it reaches the focus: up the messenger chain from there.
bool Type(CKeyboardMessage const& message)
{
    CMessenger* const focus = CMessenger::Bullseye();
    return focus != nullptr && focus->ReceiveKeyboard(message);
}

// A pane that may refuse to give up the focus.
class FocusPane : public CPane {
public:
    FocusPane(CView& parent, CRectL const& frame, unsigned int options) : CPane(parent, frame, options, 0, CObjID()) {}
    bool refuses = false;
    bool ConfirmSurrender(bool) override { return !refuses; }
};

// A tree drawn at random: every view a target, some tab stops, some hidden
// or disabled. A tab stop may hold children, none of them tab stops.
struct RandomTree {
    explicit RandomTree(std::mt19937& random) : root(CRectL(0, 0, 400, 400), CView::kView_Target)
    {
        root.Activate();
        Grow(root, 0, false, random);
    }
    // The panes go before the root, each after the ones made inside it.
    ~RandomTree()
    {
        while (!panes.empty())
            panes.pop_back();
    }
    RandomTree(RandomTree const&) = delete;
    RandomTree& operator=(RandomTree const&) = delete;

    void Grow(CView& parent, int depth, bool underStop, std::mt19937& random)
    {
        int const children = depth == 0 ? 4 : int(random() % (depth < 3 ? 4 : 1));
        for (int i = 0; i < children; ++i) {
            unsigned int options = CView::kView_Target;
            bool const stop = !underStop && random() % 2 == 0;
            if (stop)
                options |= CView::kView_TabStop;
            if (random() % 8 == 0)
                options |= CView::kView_Invisible;
            if (random() % 8 == 0)
                options |= CView::kView_Disabled;
            panes.push_back(std::make_unique<FocusPane>(parent, CRectL(0, 0, 10, 10), options));
            Grow(*panes.back(), depth + 1, underStop || stop, random);
        }
    }

    // The tab stops that may take the focus, in a pre-order walk: a view
    // counts when it and every view above it is visible and enabled.
    void Stops(CView& view, bool usable, std::vector<CView*>& stops) const
    {
        usable = usable && view.IsShown() && view.IsEnabled();
        if (!usable)
            return;
        if (view.IsTabStopView()) {
            stops.push_back(&view);
            return;
        }
        for (unsigned int i = 0; i < view.ChildCount(); ++i)
            Stops(*view.GetChild(i), usable, stops);
    }

    Root root;
    std::vector<std::unique_ptr<FocusPane>> panes;
};

// On random trees Tab visits the usable tab stops in the order of a pre-order
// walk, from the last back to the first, and Shift-Tab the other way.
TEST(CViewFocus, TabAndShiftTabVisitTheStopsInTreeOrderAndWrap)
{
    std::mt19937 random(46);
    int trees = 0;
    for (int attempt = 0; attempt < 200 && trees < 40; ++attempt) {
        RandomTree tree(random);
        std::vector<CView*> stops;
        tree.Stops(tree.root, true, stops);
        if (stops.size() < 2)
            continue;
        ++trees;
        SCOPED_TRACE("tree " + std::to_string(trees));
        ASSERT_TRUE(stops.front()->BecomeBullseye(false));
        for (std::size_t step = 1; step <= stops.size(); ++step) {
            EXPECT_TRUE(Type(Tab()));
            ASSERT_EQ(CMessenger::Bullseye(), stops[step % stops.size()]) << "Tab " << step;
        }
        for (std::size_t step = 1; step <= stops.size(); ++step) {
            EXPECT_TRUE(Type(Tab(CKeyboardMod::kShift)));
            ASSERT_EQ(CMessenger::Bullseye(), stops[(stops.size() - step) % stops.size()]) << "Shift-Tab " << step;
        }
    }
    EXPECT_EQ(trees, 40);
}

// A container that is itself a tab stop is where Tab lands; Shift-Tab from
// behind it goes into its last child first.
TEST(CViewFocus, AContainerStopTakesTabForItsChildren)
{
    Root root(CRectL(0, 0, 100, 100), CView::kView_Target);
    root.Activate();
    FocusPane before(root, CRectL(0, 0, 10, 10), CView::kView_TabStop);
    FocusPane container(root, CRectL(0, 0, 10, 10), CView::kView_TabStop);
    FocusPane inner(container, CRectL(0, 0, 10, 10), CView::kView_TabStop);
    FocusPane after(root, CRectL(0, 0, 10, 10), CView::kView_TabStop);

    EXPECT_EQ(root.FirstTabStop(), &before);
    EXPECT_EQ(container.FirstTabStop(), &container);
    EXPECT_EQ(container.LastTabStop(), &inner);
    ASSERT_TRUE(before.BecomeBullseye(false));
    Type(Tab());
    EXPECT_EQ(CMessenger::Bullseye(), &container);
    Type(Tab());
    EXPECT_EQ(CMessenger::Bullseye(), &inner);
    Type(Tab());
    EXPECT_EQ(CMessenger::Bullseye(), &after);
    Type(Tab(CKeyboardMod::kShift));
    EXPECT_EQ(CMessenger::Bullseye(), &inner);
    Type(Tab(CKeyboardMod::kShift));
    EXPECT_EQ(CMessenger::Bullseye(), &container);
}

// Tab with command, option or control, and any key to a view that does not
// navigate, goes on up the chain unhandled; a focus that refuses to give way
// keeps it, the key used up; with no stop to go to the key is used up too.
TEST(CViewFocus, WhatTheTabRuleLeavesAlone)
{
    Root root(CRectL(0, 0, 100, 100), CView::kView_Target);
    root.Activate();
    FocusPane first(root, CRectL(0, 0, 10, 10), CView::kView_TabStop);
    FocusPane second(root, CRectL(0, 0, 10, 10), CView::kView_TabStop | CView::kView_NoTabNavigate);
    ASSERT_TRUE(first.BecomeBullseye(false));

    for (unsigned int const modifiers : {unsigned(CKeyboardMod::kCommand), unsigned(CKeyboardMod::kOption), unsigned(CKeyboardMod::kControl),
                                         unsigned(CKeyboardMod::kControl | CKeyboardMod::kShift)}) {
        EXPECT_FALSE(Type(Tab(modifiers))) << modifiers;
        EXPECT_EQ(CMessenger::Bullseye(), &first);
    }
    CKeyboardMessage const down(kMsg_KeyDown, CKeyboardKey(plat::ui::kKeyTab, 9), CKeyboardMod(), CSystemTime(0.0));
    EXPECT_FALSE(Type(down)) << "only the character moves the focus";

    EXPECT_TRUE(Type(Tab()));
    EXPECT_EQ(CMessenger::Bullseye(), &second);
    EXPECT_FALSE(second.HandleKeyboard(Tab())) << "a view that does not navigate passes Tab on";
    EXPECT_TRUE(Type(Tab())) << "its parent moves the focus instead";
    EXPECT_EQ(CMessenger::Bullseye(), &first);

    first.refuses = true;
    EXPECT_TRUE(Type(Tab()));
    EXPECT_EQ(CMessenger::Bullseye(), &first);
    first.refuses = false;

    second.Hide();
    EXPECT_TRUE(Type(Tab())) << "back to the focus itself";
    EXPECT_EQ(CMessenger::Bullseye(), &first);
    first.Disable();
    EXPECT_EQ(root.NextTabStop(nullptr, true), nullptr);
}

// Handing the focus on: PassFocusOut takes the next stop, a pane without a
// parent has none, and a view that cannot take the focus does not.
TEST(CViewFocus, HandingTheFocusOn)
{
    Root root(CRectL(0, 0, 100, 100), CView::kView_Target);
    root.Activate();
    FocusPane first(root, CRectL(0, 0, 10, 10), CView::kView_TabStop);
    FocusPane second(root, CRectL(0, 0, 10, 10), CView::kView_TabStop);
    EXPECT_TRUE(root.PassFocusOut(true));
    EXPECT_EQ(CMessenger::Bullseye(), &first);
    EXPECT_TRUE(root.PassFocusOut(false));
    EXPECT_EQ(CMessenger::Bullseye(), &second);
    second.PassFocusIn(true);
    EXPECT_EQ(CMessenger::Bullseye(), &second);

    EXPECT_EQ(first.NextTabStop(nullptr, true), &second);
    EXPECT_EQ(second.NextTabStop(nullptr, true), &first) << "wrapping at the root";
    root.RemoveChild(&second);
    EXPECT_EQ(second.NextTabStop(nullptr, true), nullptr);
    EXPECT_FALSE(second.PassFocusOut(true));
    root.InsertChild(1, &second);
}

} // namespace
} // namespace Dravon
