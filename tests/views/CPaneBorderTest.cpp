// A pane's border and its three levels: what giving a border invalidates,
// checked pixel by pixel against a model of the window; the focus frame that
// comes and goes with the active target; invalidation, update and redraw of
// the plane, the pane and the frame; content and frame painted apart; and
// clicks on the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyboardMod.h"
#include "graphics/CFrameGraphic.h"
#include "graphics/CSaveGraphicsPort.h"
#include "plat/testing/Cursors.h"
#include "plat/ui/Cursor.h"
#include "plat/ui/Rect.h"
#include "views/CFrameBorder.h"
#include "views/CPane.h"
#include "views/DrawingFixtures.h"
#include "views/ViewFixtures.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::Log;
using test::PaintLog;
using test::WindowRoot;

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// A border whose content lies `inset` inside the pane's rectangle: the pane
// covers its rectangle, and the band inside it is the frame.
class InsetBorder : public CBorder {
public:
    explicit InsetBorder(int inset, int* deleted = nullptr) : mInset(inset), mDeleted(deleted) {}
    ~InsetBorder() override
    {
        if (mDeleted)
            ++*mDeleted;
    }

    void GetBorderRegion(CRegion& region, CRectL const& rect) const override { region.SetRectangle(rect); }
    void GetViewRegion(CRegion& region, CRectL const& rect) const override
    {
        region.SetRectangle(rect.left + mInset, rect.top + mInset, rect.right - mInset, rect.bottom - mInset);
    }
    void GetFrameRegion(CRegion& region, CRectL const& rect) const override
    {
        CRegion view;
        GetViewRegion(view, rect);
        CRegion::DifferenceF(CRegion(rect), view, region);
    }
    void Draw(CViewState const&, CRectL const&) const override {}

private:
    int mInset;
    int* mDeleted;
};

// Which pixels of the window a region holds, as a bitmap the model below
// works on.
using Bitmap = std::vector<std::uint8_t>;

Bitmap Pixels(CRectL const& rect)
{
    Bitmap bits(std::size_t(kWidth * kHeight), 0);
    for (int y = std::max(0, rect.top); y < std::min(kHeight, rect.bottom); ++y)
        for (int x = std::max(0, rect.left); x < std::min(kWidth, rect.right); ++x)
            bits[std::size_t(y * kWidth + x)] = 1;
    return bits;
}

template <class Op>
Bitmap Combine(Bitmap const& a, Bitmap const& b, Op op)
{
    Bitmap out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = op(a[i], b[i]);
    return out;
}

Bitmap Or(Bitmap const& a, Bitmap const& b) { return Combine(a, b, [](bool x, bool y) { return x || y; }); }
Bitmap And(Bitmap const& a, Bitmap const& b) { return Combine(a, b, [](bool x, bool y) { return x && y; }); }
Bitmap Xor(Bitmap const& a, Bitmap const& b) { return Combine(a, b, [](bool x, bool y) { return x != y; }); }
Bitmap Less(Bitmap const& a, Bitmap const& b) { return Combine(a, b, [](bool x, bool y) { return x && !y; }); }

// The pixels where a region (port coordinates) and the model differ; a
// region reaching outside the window differs there too.
int Mismatches(CRegion const& region, Bitmap const& model)
{
    std::vector<plat::ui::Rect> boxes(std::size_t(region.GetCGRects(nullptr, 0)));
    region.GetCGRects(boxes.data(), int(boxes.size()));
    Bitmap held(model.size(), 0);
    int outside = 0;
    for (plat::ui::Rect const& box : boxes) {
        CRectL const r(int(box.origin.x), int(box.origin.y), int(box.origin.x + box.width),
                       int(box.origin.y + box.height));
        int inside = 0;
        for (int y = std::max(0, r.top); y < std::min(kHeight, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(kWidth, r.right); ++x, ++inside)
                held[std::size_t(y * kWidth + x)] = 1;
        outside += r.Width() * r.Height() - inside;
    }
    int count = outside;
    for (std::size_t i = 0; i < model.size(); ++i)
        count += held[i] != model[i];
    return count;
}

// A pane's shape in the window: all it covers and where its content lies.
struct Shape {
    Bitmap covers;
    Bitmap view;
    Bitmap Frame() const { return Less(covers, view); }
};

// The tree of the model: a framed sibling in front of the pane P, which it
// overlaps, and a large sibling behind it.
//
//   front  (70, 10, 100, 60), frame style 3 around it
//   P      (20, 20, 75, 55)
//   back   (0, 0, 120, 90)
CRectL const kPane(20, 20, 75, 55);

struct Tree {
    Tree()
        : root(kWidth, kHeight)
        , front(new CPane(root, CRectL(70, 10, 100, 60), 0, 0, CObjID("front")))
        , pane(new CPane(root, kPane, 0, 0, CObjID("P")))
        , back(new CPane(root, CRectL(0, 0, kWidth, kHeight), 0, 0, CObjID("back")))
    {
        front->GiveBorder(new CFrameBorder(kFrameSolidDark), false);
    }

    // What the window shows of P: all but the front sibling and its frame.
    static Bitmap Plane() { return Less(Pixels(CRectL(0, 0, kWidth, kHeight)), Pixels(CRectL(69, 9, 101, 61))); }

    // Everything valid again.
    void Validate() { root.ValidateContext(CRegion(CRectL(-100, -100, 1000, 1000))); }
    CRegion Invalid() const
    {
        CRegion invalid;
        root.GetContextInvalid(invalid);
        return invalid;
    }

    WindowRoot root;
    CPane* front;
    CPane* pane;
    CPane* back;
};

// The border kinds of the sequence below and the shapes they give P.
struct Kind {
    char const* name;
    std::function<CBorder*()> make;
    Shape shape;
};

std::vector<Kind> Kinds()
{
    CRectL const ring = CFrameGraphic::FrameSize(kFrameTargetRing);
    auto const grown = [](CRectL const& by) {
        return Pixels(CRectL(kPane.left - by.left, kPane.top - by.top, kPane.right + by.right,
                             kPane.bottom + by.bottom));
    };
    return {
        {"none", [] { return nullptr; }, {Pixels(kPane), Pixels(kPane)}},
        {"solid dark", [] { return new CFrameBorder(kFrameSolidDark); }, {grown(CRectL(1, 1, 1, 1)), Pixels(kPane)}},
        {"target ring", [] { return new CFrameBorder(kFrameTargetRing); }, {grown(ring), Pixels(kPane)}},
        {"dividers top and bottom", [] { return new CFrameBorder(kDividerTopBottom); },
         {grown(CRectL(0, 1, 0, 1)), Pixels(kPane)}},
        {"inset 6", [] { return new InsetBorder(6); },
         {Pixels(kPane), Pixels(CRectL(kPane.left + 6, kPane.top + 6, kPane.right - 6, kPane.bottom - 6))}},
        {"inset 3", [] { return new InsetBorder(3); },
         {Pixels(kPane), Pixels(CRectL(kPane.left + 3, kPane.top + 3, kPane.right - 3, kPane.bottom - 3))}},
        {"empty style", [] { return new CFrameBorder(kFrameEmpty); }, {Pixels(kPane), Pixels(kPane)}},
    };
}

class CPaneBorderTest : public test::UITest {};

// Each change of border invalidates both frames and what is content under
// only one of them, within what the window shows of the pane.
TEST_F(CPaneBorderTest, GivingABorderInvalidatesWhatChangedWithinThePlane)
{
    std::vector<Kind> const kinds = Kinds();
    // Every kind after every other, and back to none.
    std::vector<std::size_t> order;
    for (std::size_t to = 1; to < kinds.size(); ++to)
        for (std::size_t from = 0; from < kinds.size(); ++from)
            if (from != to)
                order.insert(order.end(), {from, to});
    order.push_back(0);

    Tree tree;
    Bitmap const plane = Tree::Plane();
    std::size_t current = 0;
    for (std::size_t const next : order) {
        SCOPED_TRACE(std::string(kinds[current].name) + " -> " + kinds[next].name);
        Shape const& before = kinds[current].shape;
        Shape const& after = kinds[next].shape;
        tree.Validate();
        tree.pane->GiveBorder(kinds[next].make(), false);
        Bitmap const damage = And(Or(Or(before.Frame(), after.Frame()), Xor(before.view, after.view)), plane);
        EXPECT_EQ(Mismatches(tree.Invalid(), damage), 0);
        // The pane now covers what the border says, and the parent's
        // content leaves it out.
        CRegion covers;
        tree.pane->GetPaneRegion(covers);
        tree.pane->LocalToPort(covers);
        EXPECT_EQ(Mismatches(covers, after.covers), 0);
        current = next;
    }
}

TEST_F(CPaneBorderTest, WhatGivingABorderDoesOtherwise)
{
    int deleted = 0;
    Tree tree;
    auto* const first = new InsetBorder(4, &deleted);
    tree.pane->GiveBorder(first, false);
    EXPECT_EQ(tree.pane->GetBorder(), first);
    EXPECT_EQ(first->GetOwner(), tree.pane);

    // The border it has: nothing at all.
    tree.Validate();
    tree.pane->GiveBorder(first, false);
    EXPECT_TRUE(tree.Invalid().IsEmpty());
    EXPECT_EQ(deleted, 0);

    // A hidden pane takes it without invalidating; the old one goes.
    tree.pane->Hide();
    tree.Validate();
    auto* const second = new InsetBorder(2, &deleted);
    tree.pane->GiveBorder(second, false);
    EXPECT_TRUE(tree.Invalid().IsEmpty());
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(second->GetOwner(), tree.pane);

    // With the update flag, the plane is drawn at once.
    tree.pane->Show();
    {
        test::ImageContext const image(tree.root, kWidth, kHeight);
        tree.Validate();
        tree.pane->GiveBorder(new CFrameBorder(kFrameSolidDark), true);
        EXPECT_TRUE(tree.Invalid().IsEmpty());
        EXPECT_EQ(image.Raster().At(kPane.left - 1, kPane.top - 1), 0xFF000000u) << "the new frame drawn";
    }
    EXPECT_EQ(deleted, 2);

    // The pane's border goes with it.
    tree.pane->GiveBorder(new InsetBorder(1, &deleted), false);
    EXPECT_EQ(deleted, 2);
    delete tree.pane;
    EXPECT_EQ(deleted, 3);
}

// A pane that fails to say what its old border covered keeps that border,
// and the new one is not left behind.
TEST_F(CPaneBorderTest, ABorderThatCannotBeMeasuredIsDeleted)
{
    class Failing : public CPane {
    public:
        using CPane::CPane;
        bool fail = false;
        void GetFrameRegion(CRegion& region) const override
        {
            if (fail)
                throw std::runtime_error("no frame");
            CPane::GetFrameRegion(region);
        }
    };
    int deleted = 0;
    WindowRoot root(kWidth, kHeight);
    auto* const pane = new Failing(root, kPane, 0, 0, CObjID());
    auto* const kept = new InsetBorder(2, &deleted);
    pane->GiveBorder(kept, false);
    pane->fail = true;
    EXPECT_THROW(pane->GiveBorder(new InsetBorder(5, &deleted), false), std::runtime_error);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(pane->GetBorder(), kept);
}

// The target ring of a pane that wears one while it is the target of an
// active window: given when either begins last, taken when either ends.
TEST_F(CPaneBorderTest, TheFocusFrameFollowsTheActiveTarget)
{
    WindowRoot root(kWidth, kHeight, 100, 100, CView::kView_Target);
    auto* const ringed = new CPane(root, CRectL(10, 10, 50, 30), CView::kView_TabStop | CView::kView_TargetRing, 0,
                                   CObjID("ringed"));
    auto* const plain = new CPane(root, CRectL(10, 40, 50, 60), CView::kView_TabStop, 0, CObjID("plain"));
    auto const ring = [](CPane* pane) {
        auto const* const border = dynamic_cast<CFrameBorder const*>(pane->GetBorder());
        return border != nullptr && border->GetStyle() == kFrameTargetRing;
    };
    struct Step {
        char const* name;
        std::function<void()> act;
        bool ringed;
    } const steps[] = {
        {"the target of an inactive window", [&] { ASSERT_TRUE(ringed->BecomeBullseye(false)); }, false},
        {"the window becomes active", [&] { root.Activate(); }, true},
        {"the window goes inactive", [&] { root.Deactivate(); }, false},
        {"active again", [&] { root.Activate(); }, true},
        {"the focus goes elsewhere", [&] { ASSERT_TRUE(plain->BecomeBullseye(false)); }, false},
        {"and comes back", [&] { ASSERT_TRUE(ringed->BecomeBullseye(false)); }, true},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(ring(ringed), step.ringed);
        EXPECT_EQ(plain->GetBorder(), nullptr) << "no ring worn, no frame";
    }
    // The ring's place is drawn anew when it goes.
    root.Display();
    ASSERT_TRUE(plain->BecomeBullseye(false));
    CRegion invalid;
    root.GetContextInvalid(invalid);
    CRegion frame(CFrameGraphic::OuterFrame(CRectL(10, 10, 50, 30), kFrameTargetRing));
    CRegion::DifferenceF(frame, CRegion(CRectL(10, 10, 50, 30)), frame);
    EXPECT_TRUE(invalid.Equals(frame));
}

// A pane in the model tree, framed, that notes what it is asked to paint
// (port coordinates) as "view" and "frame".
class NotingPane : public CPane {
public:
    NotingPane(CView& parent, CRectL const& frame, Log& log) : CPane(parent, frame, 0, 0, CObjID()), mLog(log) {}

    void PaintView(CViewState const& state) override { Note("view", state); }
    void DrawFrame(CViewState const& state) override { Note("frame", state); }

private:
    void Note(char const* what, CViewState const& state)
    {
        CRegion port(state.GetDrawArea());
        LocalToPort(port);
        CRectL const b = port.GetBounds();
        mLog.push_back(std::string(what) + " " + std::to_string(b.left) + "," + std::to_string(b.top) + ","
                       + std::to_string(b.right) + "," + std::to_string(b.bottom));
    }
    Log& mLog;
};

// The plane, the pane and the frame: each invalidated within what the window
// shows of the pane (and within a region when one is given), updated so, or
// redrawn now with content and frame apart.
TEST_F(CPaneBorderTest, ThreeLevelsOfInvalidationUpdateAndRedraw)
{
    Tree tree;
    tree.pane->GiveBorder(new CFrameBorder(kFrameSolidDark), false);
    Bitmap const plane = Tree::Plane();
    Bitmap const pane = And(Pixels(CRectL(19, 19, 76, 56)), plane);
    Bitmap const frame = And(Less(Pixels(CRectL(19, 19, 76, 56)), Pixels(kPane)), plane);
    CRegion const within(CRectL(-5, -5, 10, 40)); // the pane's coordinates
    Bitmap const withinPort = Pixels(CRectL(15, 15, 30, 60));
    CPane& p = *tree.pane;
    struct Row {
        char const* name;
        std::function<void()> act;
        Bitmap expected;
    } const rows[] = {
        {"plane", [&] { p.InvalidatePlane(); }, plane},
        {"plane within", [&] { p.InvalidatePlane(within); }, And(plane, withinPort)},
        {"pane", [&] { p.InvalidatePane(); }, pane},
        {"pane within", [&] { p.InvalidatePane(within); }, And(pane, withinPort)},
        {"frame", [&] { p.InvalidateFrame(); }, frame},
        {"frame within", [&] { p.InvalidateFrame(within); }, And(frame, withinPort)},
        {"all: the pane", [&] { p.InvalidateAll(); }, pane},
        {"redraw later: the pane", [&] { p.RedrawPane(false); }, pane},
        {"redraw the frame later", [&] { p.RedrawFrame(within, false); }, And(frame, withinPort)},
        {"a region outside the pane", [&] { p.InvalidatePane(CRegion(CRectL(200, 200, 210, 210))); }, Bitmap(frame.size())},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        tree.Validate();
        row.act();
        EXPECT_EQ(Mismatches(tree.Invalid(), row.expected), 0);
        // A hidden pane invalidates nothing.
        p.Hide();
        tree.Validate();
        row.act();
        EXPECT_TRUE(tree.Invalid().IsEmpty());
        p.Show();
    }

    // Updates draw at once what of the level was invalid.
    Bitmap const window = Pixels(CRectL(0, 0, kWidth, kHeight));
    struct Update {
        char const* name;
        std::function<void()> act;
        Bitmap left;
    } const updates[] = {
        {"frame", [&] { p.UpdateFrame(); }, Less(window, frame)},
        {"pane", [&] { p.UpdatePane(); }, Less(window, pane)},
        {"all: the pane", [&] { p.UpdateAll(true); }, Less(window, pane)},
        {"plane", [&] { p.UpdatePlane(); }, Less(window, plane)},
    };
    for (Update const& update : updates) {
        SCOPED_TRACE(update.name);
        tree.root.InvalidateView();
        update.act();
        EXPECT_EQ(Mismatches(tree.Invalid(), update.left), 0);
    }
}

TEST_F(CPaneBorderTest, RedrawPaintsContentAndFrameApart)
{
    Log log;
    WindowRoot root(kWidth, kHeight);
    new CPane(root, CRectL(70, 10, 100, 60), 0, 0, CObjID());
    auto* const pane = new NotingPane(root, kPane, log);
    pane->GiveBorder(new CFrameBorder(kFrameSolidDark), false);
    root.Display();
    log.clear();

    pane->RedrawPane(true);
    EXPECT_EQ(log, (Log {"view 20,20,70,55", "frame 19,19,70,56"}));
    log.clear();
    pane->RedrawPane(CRegion(CRectL(-10, -10, 5, 5)), true);
    EXPECT_EQ(log, (Log {"view 20,20,25,25", "frame 19,19,25,25"}));
    log.clear();
    pane->RedrawFrame(true);
    pane->RedrawFrame(CRegion(CRectL(20, 10, 30, 20)), true);
    EXPECT_EQ(log, (Log {"frame 19,19,70,56"})) << "the frame's inside is no frame";
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    log.clear();
    pane->Hide();
    pane->RedrawPane(true);
    pane->RedrawFrame(true);
    EXPECT_TRUE(log.empty());
}

// Orientation and clip for the parent, the pane and the frame; and a pane
// that paints the window's own content in its place.
TEST_F(CPaneBorderTest, OrientationClipsAndTheWindowBehind)
{
    PaintLog log;
    test::SwatchRoot root(kWidth, kHeight, log);
    auto* const red = new test::Swatch(root, CRectL(10, 10, 70, 70), 0xCC0000, log, "red");
    class Window : public CPane {
    public:
        using CPane::CPane;
        void Draw(CViewState const& state) override { PaintWindow(state); }
    };
    auto* const hole = new Window(*red, CRectL(5, 5, 25, 25), 0, 0, CObjID());
    hole->GiveBorder(new CFrameBorder(kFrameSolidGray), false);

    CSystemPort& port = root;
    hole->Orient();
    hole->OrientParent();
    CPointL origin;
    red->CalcOrigin(origin);
    EXPECT_EQ(port.GetOrigin(), origin);
    CRegion clip;
    CRegion expected;
    hole->ClipPane();
    port.GetClipRegion(clip);
    hole->GetVisiblePane(expected);
    EXPECT_TRUE(clip.Equals(expected));
    EXPECT_TRUE(clip.Equals(CRegion(CRectL(-1, -1, 21, 21))));
    hole->ClipFrame();
    port.GetClipRegion(clip);
    hole->GetVisibleFrame(expected);
    EXPECT_TRUE(clip.Equals(expected));
    EXPECT_FALSE(clip.Contains(CPointL(0, 0)));
    EXPECT_TRUE(clip.Contains(CPointL(-1, 0)));
    port.DefaultOriginAndClipAll();

    root.InvalidateView();
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(25, 25), 0xFFFFFFFFu) << "the window's white, not the red behind";
    EXPECT_EQ(raster.At(12, 12), 0xFFCC0000u);
    bool painted = false;
    for (auto const& entry : log)
        painted = painted || (entry.name == "root" && entry.region.Equals(CRegion(CRectL(15, 15, 35, 35))));
    EXPECT_TRUE(painted) << "the root asked to paint the hole";
}

// A pane whose content lies 10 inside its rectangle, with a child at its top
// left reaching into the frame, logging the mouse as "pane ...".
class FramedPane : public CPane {
public:
    FramedPane(CView& parent, CRectL const& frame, Log& log)
        : CPane(parent, frame, CView::kView_Bullseye, 0, CObjID()), mLog(log)
    {
    }

    void MakeViewRegion(CRegion& region) const override
    {
        CRectL view;
        GetView(view);
        region.SetRectangle(view.left + 10, view.top + 10, view.right - 10, view.bottom - 10);
    }
    void MakeFrameRegion(CRegion& region) const override
    {
        CRegion view;
        MakeViewRegion(view);
        MakeBorderRegion(region);
        CRegion::DifferenceF(region, view, region);
    }
    void Click(CMouseClick const&) override { mLog.push_back("pane click"); }
    void MouseUp(CMouseClick const&) override { mLog.push_back("pane up"); }
    void ClickFrame(CMouseClick const&) override
    {
        CRegion clip;
        GetPort()->GetClipRegion(clip);
        bool const viewCut = !clip.Contains(CPointL(20, 20));
        mLog.push_back("frame click" + std::string(viewCut ? ", content cut from the clip" : ""));
    }
    void MouseUpFrame(CMouseClick const&) override { mLog.push_back("frame up"); }
    void MouseInFrame(CMouseState const& state) override
    {
        mLog.push_back("in frame");
        CPane::MouseInFrame(state);
    }
    bool ConfirmSurrender(bool) override { return !refuses; }
    bool refuses = false;

private:
    Log& mLog;
};

TEST_F(CPaneBorderTest, ClicksOnTheFrameBelongToThePane)
{
    struct Input {
        enum Kind { kPress, kRelease, kMove } kind;
        CPointD at; // the root's coordinates
        double time = 0;
    };
    using K = Input::Kind;
    struct Row {
        char const* name;
        std::vector<Input> inputs;
        Log expected;
        bool refused = false;   // another pane holds the focus and will not let go
        bool focused = true;    // the pane has the focus after
        bool multiKept = false; // a series is still counting after
    } const rows[] = {
        {"a press on the frame takes the focus, clipped to the frame", {{K::kPress, {15, 15}}},
         {"frame click, content cut from the clip"}},
        {"a release on the frame", {{K::kRelease, {15, 15}}}, {"frame up"}},
        {"a press on the content", {{K::kPress, {40, 40}}}, {"pane click"}, false, true, true},
        {"a frame press ends a series", {{K::kPress, {40, 40}, 0}, {K::kPress, {15, 40}, 0.1}},
         {"pane click", "frame click, content cut from the clip"}},
        {"refused focus drops the frame press", {{K::kPress, {15, 15}}}, {}, true, false},
        {"a move on the frame makes the pane the mouse view", {{K::kMove, {15, 40}}}, {"in frame"}, false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Log log;
        WindowRoot root(kWidth, kHeight, 100, 100, CView::kView_Target);
        root.Activate();
        auto* const pane = new FramedPane(root, CRectL(10, 10, 70, 70), log);
        auto* const holder = new FramedPane(root, CRectL(80, 10, 110, 40), log);
        new CPane(*pane, CRectL(0, 0, 20, 20), 0, 0, CObjID());
        if (row.refused) {
            ASSERT_TRUE(holder->BecomeBullseye(false));
            holder->refuses = true;
        }
        plat::testing::ResetCursors();
        for (Input const& input : row.inputs) {
            CMouseState const state(input.at, CKeyboardMod(), input.time);
            if (input.kind == K::kMove) {
                root.MouseInView(state);
                continue;
            }
            CSaveGraphicsPort const save(&root);
            root.OrientAndClipAll();
            CMouseClick const click(state, kID_PrimaryButton, input.kind == K::kPress ? kMsg_MouseDown : kMsg_MouseUp);
            input.kind == K::kPress ? root.ClickView(click) : root.MouseUpView(click);
        }
        EXPECT_EQ(log, row.expected);
        EXPECT_EQ(pane->IsBullseye(), row.focused && !row.inputs.empty() && row.inputs[0].kind != K::kMove);
        EXPECT_EQ(CView::GetMultiClickView() == pane, row.multiKept);
        if (row.inputs[0].kind == K::kMove) {
            EXPECT_EQ(CView::GetMouseView(), pane);
            EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor());
        }
        // On the frame the pane is the view found, even over its child.
        EXPECT_EQ(root.FindViewByLocation(CPointD(15, 15)), pane);
        EXPECT_EQ(root.FindViewByLocation(CPointD(25, 25)), pane->GetChild(0));
        EXPECT_EQ(root.FindViewByLocation(CPointD(40, 40)), pane);
        CView::ClearMouseView();
    }
}

} // namespace
} // namespace Dravon
