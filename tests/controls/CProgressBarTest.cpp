// The progress bar: the fraction it keeps, what it has redrawn as the
// fraction changes (by invalidation, or at once inside the platform's
// drawing of the window), the stripes stepping on the virtual clock, the
// filled and empty parts as pixels, and bars from layouts.

#include "controls/CProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Loop.h"
#include "plat/ui/View.h"
#include "support/WindowRoot.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::WindowRoot;

std::uint32_t Opaque(CColor const& colour) { return 0xFF000000u | (colour.Get() & 0xFFFFFF); }

// A bar whose progress covers only the left 40 units of its 100, the way a
// subclass narrows it, and which counts its show and hide hooks.
class NarrowBar : public CProgressBar {
public:
    NarrowBar(CView& parent, CRectL const& frame, bool autoHide)
        : CProgressBar(parent, frame, 0, 0, CObjID(), autoHide)
    {
    }

    void GetProgressRgn(CRegion& region) const override { region.SetRectangle(0, 0, 40, 12); }

    int shows = 0;
    int hides = 0;

protected:
    void DoShow() override
    {
        ++shows;
        CProgressBar::DoShow();
    }
    void DoHide() override
    {
        ++hides;
        CProgressBar::DoHide();
    }
};

// A pane that runs an action when it draws.
class DrawingProbe : public CPane {
public:
    DrawingProbe(CView& parent, CRectL const& frame, std::function<void()> action)
        : CPane(parent, frame, 0, 0, CObjID()), mAction(std::move(action))
    {
    }
    void Draw(CViewState const& state) override
    {
        CPane::Draw(state);
        mAction();
    }

private:
    std::function<void()> mAction;
};

class CProgressBarTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<WindowRoot>(160, 60);
        root->Activate();
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    // What is invalid in the root, in port coordinates.
    CRegion Invalid() const
    {
        CRegion invalid;
        root->GetContextInvalid(invalid);
        return invalid;
    }

    // The raster's row through the middle of a bar at (10, 20, 110, 32).
    std::vector<std::uint32_t> Row() const
    {
        ArgbRaster const raster = root->Raster();
        std::vector<std::uint32_t> row;
        for (int x = 10; x < 110; ++x)
            row.push_back(raster.At(x, 26));
        return row;
    }

    std::unique_ptr<WindowRoot> root;
};

TEST_F(CProgressBarTest, KeepsTheFractionAtMostOneAndNegativeForOpenWork)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* name;
        std::function<void(CProgressBar&)> set;
        double stored;
    } const cases[] = {
        {"a fraction", [](CProgressBar& bar) { bar.SetProgress(0.25); }, 0.25},
        {"beyond complete", [](CProgressBar& bar) { bar.SetProgress(1.7); }, 1.0},
        {"not a number counts as complete", [nan](CProgressBar& bar) { bar.SetProgress(nan); }, 1.0},
        {"infinite", [inf](CProgressBar& bar) { bar.SetProgress(inf); }, 1.0},
        {"open work", [](CProgressBar& bar) { bar.SetProgress(-1); }, -1.0},
        {"done of total, not whole parts", [](CProgressBar& bar) { bar.SetComplete(1, 3); }, 1.0 / 3.0},
        {"a total of 0", [](CProgressBar& bar) { bar.SetComplete(5, 0); }, 1.0},
        {"nothing of nothing", [](CProgressBar& bar) { bar.SetComplete(0, 0); }, 1.0},
        {"more done than the total", [](CProgressBar& bar) { bar.SetComplete(9, 4); }, 1.0},
        {"finished", [](CProgressBar& bar) { bar.SetFinished(); }, 1.0},
        {"starting over", [](CProgressBar& bar) {
             bar.SetProgress(0.5);
             bar.SetStarting();
         },
         0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* const bar = new CProgressBar(*root, CRectL(10, 20, 110, 32), 0, 0, CObjID(), false);
        EXPECT_EQ(bar->GetProgress(), 0.0) << "a new bar";
        c.set(*bar);
        EXPECT_EQ(bar->GetProgress(), c.stored);
        delete bar;
    }
}

// Outside the platform's drawing only the changed part is invalidated:
// the progress region, or with auto hide the whole bar when it completes
// or leaves completion; the hide hook runs as it hides, the show hook
// otherwise. What is drawn then splits the same way.
TEST_F(CProgressBarTest, InvalidatesTheProgressOrTheWholeBarAsItHidesAndShows)
{
    auto* const bar = new NarrowBar(*root, CRectL(10, 20, 110, 32), true);
    root->InvalidateContext(CRegion(CRectL(0, 0, 160, 60)));
    root->Display();
    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const behind = root->Raster().At(5, 5);
    CRectL const progress(10, 20, 50, 32);
    CRectL const whole(10, 20, 110, 32);
    struct Step {
        double value;
        CRectL invalid;
        int shows;
        int hides;
        bool drawn; // the bar's own fill, rather than what lies behind
    } const steps[] = {
        {0.5, progress, 1, 0, true},
        {0.5, CRectL(), 1, 0, true}, // no change, nothing to draw
        {1.0, whole, 1, 1, false},   // complete: hidden, only the background
        {1.7, CRectL(), 1, 1, false},
        {0.2, whole, 2, 1, true}, // back from completion: the whole bar again
        {0.3, progress, 3, 1, true},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.value);
        bar->SetProgress(step.value);
        EXPECT_EQ(Invalid().GetBounds(), step.invalid);
        EXPECT_EQ(bar->shows, step.shows);
        EXPECT_EQ(bar->hides, step.hides);
        root->Display();
        EXPECT_TRUE(Invalid().IsEmpty());
        ArgbRaster const raster = root->Raster();
        // Inside the progress region at its left end, filled; outside it,
        // what lies behind.
        EXPECT_EQ(raster.At(11, 26), step.drawn ? Opaque(tools.Color_3DSelect()) : behind);
        EXPECT_EQ(raster.At(80, 26), behind);
    }
}

// Without auto hide completion is a change like any other.
TEST_F(CProgressBarTest, WithoutAutoHideCompletionShowsTheFullBar)
{
    auto* const bar = new NarrowBar(*root, CRectL(10, 20, 110, 32), false);
    root->Display();
    bar->SetProgress(1.0);
    EXPECT_EQ(Invalid().GetBounds(), CRectL(10, 20, 50, 32));
    EXPECT_EQ(bar->hides, 0);
    root->Display();
    EXPECT_EQ(root->Raster().At(49, 26), Opaque(CDrawTools::Get(true)->Color_3DSelect()));
}

// A change while the platform has the window draw is drawn into that draw
// at once, so a bar drawn before the change shows the new value and nothing
// is left invalid for later. Outside a draw the change waits for the next.
TEST_F(CProgressBarTest, DrawsAtOnceInsideThePlatformsDrawing)
{
    double next = 0.0;
    auto* const bar = new CProgressBar(*root, CRectL(10, 20, 110, 32), 0, 0, CObjID(), false);
    // Drawn after the bar, it moves the bar on within the same draw.
    new DrawingProbe(*root, CRectL(120, 20, 150, 32), [&] { bar->SetProgress(next); });
    std::uint32_t const filled = Opaque(CDrawTools::Get(true)->Color_3DSelect());
    std::uint32_t const empty = Opaque(CDrawTools::Get(true)->Color_3DContent());
    for (double const value : {0.75, 0.25}) {
        SCOPED_TRACE(value);
        next = value;
        root->InvalidateContext(CRegion(CRectL(0, 0, 160, 60)));
        root->Display();
        EXPECT_TRUE(Invalid().IsEmpty());
        int const split = int(value * 100);
        EXPECT_EQ(Row()[split - 1], filled);
        EXPECT_EQ(Row()[split], empty);
    }

    bar->SetProgress(0.5);
    EXPECT_EQ(Invalid().GetBounds(), CRectL(10, 20, 110, 32));
    EXPECT_EQ(Row()[25], empty);
}

// Negative values step the stripes only when more than 0.05 virtual
// seconds passed since the last step (the first counts from the bar's
// making); each step moves the dash phase one unit down from 7, round to 7
// after 0. Values that neither step nor change redraw nothing.
TEST_F(CProgressBarTest, StripesStepAtMostEveryTwentiethOfASecond)
{
    auto* const bar = new CProgressBar(*root, CRectL(10, 20, 110, 32), 0, 0, CObjID(), false);
    root->Display();
    plat::gfx::Context& backing = *root->ContentView().backing();
    plat::testing::StartRecording(backing);
    auto dashes = [&] {
        std::vector<std::string> found;
        for (std::string const& line : plat::testing::RecordedLog(backing)) {
            if (line.rfind("line-dash", 0) == 0)
                found.push_back(line);
        }
        plat::testing::ClearRecordedLog(backing);
        return found;
    };
    auto dash = [](int phase) { return std::vector<std::string> {"line-dash " + std::to_string(phase) + " 4 4 4"}; };

    struct Step {
        double advance; // virtual seconds before the value arrives
        double value;
        int phase;
        bool redrawn;
        std::vector<std::string> dashes;
    } const steps[] = {
        {0.00, -1, 0, true, dash(7)},  // into open work: a change, no step
        {0.03, -1, 0, false, {}},      // too soon, and the same value
        {0.02, -1, 0, false, {}},      // 0.05 since the making: not more
        {0.00, -0.5, 0, true, dash(7)}, // too soon, but another value
        {0.01, -1, 1, true, dash(6)},  // 0.06: a step
        {0.06, -1, 2, true, dash(5)},
        {0.01, -1, 2, false, {}},
        {0.3, -1, 3, true, dash(4)}, // a long pause is still one step
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(testing::Message() << "phase " << step.phase);
        plat::testing::Loop::advanceClock(step.advance);
        bar->SetProgress(step.value);
        EXPECT_EQ(bar->GetPhase(), step.phase);
        EXPECT_EQ(!Invalid().IsEmpty(), step.redrawn);
        root->Display();
        EXPECT_EQ(dashes(), step.dashes);
    }
    // Round the eight phases and on.
    for (int i = 0; i < 5; ++i) {
        plat::testing::Loop::advanceClock(0.1);
        bar->SetProgress(-1);
    }
    root->Display();
    EXPECT_EQ(bar->GetPhase(), 8);
    EXPECT_EQ(dashes(), dash(7));
    // The stripes are in the select colour.
    EXPECT_EQ(Row()[50], Opaque(CDrawTools::Get(true)->Color_3DSelect()));

    // A value of known amount ends the stripes without a step.
    plat::testing::Loop::advanceClock(0.1);
    bar->SetProgress(0.5);
    EXPECT_EQ(bar->GetPhase(), 8);
    root->Display();
    EXPECT_EQ(dashes(), std::vector<std::string> {});
}

// Open work shows the dash as upright stripes over the bar's whole height:
// 4 units of the select colour, 4 of the empty part's colour behind them,
// and each step moves them one unit to the right.
TEST_F(CProgressBarTest, StripesShowTheDashAndMoveOneUnitAStep)
{
    auto* const bar = new CProgressBar(*root, CRectL(10, 20, 110, 32), 0, 0, CObjID(), false);
    std::uint32_t const select = Opaque(CDrawTools::Get(true)->Color_3DSelect());
    std::uint32_t const empty = Opaque(CDrawTools::Get(true)->Color_3DContent());
    bar->SetProgress(-1);
    root->Display();
    std::vector<std::uint32_t> const first = Row();
    ArgbRaster const firstRaster = root->Raster();
    plat::testing::Loop::advanceClock(0.1);
    bar->SetProgress(-1);
    ASSERT_EQ(bar->GetPhase(), 1);
    root->Display();
    std::vector<std::uint32_t> const second = Row();

    // Dash phase 7 from the bar's left: on where x - 10 mod 8 is 1 to 4; a
    // step later (phase 6), 2 to 5.
    struct Probe {
        int x;
        bool firstOn, secondOn;
    } const probes[] = {
        {10, false, false}, {11, true, false}, {12, true, true}, {14, true, true}, {15, false, true},
        {16, false, false}, {17, false, false}, {18, false, false}, {19, true, false}, {109, true, true},
    };
    for (Probe const& p : probes) {
        SCOPED_TRACE(testing::Message() << "x " << p.x);
        EXPECT_EQ(first[p.x - 10], p.firstOn ? select : empty);
        EXPECT_EQ(second[p.x - 10], p.secondOn ? select : empty);
        // The stripes span the bar's height, and nothing lies below it.
        EXPECT_EQ(firstRaster.At(p.x, 20), first[p.x - 10]);
        EXPECT_EQ(firstRaster.At(p.x, 31), first[p.x - 10]);
        EXPECT_NE(firstRaster.At(p.x, 32), select);
    }
    EXPECT_EQ(std::count(first.begin(), first.end(), select), 51) << "13 stripes, the last 3 units wide";
    for (std::size_t i = 1; i < second.size(); ++i)
        EXPECT_EQ(second[i], first[i - 1]) << "moved one to the right at " << i;
}

// The filled width is the fraction of the bar's width rounded halves away
// from zero; a width that rounds to 0 leaves only the empty part.
TEST_F(CProgressBarTest, FillsTheRoundedFractionOfItsWidth)
{
    auto* const bar = new CProgressBar(*root, CRectL(10, 20, 110, 32), 0, 0, CObjID(), false);
    std::uint32_t const filled = Opaque(CDrawTools::Get(true)->Color_3DSelect());
    std::uint32_t const empty = Opaque(CDrawTools::Get(true)->Color_3DContent());
    struct Case {
        double progress;
        int width; // of the filled part, in a bar 100 wide
    } const cases[] = {
        {0.0, 0}, {0.004, 0}, {0.005, 1}, {0.333, 33}, {0.335, 34}, {0.5, 50}, {0.999, 100}, {1.0, 100},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress);
        bar->SetProgress(c.progress);
        root->InvalidateContext(CRegion(CRectL(0, 0, 160, 60)));
        root->Display();
        std::vector<std::uint32_t> expected(100, empty);
        std::fill(expected.begin(), expected.begin() + c.width, filled);
        EXPECT_EQ(Row(), expected);
        // The whole height, the top and bottom rows included.
        ArgbRaster const raster = root->Raster();
        EXPECT_EQ(raster.At(109, 20), c.width == 100 ? filled : empty);
        EXPECT_EQ(raster.At(10, 31), c.width > 0 ? filled : empty);
        EXPECT_NE(raster.At(10, 32), raster.At(10, 31)) << "nothing below the bar";
    }
}

TEST_F(CProgressBarTest, FromLayoutsAndInCode)
{
    auto* const plain =
        dynamic_cast<CProgressBar*>(MakeLyxaPane("CProgressBar(width: 100, height: 12);", *root, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetAutoHide());
    EXPECT_EQ(plain->GetProgress(), 0.0);
    CRectL frame;
    plain->GetEnclosureView(frame);
    EXPECT_EQ(frame.Width(), 100);
    EXPECT_EQ(frame.Height(), 12);

    auto* const hiding = dynamic_cast<CProgressBar*>(
        MakeLyxaPane("CProgressBar(width: 100, height: 12, progress_auto_hide: true);", *root, nullptr));
    ASSERT_NE(hiding, nullptr);
    EXPECT_TRUE(hiding->GetAutoHide());

    // In code the bar always redraws on activation.
    auto* const coded = new CProgressBar(*root, CRectL(0, 0, 50, 10), 0, 0, CObjID(), true);
    EXPECT_TRUE(coded->GetAutoHide());
    EXPECT_NE(coded->GetState().Get() & CView::kStateInvalidOnActivate, 0u);
}

} // namespace
} // namespace Dravon
