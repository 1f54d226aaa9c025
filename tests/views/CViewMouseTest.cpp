// Mouse input through the view tree: which view a move or a click reaches,
// with what clip, what it does to the focus, how clicks are counted, the
// mouse view with its tip and help text, and the wheel.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyboardMod.h"
#include "graphics/CSaveGraphicsPort.h"
#include "plat/testing/Cursors.h"
#include "plat/ui/Cursor.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/ViewFixtures.h"
#include "windows/CMouseState.h"
#include "windows/CTip.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::Log;
using test::WindowRoot;

std::string Text(CRectL const& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

// What the panes of a test share: the log, how MultiClick answers, and
// whether the focus refuses to give way.
struct Shared {
    Log log;
    bool multiAnswer = false;
};

// A pane that logs, under its name, the mouse hooks it hears; a click notes
// the port's clip when asked. It refuses to give up the focus when told.
class MousePane : public CPane {
public:
    MousePane(CView& parent, CRectL const& frame, unsigned int options, Shared& shared, std::string name,
              unsigned int binding = 0)
        : CPane(parent, frame, options, binding, CObjID()), mShared(shared), mName(std::move(name))
    {
    }
    bool refuses = false;
    bool notesClip = false;

    void MouseEnter(CMouseState const&) override { Note("enter"); }
    void MouseMove(CMouseState const&) override { Note("move"); }
    void MouseMoveContextual(CMouseState const&) override { Note("move contextual"); }
    void MouseLeave() override { Note("leave"); }
    void Click(CMouseClick const& click) override { NoteClick("click", click); }
    void ClickContextual(CMouseClick const& click) override { NoteClick("context", click); }
    void ClickTertiary(CMouseClick const& click) override { NoteClick("tertiary", click); }
    void MouseUp(CMouseClick const&) override { Note("up"); }
    void MouseUpContextual(CMouseClick const&) override { Note("context up"); }
    bool MultiClick(CMouseClick const&, unsigned int count) override
    {
        Note("multi " + std::to_string(count));
        return mShared.multiAnswer;
    }
    bool MultiClickContextual(CMouseClick const&, unsigned int count) override
    {
        Note("context multi " + std::to_string(count));
        return mShared.multiAnswer;
    }
    bool ConfirmSurrender(bool) override { return !refuses; }
    bool HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta) override
    {
        Note("wheel " + std::to_string(int(state.Where().x)) + "," + std::to_string(int(state.Where().y)) + " axis "
             + std::to_string(int(axis)) + " by " + std::to_string(delta));
        return takesWheel;
    }
    bool takesWheel = false;

private:
    void Note(std::string const& what) { mShared.log.push_back(mName + " " + what); }
    void NoteClick(std::string const& what, CMouseClick const& click)
    {
        if (!notesClip) {
            Note(what);
            return;
        }
        CRegion clip;
        GetPort()->GetClipRegion(clip);
        Note(what + " clip " + Text(clip.GetBounds()));
    }

    Shared& mShared;
    std::string mName;
};

// A window's root that takes the focus's chain and logs its own mouse
// hooks as "root ...".
class LoggingRoot : public WindowRoot {
public:
    explicit LoggingRoot(Shared& shared) : WindowRoot(240, 100, 100, 100, kView_Target), mShared(shared)
    {
        Activate();
    }
    void MouseEnter(CMouseState const&) override { mShared.log.push_back("root enter"); }
    void MouseMove(CMouseState const&) override { mShared.log.push_back("root move"); }
    void MouseLeave() override { mShared.log.push_back("root leave"); }
    void Click(CMouseClick const&) override { mShared.log.push_back("root click"); }

private:
    Shared& mShared;
};

// One tree for the table below, each pane made for one of the rows:
//
//   P plain, takes the focus       B behind the hidden H     V behind the
//   N no focus on click            C context clicks           ignoring I
//   S no focus, no surrender asked U counts on release        D disabled
//   R takes the focus and, holding it, refuses to give way
struct Tree {
    explicit Tree(Shared& shared)
        : root(shared)
        , P(root, CRectL(0, 0, 40, 40), CView::kView_Bullseye, shared, "P")
        , H(root, CRectL(50, 0, 90, 40), CView::kView_Invisible, shared, "H")
        , B(root, CRectL(50, 0, 90, 40), 0, shared, "B")
        , I(root, CRectL(100, 0, 140, 20), CView::kView_IgnoreMouseEvents, shared, "I")
        , V(root, CRectL(100, 0, 140, 40), 0, shared, "V")
        , N(root, CRectL(0, 50, 40, 90), CView::kView_Bullseye | CView::kView_NoFocusOnClick, shared, "N")
        , C(root, CRectL(50, 50, 90, 90), CView::kView_ContextClick, shared, "C")
        , D(root, CRectL(100, 50, 140, 90), CView::kView_Disabled, shared, "D")
        , U(root, CRectL(150, 0, 190, 40), CView::kView_MultiOnMouseUp, shared, "U")
        , R(root, CRectL(150, 50, 190, 90), CView::kView_Bullseye, shared, "R")
        , S(root, CRectL(200, 0, 240, 40), CView::kView_NoFocusOnClick | CView::kView_SupressSurrenders, shared,
            "S")
    {
        V.notesClip = true;
    }

    LoggingRoot root;
    MousePane P, H, B, I, V, N, C, D, U, R, S;
};

struct Input {
    enum Kind { kPress, kRelease, kMove } kind;
    CPointD at; // root coordinates
    double time = 0;
    unsigned int modifiers = 0;
    bool context = false; // the context button, not the primary
};

// The window's side: the port oriented and clipped to the root's visible
// view, then the click (or the move) to the root.
void Send(CContext& root, Input const& input)
{
    CMouseState const state(input.at, CKeyboardMod(input.modifiers), input.time);
    if (input.kind == Input::kMove) {
        root.MouseInView(state);
        return;
    }
    CSaveGraphicsPort const save(&root);
    root.OrientAndClipAll();
    CMouseClick const click(state, input.context ? kID_ContextButton : kID_PrimaryButton,
                            input.kind == Input::kPress ? kMsg_MouseDown : kMsg_MouseUp);
    if (input.kind == Input::kPress)
        root.ClickView(click);
    else
        root.MouseUpView(click);
}

class CViewMouseTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        CTip::ClearCurrentTip();
        CTip::ClearCurrentHelpText();
    }
};

// The cases at the edges of routing, focus and counting, each on a fresh
// tree.
TEST_F(CViewMouseTest, ClicksReachTheirViewWithFocusAndCount)
{
    using K = Input::Kind;
    struct Row {
        char const* name;
        std::vector<Input> inputs;
        Log expected;
        bool multiAnswer = false;
        bool refusingFocus = false;
        char const* focus = nullptr; // the pane with the focus after
    } const rows[] = {
        {"2.9 apart: a double click", {{K::kPress, {10, 10}, 0}, {K::kPress, {12.9, 12.9}, 0.1}},
         {"P click", "P multi 2"}, true, false, "P"},
        {"3.0 apart: a new series", {{K::kPress, {10, 10}, 0}, {K::kPress, {13, 10}, 0.1}},
         {"P click", "P click"}},
        {"later than the interval: a new series", {{K::kPress, {10, 10}, 0}, {K::kPress, {10, 10}, 0.51}},
         {"P click", "P click"}},
        {"another button: a new series", {{K::kPress, {10, 10}, 0}, {K::kPress, {10, 10}, 0.1, 0, true}},
         {"P click", "P context"}},
        {"a hidden child: the one behind", {{K::kPress, {60, 10}}}, {"B click"}},
        {"an ignoring child: cut from the clip of the one behind", {{K::kPress, {110, 10}}},
         {"V click clip 0,20,40,40"}},
        {"a disabled child: the click, not the mouse", {{K::kMove, {110, 60}}, {K::kPress, {110, 60}}},
         {"root enter", "root move", "D click"}},
        {"no focus on click: the focus is asked all the same", {{K::kPress, {10, 60}}}, {}, false, true, "R"},
        {"no surrender asked: the click goes through", {{K::kPress, {210, 10}}}, {"S click"}, false, true, "R"},
        {"a refusal drops the click", {{K::kPress, {10, 10}}}, {}, false, true, "R"},
        {"a control-click: the context click", {{K::kPress, {60, 60}, 0, CKeyboardMod::kControl}},
         {"C context"}},
        {"control with shift: no context click",
         {{K::kPress, {60, 60}, 0, CKeyboardMod::kControl | CKeyboardMod::kShift}}, {"C click"}},
        {"MultiClick answering false: Click as well", {{K::kPress, {10, 10}, 0}, {K::kPress, {10, 10}, 0.1}},
         {"P click", "P multi 2", "P click"}},
        {"counting on release: the double click at the second release, 0.2 s later allowed",
         {{K::kPress, {160, 10}, 0}, {K::kRelease, {160, 10}, 0.05}, {K::kPress, {160, 10}, 0.45},
          {K::kRelease, {160, 10}, 0.65}},
         {"U click", "U up", "U click", "U multi 2"}, true},
        {"counting on release, answered false: released as well",
         {{K::kPress, {160, 10}, 0}, {K::kRelease, {160, 10}, 0.05}, {K::kPress, {160, 10}, 0.1},
          {K::kRelease, {160, 10}, 0.15}},
         {"U click", "U up", "U click", "U multi 2", "U up"}},
        {"a release of another button ends the series",
         {{K::kPress, {10, 10}, 0}, {K::kRelease, {10, 10}, 0.05, 0, true}, {K::kPress, {10, 10}, 0.1}},
         {"P click", "P context up", "P click"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Shared shared;
        shared.multiAnswer = row.multiAnswer;
        Tree tree(shared);
        if (row.refusingFocus) {
            ASSERT_TRUE(tree.R.BecomeBullseye(false));
            tree.R.refuses = true;
        }
        for (Input const& input : row.inputs)
            Send(tree.root, input);
        EXPECT_EQ(shared.log, row.expected);
        if (row.focus) {
            std::string const name = row.focus;
            CMessenger* const expected = name == "P" ? &tree.P : &tree.R;
            EXPECT_EQ(CMessenger::Bullseye(), expected);
        }
    }
}

// A series can be started and restarted by hand: SetFirstClick records a
// first click, ResetMultiClick counts from one again (or, for a view that
// counts on release, ends the series). A view that goes is forgotten.
TEST_F(CViewMouseTest, SeriesStartAndRestartByHand)
{
    Shared shared;
    shared.multiAnswer = true;
    auto tree = std::make_unique<Tree>(shared);
    CMouseClick const click(CPointD(5, 5), CKeyboardMod(), 0.0, kID_PrimaryButton, kMsg_MouseDown);
    tree->P.SetFirstClick(click);
    EXPECT_EQ(CView::GetMultiClickView(), &tree->P);
    EXPECT_EQ(CView::GetMultiClickCount(), 1u);
    Send(tree->root, {Input::kPress, {5, 5}, 0.1});
    Send(tree->root, {Input::kPress, {5, 5}, 0.2});
    tree->P.ResetMultiClick();
    EXPECT_EQ(CView::GetMultiClickCount(), 1u);
    Send(tree->root, {Input::kPress, {5, 5}, 0.3});
    EXPECT_EQ(shared.log, (Log {"P multi 2", "P multi 3", "P multi 2"}));

    tree->U.SetFirstClick(click);
    tree->U.ResetMultiClick();
    EXPECT_EQ(CView::GetMultiClickView(), nullptr);
    tree->P.SetFirstClick(click);
    tree.reset();
    EXPECT_EQ(CView::GetMultiClickView(), nullptr);
}

// The view under the mouse follows it: a view it enters hears MouseEnter and
// then each move, the one it leaves MouseLeave; the static forms do the same
// and clear the tip with the help text.
TEST_F(CViewMouseTest, TheMouseViewFollowsTheMouse)
{
    Shared shared;
    Tree tree(shared);
    Send(tree.root, {Input::kMove, {10, 10}});
    Send(tree.root, {Input::kMove, {20, 20}});
    Send(tree.root, {Input::kMove, {60, 10}});
    Send(tree.root, {Input::kMove, {45, 45}});
    Send(tree.root, {Input::kMove, {60, 60}, 0, CKeyboardMod::kControl});
    EXPECT_EQ(shared.log, (Log {"P enter", "P move", "P move", "P leave", "B enter", "B move", "B leave", "root enter",
                                "root move", "root leave", "C enter", "C move contextual"}));
    EXPECT_EQ(CView::GetMouseView(), &tree.C);

    shared.log.clear();
    CTip* const tip = tree.P.AddTip(CString("tip"), 1);
    CTip::SetCurrentTip(tip);
    CView::SetMouseView(&tree.C, CMouseState());
    EXPECT_EQ(CTip::GetCurrentTip(), tip) << "C is already the mouse view";
    CView::VoidMouseView(&tree.B);
    CView::SetMouseView(&tree.B, CMouseState());
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    CView::VoidMouseView(&tree.B);
    CView::ClearMouseView();
    EXPECT_EQ(shared.log, (Log {"C leave", "B enter", "B leave"}));
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

// The arrow is set over any view; over a contextual view with control held,
// the contextual cursor (which, without the bundle's cursor images, is none).
TEST_F(CViewMouseTest, TheCursorIsTheArrowOrTheContextualCursor)
{
    Shared shared;
    Tree tree(shared);
    plat::testing::ResetCursors();
    Send(tree.root, {Input::kMove, {10, 10}});
    EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor());
    plat::testing::ResetCursors();
    Send(tree.root, {Input::kMove, {60, 60}, 0, CKeyboardMod::kControl});
    EXPECT_NE(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor());
}

// The tip and help text a view shows, by its ability: the enabled or
// disabled kind first, the kind for both after; a view without one shows
// its parent's; over the root without any, none.
TEST_F(CViewMouseTest, TipsAndHelpTextsByKindAndAbility)
{
    struct Row {
        char const* name;
        std::vector<unsigned int> kinds; // added in order: the last is the head of the list
        bool able;
        int tip;  // index into kinds of the tip made current; -1 the parent's
        int help; // the same for the help text; -1 the parent's
    } const rows[] = {
        {"both only", {1, 10}, true, 0, 1},
        {"enabled kinds while able", {1, 2, 10, 11}, true, 1, 3},
        {"disabled kinds while not", {1, 3, 10, 12}, false, 1, 3},
        {"the other ability's kind is passed over", {1, 3, 10, 12}, true, 0, 2},
        {"none: the parent's", {}, true, -1, -1},
        {"enabled kind while not: the parent's", {2, 11}, false, -1, -1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Shared shared;
        test::Root root(CRectL(0, 0, 100, 100));
        CPane parent(root, CRectL(0, 0, 100, 100), 0, 0, CObjID());
        CTip* const parentTip = parent.AddTip(CString("parent tip"), 1);
        CTip* const parentHelp = parent.AddTip(CString("parent help"), 10);
        MousePane view(parent, CRectL(10, 10, 50, 50), row.able ? 0 : CView::kView_Disabled, shared, "view");
        std::vector<CTip*> tips;
        for (unsigned int const kind : row.kinds)
            tips.push_back(view.AddTip(CString("text"), kind));
        CMouseState const state(CPointD(5, 5));
        view.SetTip(state);
        view.SetHelpText(state);
        EXPECT_EQ(CTip::GetCurrentTip(), row.tip < 0 ? parentTip : tips[std::size_t(row.tip)]);
        EXPECT_EQ(CTip::GetCurrentHelpText(), row.help < 0 ? parentHelp : tips[std::size_t(row.help)]);
        root.SetTip(state);
        root.SetHelpText(state);
        EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
        EXPECT_EQ(CTip::GetCurrentHelpText(), nullptr);
    }
}

// Hit testing finds the deepest visible view under a point, children front
// to back; a point outside every child is the view's own; no window lies
// under any global point until windows find themselves.
TEST_F(CViewMouseTest, HitTestingFindsTheDeepestVisibleView)
{
    Shared shared;
    test::Root root(CRectL(0, 0, 200, 100));
    MousePane front(root, CRectL(10, 10, 60, 60), 0, shared, "front");
    MousePane hidden(root, CRectL(0, 0, 200, 100), CView::kView_Invisible, shared, "hidden");
    MousePane back(root, CRectL(40, 10, 120, 60), CView::kView_IgnoreMouseEvents, shared, "back");
    MousePane inner(back, CRectL(30, 0, 50, 20), 0, shared, "inner");
    struct Row {
        CPointD point;
        CView* view;
    } const rows[] = {
        {CPointD(45, 15), &front},       {CPointD(75, 15), &inner},   {CPointD(89.9, 29.9), &inner},
        {CPointD(70, 30), &back},        {CPointD(150, 50), &root},   {CPointD(-0.5, 5), &root},
        {CPointD(59.99, 59.99), &front},
    };
    for (Row const& row : rows)
        EXPECT_EQ(root.FindViewByLocation(row.point), row.view) << row.point.x << ", " << row.point.y;
    EXPECT_EQ(CView::ViewFromPoint(CPointD(150, 150)), nullptr);
}

// A wheel turn goes to the first view up the chain that takes it, the state
// moved into each one's coordinates; a view that ignores the mouse passes it
// on without being asked.
TEST_F(CViewMouseTest, TheWheelClimbsToAViewThatTakesIt)
{
    Shared shared;
    test::Root root(CRectL(0, 0, 200, 100));
    MousePane outer(root, CRectL(10, 10, 110, 90), 0, shared, "outer");
    MousePane middle(outer, CRectL(10, 10, 90, 70), CView::kView_IgnoreMouseEvents, shared, "middle");
    MousePane inner(middle, CRectL(5, 5, 45, 45), 0, shared, "inner");
    outer.takesWheel = true;
    EXPECT_TRUE(inner.ReceiveMouseWheel(CMouseState(CPointD(1, 2)), kWheelAxis_Vertical, -3));
    EXPECT_EQ(shared.log, (Log {"inner wheel 1,2 axis 2 by -3", "outer wheel 16,17 axis 2 by -3"}));
    outer.takesWheel = false;
    EXPECT_FALSE(inner.ReceiveMouseWheel(CMouseState(CPointD(1, 2)), kWheelAxis_Horizontal, 1));
    EXPECT_FALSE(root.ReceiveMouseScroll(CMouseState(), CPointL(1, 1)));
}

} // namespace
} // namespace Dravon
