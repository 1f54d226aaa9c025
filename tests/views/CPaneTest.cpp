#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CObjID.h"
#include "core/CSystemTime.h"
#include "graphics/CFont.h"
#include "views/CFrameBorder.h"
#include "views/CPane.h"
#include "views/DrawingFixtures.h"
#include "views/ViewFixtures.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

using test::Log;
using test::LoggingPane;

// A root placed at (100, 50) of its port.
class Root : public test::Root {
public:
    explicit Root(CRectL const& frame = CRectL(100, 50, 400, 250), unsigned int options = 0)
        : test::Root(frame, options)
    {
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

// A window that notes the panes its hot-key list gains and loses, and the
// panes whose going reaches it, by the names it was told (a sender is
// compared, never taken for more than a messenger).
class NotingWindow : public CWindow {
public:
    explicit NotingWindow(Log& log)
        : CWindow(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false), mLog(log)
    {
    }

    void AddHotKey(CPane* pane) override
    {
        mLog.push_back("add " + NameOf(pane));
        CWindow::AddHotKey(pane);
    }
    void RemoveHotKey(CPane* pane) override
    {
        mLog.push_back("remove " + NameOf(pane));
        CWindow::RemoveHotKey(pane);
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (message.ID() == kMsg_DisposePane)
            mLog.push_back("dispose " + NameOf(message.Sender()));
        return false;
    }
    void Name(CMessenger const* messenger, std::string name) { mNames[messenger] = std::move(name); }

private:
    std::string NameOf(CMessenger const* messenger) const
    {
        auto const found = mNames.find(messenger);
        return found == mNames.end() ? "?" : found->second;
    }

    Log& mLog;
    std::map<CMessenger const*, std::string> mNames;
};

// Hot keys: one where there was none registers the pane with its window,
// none where there was one unregisters it, one for another changes nothing;
// without a window only the key changes.
TEST(CPane, HotKeysRegisterWithTheWindow)
{
    struct Row {
        unsigned int from, to;
        Log expected;
    } const rows[] = {
        {5, 7, {}}, {5, 0, {"remove P"}}, {0, 5, {"add P"}}, {0, 0, {}}, {5, 5, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
        Log log;
        NotingWindow window(log);
        auto* const pane = new CPane(window, CRectL(0, 0, 10, 10), 0, 0, CObjID());
        window.Name(pane, "P");
        pane->SetHotKey(row.from);
        log.clear();
        pane->SetHotKey(row.to);
        EXPECT_EQ(log, row.expected);
        EXPECT_EQ(pane->GetHotKey(), row.to);
        EXPECT_EQ(pane->HasHotKey(), row.to != 0);

        Root root;
        auto* const loose = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
        loose->SetHotKey(row.from);
        loose->SetHotKey(row.to);
        EXPECT_EQ(loose->GetHotKey(), row.to);
    }

    // A pane with a key registers as it joins a window's tree and
    // unregisters as it leaves; one without registers nowhere.
    Log log;
    NotingWindow window(log);
    Root root;
    auto* const keyed = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    auto* const plain = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    window.Name(keyed, "keyed");
    keyed->SetHotKey('k');
    window.AppendChild(keyed);
    window.AppendChild(plain);
    window.RemoveChild(keyed);
    window.RemoveChild(plain);
    EXPECT_EQ(keyed->GetHotKey(), unsigned('k')) << "a detached pane keeps its key";
    window.AppendChild(keyed);
    delete keyed;
    EXPECT_EQ(log, (Log {"add keyed", "remove keyed", "add keyed", "dispose keyed", "remove keyed"}));
    delete plain;
}

// A hot key makes a visible, active and able pane the focus where it can
// be, selecting what it holds as it takes it; whether it did.
TEST(CPane, AHotKeyTakesTheFocus)
{
    // A pane that may refuse to give up the focus, and counts the
    // selections that come with taking it.
    class Holder : public CPane {
    public:
        using CPane::CPane;
        bool refuses = false;
        int selected = 0;
        bool ConfirmSurrender(bool) override { return !refuses; }
        void BullseyeSelect() override { ++selected; }
    };
    struct Row {
        char const* name;
        unsigned int options;
        std::function<void(CPane&)> before;
        bool refusing;
        bool handled;
        bool focused;
        int selected;
    } const rows[] = {
        {"a pane that can take the focus", CView::kView_Bullseye, nullptr, false, true, true, 1},
        {"one that has it", CView::kView_Bullseye, [](CPane& p) { p.BecomeBullseye(false); }, false, true, true, 0},
        {"one that cannot", 0, nullptr, false, true, false, 0},
        {"invisible", CView::kView_Bullseye | CView::kView_Invisible, nullptr, false, false, false, 0},
        {"disabled", CView::kView_Bullseye | CView::kView_Disabled, nullptr, false, false, false, 0},
        {"inactive", CView::kView_Bullseye, [](CPane& p) { p.Deactivate(); }, false, false, false, 0},
        {"the focus refuses to go", CView::kView_Bullseye, nullptr, true, false, false, 0},
        {"the focus refuses, but the pane asks no surrender", CView::kView_Bullseye | CView::kView_SupressSurrenders,
         nullptr, true, true, true, 1},
    };
    CKeyboardMessage const key(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(), CSystemTime(0.0));
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 100, 100), CView::kView_Target);
        root.Activate();
        auto* const holder = new Holder(root, CRectL(0, 0, 10, 10), CView::kView_Bullseye, 0, CObjID());
        ASSERT_TRUE(holder->BecomeBullseye(false));
        holder->refuses = row.refusing;
        auto* const pane = new Holder(root, CRectL(20, 0, 30, 10), row.options, 0, CObjID());
        if (row.before)
            row.before(*pane);
        int const selectedBefore = pane->selected;
        EXPECT_EQ(pane->HandleHotKey(key), row.handled);
        EXPECT_EQ(pane->IsBullseye(), row.focused);
        EXPECT_EQ(holder->IsBullseye(), !row.focused);
        EXPECT_EQ(pane->selected - selectedBefore, row.selected);
        holder->refuses = false;
    }
}

// A pane that notes its end, and ends itself as derived panes do, so that
// the pane's end runs again from the base destructor.
class EndingPane : public CPane {
public:
    EndingPane(CView& parent, NotingWindow& window, Log& log, std::string name)
        : CPane(parent, CRectL(0, 0, 10, 10), 0, 0, CObjID()), mLog(log), mName(name)
    {
        window.Name(this, std::move(name));
    }
    ~EndingPane() override { DestructPane(); }

    void DestructPane() override
    {
        mLog.push_back("end " + mName);
        CPane::DestructPane();
    }

private:
    Log& mLog;
    std::string mName;
};

// A border that notes its end.
class NotedBorder : public CFrameBorder {
public:
    explicit NotedBorder(Log& log) : CFrameBorder(kFrameSolidDark), mLog(log) {}
    ~NotedBorder() override { mLog.push_back("border gone"); }

private:
    Log& mLog;
};

// A pane goes in order: its messenger chain hears of it while it is whole,
// then its children go (the last first), its border, its hot key, and it
// leaves its parent. It says so once, however often its end runs.
TEST(CPane, APaneGoesInOrder)
{
    Log log;
    NotingWindow window(log);
    auto* const p = new EndingPane(window, window, log, "P");
    new EndingPane(*p, window, log, "Q");
    auto* const r = new EndingPane(*p, window, log, "R");
    new EndingPane(*r, window, log, "R1");
    p->GiveBorder(new NotedBorder(log), false);
    p->SetHotKey('p');
    log.clear();
    delete p;
    EXPECT_EQ(log, (Log {"end P", "dispose P", "end R", "dispose R", "end R1", "dispose R1", "end Q", "dispose Q",
                         "border gone", "remove P"}));
    EXPECT_EQ(window.ChildCount(), 0u);

    // Taken out of the tree first, it has no one to tell: its children
    // still tell it, and it tells no one.
    auto* const loose = new EndingPane(window, window, log, "loose");
    new EndingPane(*loose, window, log, "child");
    window.RemoveChild(loose);
    log.clear();
    delete loose;
    EXPECT_EQ(log, (Log {"end loose", "end child"}));
}

// A constructor whose attaching fails leaves nothing behind in the parent.
TEST(CPane, AFailedAttachmentLeavesNoChild)
{
    class Refusing : public Root {
    public:
        void InsertChild(unsigned int index, CPane* pane) override
        {
            Root::InsertChild(index, pane);
            throw std::runtime_error("no room");
        }
    };
    Refusing root;
    EXPECT_THROW(new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID()), std::runtime_error);
    EXPECT_EQ(root.ChildCount(), 0u);
}

// Tab order from a pane: its own children first, then on in its parent; a
// pane that is a stop itself comes before its first child going backward.
TEST(CPane, TabOrderGoesOnInTheParent)
{
    Root root(CRectL(0, 0, 200, 100), CView::kView_Target);
    auto* const before = new CPane(root, CRectL(0, 0, 10, 10), CView::kView_TabStop, 0, CObjID("before"));
    auto* const group = new CPane(root, CRectL(0, 20, 100, 40), 0, 0, CObjID("group"));
    auto* const a = new CPane(*group, CRectL(0, 0, 10, 10), 0, 0, CObjID("a"));
    auto* const b = new CPane(*group, CRectL(20, 0, 30, 10), CView::kView_TabStop, 0, CObjID("b"));
    auto* const c = new CPane(*group, CRectL(40, 0, 50, 10), 0, 0, CObjID("c"));
    auto* const after = new CPane(root, CRectL(0, 50, 10, 60), CView::kView_TabStop, 0, CObjID("after"));
    auto* const stopGroup = new CPane(root, CRectL(0, 70, 100, 90), CView::kView_TabStop, 0, CObjID("stopGroup"));
    auto* const first = new CPane(*stopGroup, CRectL(0, 0, 10, 10), CView::kView_TabStop, 0, CObjID("first"));
    Root other;
    auto* const stranger = new CPane(other, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    struct Row {
        char const* name;
        CPane* pane;
        CPane* from;
        bool forward;
        CView* found;
    } const rows[] = {
        {"forward from the start: the first child stop", group, nullptr, true, b},
        {"forward past the last stop: on in the parent", group, b, true, after},
        {"forward from a child without stops after", group, a, true, b},
        {"forward from one that is no child: on in the parent", group, stranger, true, after},
        {"backward from a child: the stop before it", group, c, false, b},
        {"backward from the first child: on in the parent", group, a, false, before},
        {"backward from the first child of a stop: the stop", stopGroup, first, false, stopGroup},
        {"backward from nothing: the parent at once", group, nullptr, false, before},
        {"a pane without children: on in the parent", before, nullptr, true, after},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.pane->NextTabStop(row.from, row.forward), row.found);
    }
    root.RemoveChild(group);
    EXPECT_EQ(group->NextTabStop(b, true), nullptr) << "no parent to go on in";
    delete group;
}

TEST(CPane, SmoothInterpolationEasesFromOneEndToTheOther)
{
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Row {
        int a, b;
        double t;
        int expected;
    } const rows[] = {
        {0, 100, 0.5, 71}, {0, 100, 0.25, 38}, {10, 20, 1.0, 20}, {20, 10, 0.5, 20}, {0, 100, 0.0, 0},
        {-50, -10, 0.5, -22}, {0, 100, -1.0, 0}, {0, 100, std::nan(""), 0},
        {kMin, kMax, 0.5, 889516918}, {kMin, kMax, 1.0, kMax},
    };
    for (Row const& row : rows)
        EXPECT_EQ(SmoothInterpolation(row.a, row.b, row.t), row.expected) << row.a << " " << row.b << " " << row.t;
}

TEST(CPane, SwappingTwoPanesPlaces)
{
    Root root;
    auto* const left = new CPane(root, CRectL(0, 0, 30, 20), 0, 0, CObjID());
    auto* const group = new CPane(root, CRectL(50, 50, 150, 100), 0, 0, CObjID());
    auto* const right = new CPane(*group, CRectL(5, 5, 15, 45), 0, 0, CObjID());
    SwapPaneLocations(*left, *right);
    CRectL frame;
    left->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(5, 5, 15, 45));
    right->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(0, 0, 30, 20));
}

// What the focus is, for keys that depend on it.
TEST(CPane, WhatHasTheFocus)
{
    auto const field = [](CView& root) -> CView* {
        return new CEditString(root, CRectL(0, 0, 50, 20), CEditString::DefaultWhiteSpace(), CView::kView_Bullseye, 0,
                               CObjID(), 0, root.LabelFont(), kAlign_Default, 0);
    };
    struct Row {
        char const* name;
        std::function<CView*(CView&)> make; // null: no focus
        bool stopEditing;                   // once it has the focus
        bool textInput;
        bool enterSurrenders;
    } const rows[] = {
        {"nothing", nullptr, false, false, false},
        // A field that takes the focus in an active window is edited.
        {"an edited field", field, false, true, true},
        {"a field no longer edited", field, true, false, true},
        {"a plain pane",
         [](CView& root) { return new CPane(root, CRectL(0, 0, 50, 20), CView::kView_Bullseye, 0, CObjID()); }, false,
         false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 100, 100), CView::kView_Target);
        root.Activate();
        if (row.make) {
            CView* const view = row.make(root);
            ASSERT_TRUE(view->BecomeBullseye(false));
            if (row.stopEditing)
                static_cast<CEditString*>(view)->SetEditable(false);
        }
        EXPECT_EQ(TextInputHasFocus(), row.textInput);
        EXPECT_EQ(EnterSurrenderHasFocus(), row.enterSurrenders);
    }
}

// A pane's fonts are its parent's; one outside a tree has the view's own.
TEST(CPane, FontsComeFromTheParent)
{
    class Styled : public Root {
    public:
        CFont LabelFont() const override { return Sized(21); }
        CFont BoldLabelFont() const override { return Sized(22); }
        CFont ControlFont() const override { return Sized(23); }
        CFont PushButtonFont() const override { return Sized(24); }

    private:
        CFont Sized(int size) const { return CFont(CView::LabelFont(), size, 0, kTextMode_Transparent); }
    };
    Styled root;
    auto* const group = new CPane(root, CRectL(0, 0, 50, 50), 0, 0, CObjID());
    auto* const leaf = new CPane(*group, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    EXPECT_EQ(leaf->LabelFont().GetSize(), 21);
    EXPECT_EQ(leaf->BoldLabelFont().GetSize(), 22);
    EXPECT_EQ(leaf->ControlFont().GetSize(), 23);
    EXPECT_EQ(leaf->PushButtonFont().GetSize(), 24);
    root.RemoveChild(group);
    EXPECT_TRUE(leaf->LabelFont().Equals(CView().LabelFont()));
    delete group;
}

} // namespace
} // namespace Dravon
