#include "views/CView.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/Framework.h"
#include "core/UpperLayers.h"
#include "graphics/CDrawTools.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/PortFixture.h"
#include "layout/CPaneBuilder.h"
#include "layout/CViewBuilder.h"
#include "layout/CViewBuilderBase.h"
#include "plat/testing/Graphics.h"
#include "support/WindowRoot.h"
#include "views/CContext.h"
#include "views/ViewFixtures.h"
#include "windows/CTip.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::CanvasPort;
using test::Log;
using test::LoggingPane;
using test::Root;

// Each option lands on its state bit; context click (0x40) and invalid on
// activate (0x80) out of their neighbours' order, and the targeting options
// imply one another.
TEST(CView, OptionsBecomeStateBits)
{
    struct Row {
        char const* name;
        unsigned int options;
        unsigned int state;
    } const rows[] = {
        {"none: shown and enabled", 0, CView::kStateShown | CView::kStateEnabled},
        {"invisible", CView::kView_Invisible, CView::kStateEnabled},
        {"disabled", CView::kView_Disabled, CView::kStateShown},
        {"target", CView::kView_Target, 0x5 | 0x80},
        {"bullseye is a target too", CView::kView_Bullseye, 0x5 | 0x80 | 0x100},
        {"tab stop is all three", CView::kView_TabStop, 0x5 | 0x80 | 0x100 | 0x200},
        {"target ring", CView::kView_TargetRing, 0x5 | 0x400},
        {"context click", CView::kView_ContextClick, 0x5 | 0x20000},
        {"invalid on activate", CView::kView_InvalidOnActivate, 0x5 | 0x800},
        {"draw buffer", CView::kView_DrawBuffer, 0x5 | 0x1000},
        {"draw parts", CView::kView_DrawParts, 0x5 | 0x2000},
        {"chunky scroll", CView::kView_ChunkyScroll, 0x5 | 0x4000},
        {"entire scroll", CView::kView_EntireScroll, 0x5 | 0x8000},
        {"big coordinates", CView::kView_BigCoordinates, 0x5 | 0x10000},
        {"ignore mouse events", CView::kView_IgnoreMouseEvents, 0x5 | 0x40000},
        {"multi on mouse up", CView::kView_MultiOnMouseUp, 0x5 | 0x80000},
        {"no focus on click", CView::kView_NoFocusOnClick, 0x5 | 0x100000},
        {"no tab navigate", CView::kView_NoTabNavigate, 0x5 | 0x200000},
        {"supress surrenders", CView::kView_SupressSurrenders, 0x5 | 0x400000},
        {"no scale UI for font", CView::kView_NoScaleUIForFont, 0x5 | 0x4000000},
        {"every option", 0x7FFFF, 0x47FFF80},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CView const view(nullptr, nullptr, CRectL(), row.options, 0, 0, 0, CObjID());
        EXPECT_EQ(view.GetState().Get(), row.state);
    }
}

// What the flags answer, and the setters that change one bit each.
TEST(CView, FlagQueriesAndSetters)
{
    CView view;
    EXPECT_TRUE(view.SupportsMouseEvents());
    view.SetIgnoreMouseEvents(true);
    EXPECT_FALSE(view.SupportsMouseEvents());
    EXPECT_FALSE(view.BufferedDrawing());
    view.SetDrawBuffer(true);
    EXPECT_FALSE(view.BufferedDrawing()) << "the base never draws buffered";
    view.SetNoFocusOnClick(true);
    view.SetNoTabNavigate(true);
    view.SetSupressSurrenders(true);
    view.SetNoScaleUIForFont(true);
    EXPECT_TRUE(view.NoFocusOnClick() && view.NoTabNavigate() && view.DoesSupressSurrenders()
                && view.NoScaleUIForFont());
    bool entire = true, chunky = true;
    view.SetChunkyScroll();
    view.GetScrollMethod(entire, chunky);
    EXPECT_TRUE(chunky && !entire);
    view.SetEntireScroll();
    view.GetScrollMethod(entire, chunky);
    EXPECT_TRUE(entire && !chunky);
    view.SetStandardScroll();
    view.GetScrollMethod(entire, chunky);
    EXPECT_FALSE(entire || chunky);
    EXPECT_FALSE(view.WantsTrackIdleMessages());
    view.SetWantsTrackIdleMessages();
    EXPECT_TRUE(view.WantsTrackIdleMessages());
    EXPECT_FALSE(view.DrawBackToFront());
    EXPECT_FALSE(view.ReservedQuery());
    EXPECT_FALSE(view.IsUsingLegacyUIUpdatePath()) << "the stand-in links a current interface library";
}

// A view under the mouse, dragged over or last clicked that goes away is
// none of them any more.
TEST(CView, AViewThatGoesAwayIsForgottenByTheStatics)
{
    auto view = std::make_unique<CView>();
    CView::SetMouseView(view.get());
    CView::SetDragView(view.get());
    view.reset();
    EXPECT_EQ(CView::GetMouseView(), nullptr);
    EXPECT_EQ(CView::GetDragView(), nullptr);
    EXPECT_EQ(CView::GetMultiClickView(), nullptr);
}

TEST(CView, TheProcessForgetsTheMouseViewWhenItGoesToTheBack)
{
    CProcess process(false);
    CView view;
    CView::SetMouseView(&view);
    process.Suspend();
    EXPECT_FALSE(process.IsFrontProcess());
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

TEST(CView, BuildersAreRegisteredUnderTheirClassNames)
{
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CView"), static_cast<CViewBuilderBase*>(CView::GetBuilder()));
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CContext"), static_cast<CViewBuilderBase*>(CContext::GetBuilder()));
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPane"), static_cast<CViewBuilderBase*>(CPane::GetBuilder()));
}

// The tree: insertion at a clamped index, the index of a stranger, removal
// that keeps the pane, and lookups by id where a direct child wins.
TEST(CView, ChildrenAreKeptInOrderAndFoundByID)
{
    Log log;
    Root root;
    auto* const a = new LoggingPane(root, CRectL(), log, "Test/A");
    auto* const b = new LoggingPane(root, CRectL(), log, "Test/B");
    auto* const deep = new LoggingPane(*a, CRectL(), log, "Test/B");
    root.RemoveChild(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root.GetChildIndex(a), 1u) << "a stranger answers the count";
    EXPECT_EQ(root.GetChildIndex(nullptr), 1u);
    root.InsertChild(99, a);
    EXPECT_EQ(root.GetChild(1), a);
    root.InsertChild(0, nullptr);
    EXPECT_EQ(root.ChildCount(), 2u);

    // A direct child wins over a deeper one even when an earlier child holds
    // the deeper match.
    EXPECT_EQ(root.FindChildPane(CObjID("Test/B"), true), b);
    root.RemoveChild(b);
    EXPECT_EQ(root.FindChildPane(CObjID("Test/B"), false), nullptr);
    EXPECT_EQ(root.FindChildPane(CObjID("Test/B"), true), deep);
    EXPECT_EQ(root.SubLocate(CObjID("Test/B")), deep);
    EXPECT_EQ(deep->FindParentView(CObjID("Test/A"), false), a);
    EXPECT_EQ(deep->FindParentView(CObjID("Test/Nothing"), true), nullptr);
    delete b;

    // Moved to another parent, a pane leaves the first one.
    Root other;
    other.AppendChild(deep);
    EXPECT_EQ(a->ChildCount(), 0u);
    EXPECT_EQ(deep->GetParent(), &other);
    log.clear();
}

// Children are initialized before their parent, the last first, and each
// view once.
TEST(CView, InitializeHierarchyRunsOncePerViewChildrenFirst)
{
    Log log;
    Root root;
    auto* const a = new LoggingPane(root, CRectL(), log, "a");
    new LoggingPane(*a, CRectL(), log, "a1");
    new LoggingPane(*a, CRectL(), log, "a2");
    new LoggingPane(root, CRectL(), log, "b");
    root.InitializeHierarchy();
    EXPECT_EQ(log, (Log {"b initialize", "a2 initialize", "a1 initialize", "a initialize"}));
    EXPECT_TRUE(root.IsInitialized());
    log.clear();
    new LoggingPane(*a, CRectL(), log, "a3");
    root.InitializeHierarchy();
    EXPECT_EQ(log, (Log {"a3 initialize"}));
    log.clear();
}

// A model of the state a view takes, kept apart from the views: its own
// flags, and its parent's derived state from which it takes its seen and
// capable bits; each real change of a derived state is one hook.
struct ModelView {
    int parent = -1;
    bool shown = true;
    bool enabled = true;
    bool active = false;
    bool minimized = false;
    bool maximized = false;
};

struct Hooks {
    int show = 0, hide = 0, enable = 0, disable = 0, activate = 0, deactivate = 0, minimize = 0, maximize = 0,
        normalize = 0;
    friend bool operator==(Hooks const&, Hooks const&) = default;
};

// A pane that counts its hooks.
class CountingPane : public CPane {
public:
    CountingPane(CView& parent) : CPane(parent, CRectL(0, 0, 10, 10), CView::kView_Target, 0, CObjID()) {}
    Hooks hooks;

protected:
    void DoShow() override { ++hooks.show; }
    void DoHide() override { ++hooks.hide; }
    void DoEnable() override { ++hooks.enable; }
    void DoDisable() override { ++hooks.disable; }
    void DoActivate() override { ++hooks.activate; }
    void DoDeactivate() override { ++hooks.deactivate; }
    void DoMinimize() override { ++hooks.minimize; }
    void DoMaximize() override { ++hooks.maximize; }
    void DoNormalize() override { ++hooks.normalize; }
};

// Three levels under a seen and capable root (two children with two
// children each), driven by random showing, hiding, enabling, disabling,
// activation and window states: the views' state and hook counts follow the
// model.
TEST(CView, StatePropagationCallsEachHookOncePerRealChange)
{
    Root root;
    std::vector<CountingPane*> panes;
    std::vector<ModelView> model;
    for (int child = 0; child < 2; ++child) {
        panes.push_back(new CountingPane(root));
        model.push_back({});
        int const parent = int(panes.size()) - 1;
        for (int grandchild = 0; grandchild < 2; ++grandchild) {
            panes.push_back(new CountingPane(static_cast<CView&>(*panes[std::size_t(parent)])));
            model.push_back({parent});
        }
    }
    std::size_t const count = panes.size();
    auto visible = [&](std::size_t i) {
        for (int at = int(i); at >= 0; at = model[std::size_t(at)].parent) {
            if (!model[std::size_t(at)].shown)
                return false;
        }
        return true;
    };
    auto able = [&](std::size_t i) {
        for (int at = int(i); at >= 0; at = model[std::size_t(at)].parent) {
            if (!model[std::size_t(at)].enabled)
                return false;
        }
        return true;
    };
    // Activation and the window states reach every descendant, each view
    // that changes hooking once; minimizing hooks children first,
    // maximizing the parent first (the order is not counted here).
    auto below = [&](std::size_t i) {
        std::vector<std::size_t> views {i};
        for (std::size_t j = 0; j < count; ++j) {
            if (model[j].parent == int(i))
                views.push_back(j);
        }
        return views;
    };
    std::vector<Hooks> expected(count);
    std::mt19937 random(45);
    for (int step = 0; step < 400; ++step) {
        std::size_t const i = random() % count;
        int const op = int(random() % 9);
        std::vector<bool> wasVisible(count), wasAble(count);
        for (std::size_t j = 0; j < count; ++j) {
            wasVisible[j] = visible(j);
            wasAble[j] = able(j);
        }
        CountingPane& pane = *panes[i];
        switch (op) {
        case 0: pane.Show(); model[i].shown = true; break;
        case 1: pane.Hide(); model[i].shown = false; break;
        case 2: pane.Enable(); model[i].enabled = true; break;
        case 3: pane.Disable(); model[i].enabled = false; break;
        case 4:
            pane.Activate();
            if (!model[i].active) {
                for (std::size_t j : below(i)) {
                    if (!model[j].active)
                        ++expected[j].activate;
                    model[j].active = true;
                }
            }
            break;
        case 5:
            pane.Deactivate();
            if (model[i].active) {
                for (std::size_t j : below(i)) {
                    if (model[j].active)
                        ++expected[j].deactivate;
                    model[j].active = false;
                }
            }
            break;
        case 6:
            pane.SetMinimized();
            if (!model[i].minimized) {
                for (std::size_t j : below(i)) {
                    if (!model[j].minimized)
                        ++expected[j].minimize;
                    model[j].minimized = true;
                    model[j].maximized = false;
                }
            }
            break;
        case 7:
            pane.SetMaximized();
            if (!model[i].maximized) {
                for (std::size_t j : below(i)) {
                    if (!model[j].maximized)
                        ++expected[j].maximize;
                    model[j].maximized = true;
                    model[j].minimized = false;
                }
            }
            break;
        default:
            pane.SetNormalized();
            if (model[i].minimized || model[i].maximized) {
                for (std::size_t j : below(i)) {
                    if (model[j].minimized || model[j].maximized)
                        ++expected[j].normalize;
                    model[j].minimized = model[j].maximized = false;
                }
            }
            break;
        }
        for (std::size_t j = 0; j < count; ++j) {
            if (visible(j) != wasVisible[j])
                ++(visible(j) ? expected[j].show : expected[j].hide);
            if (able(j) != wasAble[j])
                ++(able(j) ? expected[j].enable : expected[j].disable);
        }
        for (std::size_t j = 0; j < count; ++j) {
            SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op) + " on view "
                         + std::to_string(i) + ", view " + std::to_string(j));
            ASSERT_EQ(panes[j]->IsVisible(), visible(j));
            ASSERT_EQ(panes[j]->IsAble(), able(j));
            ASSERT_EQ(panes[j]->IsActive(), model[j].active);
            ASSERT_EQ(panes[j]->IsMinimized(), model[j].minimized);
            ASSERT_EQ(panes[j]->IsMaximized(), model[j].maximized);
            ASSERT_EQ(panes[j]->CanTarget(), visible(j) && able(j));
            ASSERT_TRUE(panes[j]->hooks == expected[j]);
        }
    }
}

// The view under the mouse that is hidden, hidden with its parent or
// deactivated hears MouseLeave before its hook and is no longer the mouse
// view; the current tip and help text go with it.
TEST(CView, AViewLeavingTheMouseHearsMouseLeaveBeforeItsHook)
{
    Log log;
    Root root;
    auto* const group = new LoggingPane(root, CRectL(0, 0, 50, 50), log, "group");
    auto* const leaf = new LoggingPane(*group, CRectL(0, 0, 10, 10), log, "leaf");
    struct Case {
        char const* name;
        void (*act)(LoggingPane& group, LoggingPane& leaf);
        Log log;
    } const cases[] = {
        {"hidden", [](LoggingPane&, LoggingPane& l) { l.Hide(); }, {"leaf leave", "leaf hide"}},
        {"hidden with its parent", [](LoggingPane& g, LoggingPane&) { g.Hide(); },
         {"leaf leave", "leaf hide", "group hide"}},
        {"deactivated", [](LoggingPane& g, LoggingPane&) { g.Deactivate(); },
         {"leaf leave", "leaf deactivate", "group deactivate"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        group->Show();
        leaf->Show();
        group->Activate();
        log.clear();
        CView::SetMouseView(leaf);
        c.act(*group, *leaf);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(CView::GetMouseView(), nullptr);
        EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    }
    log.clear();
}

// Shown before its parent chain is, a view only remembers it: no hook, no
// invalidation.
TEST(CView, ShowingBeforeTheParentIsSeenOnlySetsTheFlag)
{
    Log log;
    Root root;
    root.Hide();
    auto* const pane = new LoggingPane(root, CRectL(0, 0, 10, 10), log, "pane", CView::kView_Invisible);
    log.clear();
    pane->Show();
    EXPECT_TRUE(pane->IsShown());
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_TRUE(log.empty());
    root.Show();
    EXPECT_EQ(log, (Log {"pane show"}));
    log.clear();
}

// Targeting follows the three flags and whether the view can be used.
TEST(CView, TargetingFollowsTheFlagsAndUsability)
{
    Root root;
    auto* const pane = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    EXPECT_FALSE(pane->CanTarget());
    pane->SetTargeting(false, false, true);
    EXPECT_TRUE(pane->IsTargetView() && pane->IsBullseyeView() && pane->IsTabStopView());
    EXPECT_TRUE(pane->CanTarget() && pane->CanBullseye());
    pane->SetTargeting(true, false, false);
    EXPECT_TRUE(pane->CanTarget());
    EXPECT_FALSE(pane->CanBullseye());
    pane->Hide();
    EXPECT_FALSE(pane->CanTarget());
}

// The first tip of a kind; without one the last of the fallback kind.
TEST(CView, TipsAreFoundByKindWithAFallback)
{
    CView view;
    EXPECT_EQ(view.FindTip(1, 0), nullptr);
    CTip* const fallbackOld = view.AddTip("old", 3);
    CTip* const fallbackNew = view.AddTipRect("new", CRectL(1, 2, 3, 4), 3);
    EXPECT_EQ(view.GetTips(), fallbackNew) << "new tips go to the head";
    EXPECT_EQ(view.FindTip(1, 3), fallbackOld) << "the last of the fallback kind in the list";
    CTip* const first = view.AddTipPlaced("first", kTip_PlaceAbove, 1);
    CTip* const second = view.AddTip("second", 1);
    EXPECT_EQ(view.FindTip(1, 3), second);
    EXPECT_EQ(first->GetPlacement(), kTip_PlaceAbove);
    EXPECT_EQ(fallbackNew->GetRect(), CRectL(1, 2, 3, 4));
    EXPECT_EQ(first->GetView(), &view);
    view.DeleteAllTips();
    EXPECT_EQ(view.GetTips(), nullptr);
}

// Colours: the view's own brush (pen) for its state, else its parent's;
// at the root the face brush from (0, 0) and a plain pen.
TEST(CView, ErasersAndPensComeFromTheViewOrItsAncestors)
{
    CProcess process(false);
    Root root;
    auto* const group = new CPane(root, CRectL(10, 20, 60, 70), 0, 0, CObjID());
    auto* const leaf = new CPane(*group, CRectL(3, 4, 13, 14), 0, 0, CObjID());
    CPointL origin(9, 9);
    CBrush const face = CDrawTools::Get(true)->Brush_3DFace();
    EXPECT_TRUE(leaf->GetEraser(&origin).SharesDataWith(face));
    EXPECT_EQ(origin, CPointL(-13, -24)) << "the root's origin seen from the leaf";
    EXPECT_EQ(leaf->GetPen().GetWidth(), 1);
    EXPECT_FALSE(leaf->IsBackgroundColorSet(true));

    CBrush const red(CColor(0xFF0000), kDrawMode_Normal);
    CBrush const grey(CColor(0x808080), kDrawMode_Normal);
    group->SetBackgroundColor(red, true);
    group->SetBackgroundColor(grey, false);
    group->SetForegroundColor(CPen(CColor(0x0000FF), 2, -1, kDrawMode_Normal), true);
    EXPECT_TRUE(leaf->IsBackgroundColorSet(true));
    EXPECT_TRUE(leaf->IsForegroundColorSet(true));
    EXPECT_FALSE(leaf->IsForegroundColorSet(false));
    EXPECT_EQ(leaf->GetEraser(nullptr).GetData().foreground, CColor(0xFF0000));
    EXPECT_EQ(leaf->GetPen().GetWidth(), 2);
    group->Disable();
    EXPECT_EQ(leaf->GetEraser(nullptr).GetData().foreground, CColor(0x808080)) << "the parent is not enabled";
    EXPECT_EQ(leaf->GetPen().GetWidth(), 1) << "no disabled pen anywhere";
    DravonDispose();
}

// A root view erases with the drawing tools' face brush from (0, 0).
TEST(CView, ARootViewErasesWithTheFaceBrush)
{
    CProcess process(false);
    CView const view;
    CPointL origin(9, 9);
    CBrush const eraser = view.GetEraser(&origin);
    EXPECT_EQ(origin, CPointL(0, 0));
    EXPECT_TRUE(eraser.SharesDataWith(CDrawTools::Get(true)->Brush_3DFace()));
    EXPECT_EQ(eraser.GetData().foreground, CColor(0x535353));
    DravonDispose();
}

// Vacated, a view forgets its state and geometry.
TEST(CView, AVacantViewHasNoStateAndNoGeometry)
{
    Root root(CRectL(5, 6, 50, 60), CView::kView_TabStop);
    root.SetVacant();
    EXPECT_EQ(root.GetState().Get(), 0u);
    CRectL rect;
    root.GetView(rect);
    EXPECT_EQ(rect, CRectL());
    EXPECT_EQ(root.GetLocation(), CPointL());
}

// A view placed in its port, erasing with a brush of its own.
class PlacedView : public CView {
public:
    PlacedView(CPointL offset, CBrush eraser) : mOffset(offset), mEraser(std::move(eraser)) {}
    CPointL LocalToPortOffset() const override { return mOffset; }
    CBrush GetEraser(CPointL* origin) const override { return mEraser; }

private:
    CPointL mOffset;
    CBrush mEraser;
};

// A skin drawing for a view moves to the view's place in its port and
// paints its background in the view's eraser colour, read as a skin colour:
// a top byte of 0xFF is fully transparent.
TEST(CView, SkinsDrawInTheViewsPlaceOnItsEraser)
{
    CProcess process(false);
    struct Row {
        char const* name;
        CColor eraser;
        std::uint32_t background; // the pixel painted, on a white canvas
    } const rows[] = {
        {"opaque red", 0x00FF0000, 0xFFFF0000},
        {"DimBorder, clear in a skin", 0xFFB9B9B9, 0xFFFFFFFF},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        pt::ResetGraphics();
        CanvasPort port(40, 40);
        PlacedView const view(CPointL(8, 4), CBrush(row.eraser, kDrawMode_Normal));
        CWidgetSkin skin(&view, CRectL(0, 0, 20, 20), &port);
        pt::StartRecording(*port.canvas);
        skin.DrawRadioButton(CRectL(0, 0, 20, 20), false, false, true, false);
        std::vector<std::string> const log = pt::RecordedLog(*port.canvas);
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[1], "translate 8 4");
        EXPECT_EQ(log[2], "clip rect 8 4 20 20");
        EXPECT_EQ(port.canvas.At(8 + 19, 4 + 19), row.background) << "the view's corner";
        EXPECT_EQ(port.canvas.At(8 + 21, 4 + 21), 0xFFFFFFFFu) << "outside the view's rectangle";
        EXPECT_EQ(port.canvas.At(4, 2), 0xFFFFFFFFu);
    }
    DravonDispose();
}

// The button graphics ask the view library whether a port is the drawing
// port of a view tree's root, which only a context is, and for the bounds
// of a view's visible part.
TEST(CView, WhatTheButtonGraphicsAsk)
{
    pt::ResetGraphics();
    {
        test::WindowRoot root(60, 40);
        CPane* const pane = new CPane(root, CRectL(50, 30, 90, 60), 0, 0, CObjID());
        CanvasPort const plain(4, 4);
        EXPECT_FALSE(ViewsLayer().IsContextPort(plain));
        EXPECT_TRUE(ViewsLayer().IsContextPort(root));

        CRectL bounds(1, 2, 3, 4);
        EXPECT_TRUE(ViewsLayer().ViewVisibleBounds(*pane, bounds));
        EXPECT_EQ(bounds, CRectL(0, 0, 10, 10)) << "the corner inside the window";
        EXPECT_TRUE(ViewsLayer().ViewVisibleBounds(root, bounds));
        EXPECT_EQ(bounds, CRectL(0, 0, 60, 40));
    }
    DravonDispose();
}

} // namespace
} // namespace Dravon
