// The hand: the content follows the pointer on the axes allowed, shift
// choosing one, up to where the content ends.
#include <gtest/gtest.h>

#include "windows/CCoalescedTracker.h"
#include "windows/CPanner.h"
#include "windows/TrackerFixtures.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using test::Checked;
using test::TrackerHook;

using Panner = Checked<CPanner>;

class CPannerTest : public test::TrackerTest {
protected:
    // A panner of the pane from a press at (50, 40) of its view, the content
    // scrolled to (100, 100) first.
    std::shared_ptr<Panner> Start(unsigned int options)
    {
        pane->SetScrollPosition(CPointL(100, 100));
        OrientFor(*pane);
        pane->GetView(view);
        press = Screen(*pane, At(50, 40));
        return std::static_pointer_cast<Panner>(CCoalescedTracker::Start([&] {
            auto panner = std::make_shared<Panner>(*pane, options);
            panner->SetOriginalClick(PressAt(At(50, 40)));
            return panner;
        }));
    }
    // A point from the view's top left when the panner started.
    CPointD At(double x, double y) const { return CPointD(view.left + x, view.top + y); }
    // The mouse moved on the screen by (dx, dy) from the press (y down),
    // with modifiers.
    bool Drag(Panner& panner, double dx, double dy, plat::ui::ModifierFlags modifiers = 0)
    {
        plat::ui::Event event;
        event.type = EventType::LeftMouseDragged;
        event.locationInWindow = { press.x + dx, press.y - dy };
        event.modifierFlags = modifiers;
        return panner.ProcessOSMessage(plat::ui::makeEvent(event));
    }

    CRectL view;
    plat::ui::Point press;
};

// Dragging by (-10, -10) (up and left) scrolls the content by (10, 10) on
// the axes allowed; shift with both allowed takes one: option the
// horizontal, command the vertical, else the longer travel, the vertical on
// a tie.
TEST_F(CPannerTest, TheAxesFollowTheConstraintsAndShift)
{
    using plat::ui::kModifierCommand;
    using plat::ui::kModifierOption;
    using plat::ui::kModifierShift;
    struct Row {
        char const* what;
        unsigned int options;
        double dx;
        double dy;
        plat::ui::ModifierFlags modifiers;
        CPointL position;
    } const rows[] = {
        { "horizontal only", CPanner::kPanHorizontal, -10, -10, 0, { 110, 100 } },
        { "vertical only", CPanner::kPanVertical, -10, -10, 0, { 100, 110 } },
        { "no constraint", 0, -10, -10, 0, { 110, 110 } },
        { "both", 3, -10, -10, 0, { 110, 110 } },
        { "both, shift on a tie", 3, -10, -10, kModifierShift, { 100, 110 } },
        { "both, shift, wider", 3, -12, -5, kModifierShift, { 112, 100 } },
        { "both, shift, taller", 3, 4, -5, kModifierShift, { 100, 105 } },
        { "both, shift and option", 3, -3, -10, kModifierShift | kModifierOption, { 103, 100 } },
        { "both, shift and command", 3, -10, -3, kModifierShift | kModifierCommand, { 100, 103 } },
        { "both, option without shift", 3, -3, -10, kModifierOption, { 103, 110 } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        std::shared_ptr<Panner> const panner = Start(row.options);
        EXPECT_TRUE(Drag(*panner, row.dx, row.dy, row.modifiers));
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
        panner->ProcessOSMessage(MouseAt(*pane, EventType::LeftMouseUp, At(0, 0)));
        EXPECT_EQ(panner->Count(TrackerHook::Change), 0) << "the hand takes no TrackChange";
        EXPECT_TRUE(test::EndedOnce(*panner, *panner));
    }
}

// The content follows the pointer through several moves, each measured from
// the press however far the view scrolled; past the content's end it
// stops, and further moves there change nothing.
TEST_F(CPannerTest, PanningStopsWhereTheContentEnds)
{
    std::shared_ptr<Panner> const panner = Start(3);
    EXPECT_TRUE(Drag(*panner, 20, 30));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(80, 70));
    EXPECT_TRUE(Drag(*panner, 25, 10));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(75, 90));
    EXPECT_TRUE(Drag(*panner, 150, 200));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(0, 0)) << "pinned";
    EXPECT_FALSE(Drag(*panner, 160, 250)) << "still pinned: nothing to do";
    EXPECT_TRUE(Drag(*panner, -400, -400));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(300, 220)) << "the far end";
    panner->Cancel();
}

// The pointer moves by fractions of a unit; the content keeps to the
// nearest whole unit of its travel, however many steps it took.
TEST_F(CPannerTest, FractionalMovesDoNotDrift)
{
    std::shared_ptr<Panner> const panner = Start(3);
    struct Step {
        double dx;
        double dy;
        CPointL position;
    } const steps[] = {
        { 3.4, -0.4, { 97, 100 } },
        { 6.8, -0.8, { 93, 101 } },
        { 10.2, -1.2, { 90, 101 } },
        { 13.6, -1.6, { 86, 102 } },
        { 0, 0, { 100, 100 } },
    };
    for (Step const& step : steps) {
        Drag(*panner, step.dx, step.dy);
        EXPECT_EQ(pane->GetScrollPosition(), step.position) << step.dx << ", " << step.dy;
    }
    panner->Cancel();
}

// TrackPan answering false ends the panning after the step it follows.
TEST_F(CPannerTest, TrackPanMayStopIt)
{
    struct Once : CPanner {
        using CPanner::CPanner;
        bool TrackPan() override { return false; }
    };
    pane->SetScrollPosition(CPointL(100, 100));
    OrientFor(*pane);
    pane->GetView(view);
    auto const panner = CCoalescedTracker::Start([&] {
        auto made = std::make_shared<Once>(*pane, 3);
        made->SetOriginalClick(PressAt(At(50, 40)));
        return made;
    });
    EXPECT_TRUE(panner->ProcessOSMessage(MouseAt(*pane, EventType::LeftMouseDragged, At(45, 40))));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(105, 100));
    EXPECT_FALSE(panner->IsTracking());
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
}

} // namespace
} // namespace Dravon
