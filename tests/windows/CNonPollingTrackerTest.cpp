// The event-driven trackers: started and fed by the window's events and
// their idle timer, the current-tracker pointer, the view tracker, and the
// closing promise on every way tracking ends.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/User.h"
#include "plat/ui/MouseCoalescing.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CViewTracker.h"
#include "windows/TrackerFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;
using test::Checked;
using test::TrackerHook;

using Tracker = Checked<CCoalescedTracker>;

class CNonPollingTrackerTest : public test::TrackerTest {
protected:
    void SetUp() override
    {
        TrackerTest::SetUp();
        // The pane has the focus, so that trackers that ask for keys get them.
        root->SetTargeting(true, false, false);
        pane->SetTargeting(true, true, false);
        pane->BecomeBullseye(false);
        OrientFor(*pane);
    }

    // Starts a tracker of the pane pressed at (30, 30), set up first.
    std::shared_ptr<Tracker> Start(unsigned int options, std::function<void(Tracker&)> const& setUp = {})
    {
        std::shared_ptr<CNonPollingTracker> const started = CCoalescedTracker::Start([&] {
            auto tracker = std::make_shared<Tracker>(*pane, options);
            tracker->SetOriginalClick(PressAt(CPointD(30, 30)));
            if (setUp)
                setUp(*tracker);
            return tracker;
        });
        return std::static_pointer_cast<Tracker>(started);
    }

    bool Feed(Tracker& tracker, EventType type, CPointD at = CPointD(30, 30))
    {
        return tracker.ProcessOSMessage(MouseAt(*pane, type, at));
    }
};

plat::ui::EventPtr Key(EventType type)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = 36;
    event.characters = event.charactersIgnoringModifiers = u"\r";
    return plat::ui::makeEvent(event);
}

// However tracking ends, TrackEnd and TrackDispose are paid once each, the
// idle timer goes, the mouse is let go and nothing holds the tracker as
// current; exceptions from Track go on, those from events and idle ticks
// end in a cancel.
TEST_F(CNonPollingTrackerTest, EveryEndPaysTheClosingHooksOnce)
{
    enum class End { Release, Cancel, Abort, None, Drag, Key, Press, Idle, StartAnother };
    constexpr unsigned int kAll = CTracker::kOptionKeyEvents | CTracker::kOptionClickEvents
        | CTracker::kOptionIdleEvents;
    struct Row {
        char const* what;
        std::optional<TrackerHook> throwFrom;
        std::optional<TrackerHook> refuseFrom;
        End end;
        bool startThrows;
        bool cancelled;
    } const rows[] = {
        { "the release", {}, {}, End::Release, false, false },
        { "Cancel", {}, {}, End::Cancel, false, true },
        { "Abort", {}, {}, End::Abort, false, true },
        { "another tracker started", {}, {}, End::StartAnother, false, true },
        { "TrackBegin false", {}, TrackerHook::Begin, End::None, false, false },
        { "TrackChange false", {}, TrackerHook::Change, End::Drag, false, false },
        { "TrackKeyboard false", {}, TrackerHook::Keyboard, End::Key, false, false },
        { "TrackClick false", {}, TrackerHook::Click, End::Press, false, false },
        { "TrackIdle false", {}, TrackerHook::Idle, End::Idle, false, false },
        { "TrackInitialize throws", TrackerHook::Initialize, {}, End::None, true, true },
        { "TrackBegin throws", TrackerHook::Begin, {}, End::None, true, true },
        { "TrackChange throws", TrackerHook::Change, {}, End::Drag, false, true },
        { "TrackKeyboard throws", TrackerHook::Keyboard, {}, End::Key, false, true },
        { "TrackClick throws", TrackerHook::Click, {}, End::Press, false, true },
        { "TrackIdle throws", TrackerHook::Idle, {}, End::Idle, false, true },
        { "TrackEnd throws", TrackerHook::End, {}, End::Release, false, false },
        { "TrackDispose throws", TrackerHook::Dispose, {}, End::Release, false, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        auto setUp = [&](Tracker& tracker) {
            if (row.throwFrom)
                tracker.ThrowFrom(*row.throwFrom);
            if (row.refuseFrom)
                tracker.RefuseFrom(*row.refuseFrom);
        };
        std::shared_ptr<Tracker> tracker;
        if (row.startThrows) {
            auto made = std::make_shared<Tracker>(*pane, kAll);
            made->SetOriginalClick(PressAt(CPointD(30, 30)));
            setUp(*made);
            EXPECT_THROW(CCoalescedTracker::Start([&] { return made; }), test::TrackerHookFailure);
            tracker = made;
        } else {
            tracker = Start(kAll, setUp);
        }
        std::shared_ptr<Tracker> other;
        switch (row.end) {
        case End::Release:
            EXPECT_EQ(Feed(*tracker, EventType::LeftMouseUp), !row.throwFrom) << "a failure is not handled";
            break;
        case End::Cancel:
            tracker->Cancel();
            break;
        case End::Abort:
            tracker->Abort();
            break;
        case End::Drag:
            Feed(*tracker, EventType::LeftMouseDragged, CPointD(35, 30));
            break;
        case End::Key:
            tracker->ProcessOSMessage(Key(EventType::KeyDown));
            break;
        case End::Press:
            Feed(*tracker, EventType::RightMouseDown);
            break;
        case End::Idle:
            test::WindowEvents::Run(CNonPollingTracker::kIdlePeriod * 1.5);
            break;
        case End::StartAnother:
            other = Start(0);
            break;
        case End::None:
            break;
        }
        EXPECT_TRUE(test::EndedOnce(*tracker, *tracker));
        EXPECT_EQ(tracker->EndedCancelled(), row.cancelled && tracker->Count(TrackerHook::End) == 1);
        EXPECT_EQ(tracker->GetIdleTimer(), nullptr);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, other);
        if (other) {
            EXPECT_EQ(root->GetCurrentTracker(), other.get());
            other->Cancel();
            EXPECT_TRUE(test::EndedOnce(*other, *other));
        }
        EXPECT_FALSE(root->CapturesMouse());
        EXPECT_EQ(root->GetCurrentTracker(), nullptr);
    }
}

// The release of the tracked button halts the tracker in the same call;
// other events are taken or not as asked for.
TEST_F(CNonPollingTrackerTest, EventsAreTakenAsAskedFor)
{
    struct Row {
        char const* what;
        unsigned int options;
        plat::ui::EventPtr event;
        bool handled;
        std::vector<TrackerHook> hooks; // after TrackBegin
    } const rows[] = {
        { "another button's release", 0, MouseAt(*pane, EventType::RightMouseUp, CPointD(30, 30)), false, {} },
        { "a press not asked for", 0, MouseAt(*pane, EventType::RightMouseDown, CPointD(30, 30)), false, {} },
        { "a press asked for", CTracker::kOptionClickEvents,
          MouseAt(*pane, EventType::OtherMouseDown, CPointD(30, 30)), true, { TrackerHook::Click } },
        { "a drag", 0, MouseAt(*pane, EventType::LeftMouseDragged, CPointD(31, 30)), true, { TrackerHook::Change } },
        { "a drag that moves nothing", 0, MouseAt(*pane, EventType::LeftMouseDragged, CPointD(30, 30)), false, {} },
        { "a modifier", 0, MouseAt(*pane, EventType::FlagsChanged, CPointD(30, 30), plat::ui::kModifierOption),
          true, { TrackerHook::Change } },
        { "a key not asked for", 0, Key(EventType::KeyDown), false, {} },
        { "a key asked for", CTracker::kOptionKeyEvents, Key(EventType::KeyDown), true,
          { TrackerHook::Keyboard, TrackerHook::Keyboard } },
        { "a key's release", CTracker::kOptionKeyEvents, Key(EventType::KeyUp), true, { TrackerHook::Keyboard } },
        { "the wheel", 0, MouseAt(*pane, EventType::ScrollWheel, CPointD(90, 90)), true, {} },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        // The mouse is where the press was.
        Post(MouseAt(*pane, EventType::MouseMoved, CPointD(30, 30)));
        test::WindowEvents::Run(0);
        std::shared_ptr<Tracker> const tracker = Start(row.options);
        EXPECT_EQ(tracker->ProcessOSMessage(row.event), row.handled);
        std::vector<TrackerHook> hooks;
        for (auto const& entry : tracker->Entries())
            if (entry.hook != TrackerHook::Initialize && entry.hook != TrackerHook::Begin)
                hooks.push_back(entry.hook);
        EXPECT_EQ(hooks, row.hooks);
        EXPECT_TRUE(tracker->IsTracking());
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, tracker);

        EXPECT_TRUE(Feed(*tracker, EventType::LeftMouseUp));
        EXPECT_EQ(tracker->Count(TrackerHook::End), 1) << "ended within the call";
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
        EXPECT_TRUE(test::EndedOnce(*tracker, *tracker));
    }
}

// Nothing has begun to end: abort leaves the tracker as it is; a start
// without a factory, or of nothing, starts nothing.
TEST_F(CNonPollingTrackerTest, AbortBeforeBeginningAndStartsOfNothing)
{
    Tracker waiting { *pane, 0 };
    waiting.Abort();
    EXPECT_TRUE(waiting.Entries().empty());
    EXPECT_NE(waiting.GetIdleTimer(), nullptr) << "its timer runs from its making";

    std::shared_ptr<Tracker> const refused = Start(0, [](Tracker& t) { t.RefuseFrom(TrackerHook::Begin); });
    refused->Abort();
    EXPECT_EQ(refused->Count(TrackerHook::Dispose), 1);

    EXPECT_THROW(CCoalescedTracker::Start(CCoalescedTracker::Factory()), std::bad_function_call);
    EXPECT_EQ(CCoalescedTracker::Start([] { return std::shared_ptr<CNonPollingTracker>(); }), nullptr);
}

// A tracker started over one that had begun cancels it; a late halt of the
// old one then leaves the new one current, in the window too. The old one
// lives on while someone holds it.
TEST_F(CNonPollingTrackerTest, AStartReplacesTheCurrentTrackerWithoutHarmingIt)
{
    std::shared_ptr<Tracker> const first = Start(0);
    std::weak_ptr<Tracker> const firstSeen = first;
    std::shared_ptr<Tracker> const second = Start(0);
    EXPECT_TRUE(first->EndedCancelled());
    first->HaltTracker(true);
    first->Cancel();
    first->Abort();
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, second);
    EXPECT_EQ(root->GetCurrentTracker(), second.get());
    EXPECT_TRUE(root->CapturesMouse());
    EXPECT_TRUE(second->IsTracking());
    EXPECT_TRUE(test::EndedOnce(*first, *first));
    EXPECT_FALSE(firstSeen.expired());
}

// With idle events off the idle timer feeds the resting mouse again every
// 0.03 s, so the view goes on scrolling while the mouse stands outside it;
// with them on, TrackIdle comes when the mouse changed nothing.
TEST_F(CNonPollingTrackerTest, TheIdleTimerKeepsAutoscrollGoing)
{
    pane->SetScrollPosition(CPointL(100, 100));
    OrientFor(*pane);
    CRectL view;
    pane->GetView(view);
    auto const started = CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<Tracker>(*pane, CTracker::kOptionAutoScrollX | CTracker::kOptionAutoScrollY,
                                                 CPointL(8, 8));
        tracker->SetOriginalClick(PressAt(CPointD(view.left + 30, view.top + 30)));
        return tracker;
    });
    auto const tracker = std::static_pointer_cast<Tracker>(started);
    Feed(*tracker, EventType::LeftMouseDragged, CPointD(view.left - 1, view.top + 30));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(92, 100));
    test::WindowEvents::Run(3 * CNonPollingTracker::kIdlePeriod + 0.001);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(68, 100)) << "three more steps";
    EXPECT_EQ(tracker->Count(TrackerHook::Idle), 0);
    tracker->ExecuteIdleProc(false);
    test::WindowEvents::Run(3 * CNonPollingTracker::kIdlePeriod);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(68, 100)) << "the idle procedure turned off";
    tracker->ExecuteIdleProc(true);
    test::WindowEvents::Run(CNonPollingTracker::kIdlePeriod);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(60, 100));
    Feed(*tracker, EventType::LeftMouseUp);

    // Idle time comes from the timer and from the process's own idle work
    // alike, at no one rate; the mouse fed again changes nothing.
    std::shared_ptr<Tracker> const idle = Start(CTracker::kOptionIdleEvents);
    Feed(*idle, EventType::LeftMouseDragged, CPointD(31, 30));
    test::WindowEvents::Run(2 * CNonPollingTracker::kIdlePeriod + 0.001);
    EXPECT_GE(idle->Count(TrackerHook::Idle), 2);
    EXPECT_EQ(idle->Count(TrackerHook::Change), 1);
    Feed(*idle, EventType::LeftMouseUp);
}

// Track saves the port and the coalescing setting and gives both back before
// it returns, while tracking goes on.
TEST_F(CNonPollingTrackerTest, TrackReturnsWithThePortAndCoalescingAsTheyWere)
{
    plat::ui::setMouseCoalescingEnabled(true);
    CPointL const origin = root->GetOrigin();
    struct Moving : Tracker {
        using Tracker::Tracker;
        bool TrackBegin() override
        {
            GetContext()->SetOrigin(CPointL(-500, -500));
            coalescing = plat::ui::isMouseCoalescingEnabled();
            return Tracker::TrackBegin();
        }
        bool coalescing = true;
    };
    auto const started = CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<Moving>(*pane, CTracker::kOptionSmoothMouse);
        tracker->SetOriginalClick(PressAt(CPointD(30, 30)));
        return tracker;
    });
    auto const tracker = std::static_pointer_cast<Moving>(started);
    EXPECT_FALSE(tracker->coalescing);
    EXPECT_TRUE(plat::ui::isMouseCoalescingEnabled());
    EXPECT_EQ(root->GetOrigin(), origin);
    EXPECT_TRUE(tracker->IsTracking());
    tracker->Cancel();
}

// A view that tracks through a view tracker: each hook reaches it with the
// tracker; the view reads its client data and context there.
class TrackingPane : public test::ScrollingPane {
public:
    using ScrollingPane::ScrollingPane;

    std::vector<std::string> log;
    int data = 7;

    void Click(CMouseClick const& click) override
    {
        CCoalescedTracker::Start([&] {
            auto tracker = std::make_shared<Checked<CViewTracker>>(*this, 0, &data, 42u);
            tracker->SetOriginalClick(click);
            return tracker;
        });
    }
    void TrackInitialize(CViewTracker* tracker) override { Note(tracker, "initialize"); }
    bool TrackBegin(CViewTracker* tracker) override
    {
        Note(tracker, "begin");
        return true;
    }
    bool TrackChange(CViewTracker* tracker, bool moved, bool modifiers) override
    {
        CPointD const& at = tracker->CurrentMouse().Where();
        Note(tracker, "change " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y))
                          + (moved ? " moved" : "") + (modifiers ? " modifiers" : ""));
        return true;
    }
    void TrackEnd(CViewTracker* tracker, bool cancelled) override
    {
        Note(tracker, cancelled ? "end cancelled" : "end");
    }
    void TrackDispose(CViewTracker* tracker) override { Note(tracker, "dispose"); }

private:
    void Note(CViewTracker* tracker, std::string what)
    {
        if (tracker->GetClientData() != &data || tracker->GetTrackerContext() != 42u)
            what += " (not its tracker)";
        log.push_back(std::move(what));
    }
};

// The scripted user drags over the pane through the application's queue:
// the press starts the view's tracker, each step of the drag reaches the
// view in its coordinates, and the release ends it.
TEST_F(CNonPollingTrackerTest, AScriptedDragReachesTheViewThroughItsTracker)
{
    auto* const tracking = new TrackingPane(*root, false, CRectL(130, 30, 190, 110));
    test::WindowEvents const events(*root);
    User::drag(Screen(*tracking, CPointD(10, 10)), Screen(*tracking, CPointD(40, 70)), plat::ui::kModifierShift, 3);
    test::WindowEvents::Run(0.01);
    EXPECT_EQ(tracking->log, (std::vector<std::string> { "initialize", "begin", "change 20,30 moved",
                                                         "change 30,50 moved", "change 40,70 moved", "end",
                                                         "dispose" }));
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
}

TEST_F(CNonPollingTrackerTest, AViewTrackerForgetsItsClientDataWhenAborted)
{
    int data = 1;
    auto const started = CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<Checked<CViewTracker>>(*pane, 0, CPointL(2, 3), &data, 5u);
        tracker->SetOriginalClick(PressAt(CPointD(30, 30)));
        return tracker;
    });
    auto const tracker = std::static_pointer_cast<Checked<CViewTracker>>(started);
    EXPECT_EQ(tracker->GetAutoScrollMin(), CPointL(2, 3));
    tracker->Abort();
    EXPECT_EQ(tracker->GetClientData(), nullptr);
    EXPECT_EQ(tracker->GetTrackerContext(), 5u);
    EXPECT_TRUE(test::EndedOnce(*tracker, *tracker));
    EXPECT_TRUE(tracker->EndedCancelled());
}

} // namespace
} // namespace Dravon
