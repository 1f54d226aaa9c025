/*
 * Exercises the one shared Application: its event queue, its waiting, its run loop and its nested
 * modal sessions. Most tests post events built by eventOf(), let nextEvent(), run() or runModal()
 * take them, and then compare what was taken, what a dispatcher saw and what drain() still finds
 * in the queue. Queue, clock, dispatcher and delegate belong to that shared object or its loop, so
 * a test that walks through a table calls Loop::reset() before each row. Time is virtual: a wait
 * moves the clock to the next timer or to the deadline, which lets the tests compare times
 * exactly.
 */
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/AutoreleasePool.h"
#include "plat/loop/Clock.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/ApplicationDelegate.h"
#include "plat/ui/InputState.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/MouseCoalescing.h"
#include "plat/ui/Window.h"

namespace {

using plat::loop::Clock;
using plat::loop::kDefaultMode;
using plat::loop::kDistantFuture;
using plat::loop::kDistantPast;
using plat::loop::RunLoop;
using plat::loop::Timer;
using plat::ui::Application;
using plat::ui::Event;
using plat::ui::EventMask;
using plat::ui::EventPtr;
using plat::ui::EventType;
using plat::ui::eventMaskOf;

Application& app()
{
    return Application::shared();
}

// The key code doubles as a tag: several tests give their events the codes 1, 2 and 3 to tell them
// apart or to choose what the dispatcher does.
EventPtr eventOf(EventType type, plat::ui::KeyCode keyCode = 0)
{
    Event event;
    event.type = type;
    event.keyCode = keyCode;
    event.timestamp = Clock::now();
    return plat::ui::makeEvent(event);
}

// Takes an event without waiting: the deadline is already past, so an empty queue, or one with
// nothing of the mask, gives null at once. The last argument removes the event from the queue,
// which also makes it the current event.
EventPtr poll(EventMask mask = plat::ui::kEventMaskAny)
{
    return app().nextEvent(mask, kDistantPast, kDefaultMode, true);
}

// Reads through each pointer, so the list must hold no null. drain() guarantees that, as it stops
// at the first null.
std::vector<EventType> typesOf(std::vector<EventPtr> const& events)
{
    std::vector<EventType> types;
    for (EventPtr const& e : events)
        types.push_back(e->type);
    return types;
}

// Empties the queue from the head, so the result shows the queue's order. Each event taken
// replaces the current event, so a check of currentEvent() has to come before a call of this.
std::vector<EventPtr> drain()
{
    std::vector<EventPtr> events;
    while (EventPtr e = poll())
        events.push_back(e);
    return events;
}

// Runs `work` once, `at` seconds from now, from a timer of the default mode.
std::shared_ptr<Timer> later(double at, std::function<void()> work)
{
    // The timer does not repeat, and it owns the work. Callers keep the returned pointer in a
    // local until their run or wait is over.
    auto timer = Timer::create(at, false, [work = std::move(work)](Timer&) { work(); });
    RunLoop::main().addTimer(timer, kDefaultMode);
    return timer;
}

TEST(Application, PostAtHeadIsTakenBeforeEarlierEvents)
{
    // 1 and 2 go to the tail and 3 goes to the head, so the queue reads 3, 1, 2.
    app().postEvent(eventOf(EventType::KeyDown, 1), false);
    app().postEvent(eventOf(EventType::KeyDown, 2), false);
    app().postEvent(eventOf(EventType::KeyDown, 3), true);

    std::vector<int> order;
    for (EventPtr const& e : drain())
        order.push_back(e->keyCode);
    EXPECT_EQ(order, (std::vector<int> { 3, 1, 2 }));
}

TEST(Application, NextEventTakesTheFirstQueuedEventOfTheMask)
{
    // The order matters to the rows below: FlagsChanged stands before KeyUp, so a mask of both
    // types must give FlagsChanged, although the mask names KeyUp first.
    std::vector<EventType> const queued { EventType::KeyDown, EventType::LeftMouseDown,
                                          EventType::FlagsChanged, EventType::ApplicationDefined,
                                          EventType::KeyUp };
    // The type is compared only in rows where an event is taken; in the others it is a filler. The
    // last field is what the queue must still hold, in order, after the one call.
    struct Case {
        char const* name;
        EventMask mask;
        bool taken;
        EventType type;
        std::vector<EventType> left;
    };
    Case const cases[] = {
        { "any type takes the head", plat::ui::kEventMaskAny, true, EventType::KeyDown,
          { EventType::LeftMouseDown, EventType::FlagsChanged, EventType::ApplicationDefined, EventType::KeyUp } },
        { "earlier events of other types stay in order", eventMaskOf(EventType::ApplicationDefined), true,
          EventType::ApplicationDefined,
          { EventType::KeyDown, EventType::LeftMouseDown, EventType::FlagsChanged, EventType::KeyUp } },
        { "the first of several types", eventMaskOf(EventType::KeyUp) | eventMaskOf(EventType::FlagsChanged), true,
          EventType::FlagsChanged,
          { EventType::KeyDown, EventType::LeftMouseDown, EventType::ApplicationDefined, EventType::KeyUp } },
        { "no type of the mask leaves the queue alone", eventMaskOf(EventType::ScrollWheel), false,
          EventType::ApplicationDefined, queued },
        { "an empty mask takes nothing", 0, false, EventType::ApplicationDefined, queued },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::Loop::reset();
        for (EventType const type : queued)
            app().postEvent(eventOf(type), false);

        // One call takes one event at most. With the mask of ApplicationDefined alone it passes
        // over three earlier events, and those three must still be queued in their old order.
        EventPtr const taken = poll(c.mask);
        ASSERT_EQ(taken != nullptr, c.taken);
        if (taken) {
            EXPECT_EQ(taken->type, c.type);
            // Compared by pointer: the current event is the very object that was returned. This
            // stands before drain(), whose own calls change the current event.
            EXPECT_EQ(app().currentEvent(), taken);
        }
        EXPECT_EQ(typesOf(drain()), c.left);
    }
}

// The mask the process's mouse tracking loop takes events with.
TEST(Application, EventMasksUseThePlatformTypeNumbers)
{
    // Each type sets the one bit of its number. The thirteen types here set bits 1 to 7, 10 to 12
    // and 25 to 27, which add up to 0xE001CFE. Renumbering one of these types in the enumeration
    // would break the equality.
    EventMask const tracking = eventMaskOf(EventType::LeftMouseDown) | eventMaskOf(EventType::LeftMouseUp)
        | eventMaskOf(EventType::RightMouseDown) | eventMaskOf(EventType::RightMouseUp)
        | eventMaskOf(EventType::MouseMoved) | eventMaskOf(EventType::LeftMouseDragged)
        | eventMaskOf(EventType::RightMouseDragged) | eventMaskOf(EventType::KeyDown)
        | eventMaskOf(EventType::KeyUp) | eventMaskOf(EventType::FlagsChanged)
        | eventMaskOf(EventType::OtherMouseDown) | eventMaskOf(EventType::OtherMouseUp)
        | eventMaskOf(EventType::OtherMouseDragged);
    EXPECT_EQ(tracking, EventMask { 0xE001CFE });
}

TEST(Application, PeekLeavesTheEventQueued)
{
    app().postEvent(eventOf(EventType::KeyDown), false);

    // With the last argument false the event is only looked at: it stays queued, and the current
    // event stays null. The poll() that follows must then return the same object and make it
    // current.
    EventPtr const peeked = app().nextEvent(plat::ui::kEventMaskAny, kDistantPast, kDefaultMode, false);
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(app().currentEvent(), nullptr);
    EXPECT_EQ(poll(), peeked);
    EXPECT_EQ(app().currentEvent(), peeked);
}

TEST(Application, NextEventWaitsInVirtualTime)
{
    // The time in the last field is a reading of the clock, counted from the zero that the reset
    // before each row restores.
    struct Case {
        char const* name;
        bool posts;         // a timer posts an event at 0.75
        EventMask mask;
        bool taken;
        double returnsAt;
    };
    Case const cases[] = {
        { "nothing comes: the deadline", false, plat::ui::kEventMaskAny, false, 2.5 },
        { "an event comes", true, plat::ui::kEventMaskAny, true, 0.75 },
        { "an event of another type does not end the wait", true, eventMaskOf(EventType::KeyUp), false, 2.5 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::Loop::reset();
        // The timer fires in every row, but posts only where the row says so. The first row thus
        // also shows that a timer firing is not enough to end the wait: it goes on from 0.75 to
        // 2.5.
        auto const poster = later(0.75, [&c] {
            if (c.posts)
                app().postEvent(eventOf(EventType::KeyDown), false);
        });

        // The deadline is a point in time, not a length. In the third row the KeyDown posted at
        // 0.75 is not of the mask, so the call keeps waiting and returns null at 2.5.
        EventPtr const taken = app().nextEvent(c.mask, 2.5, kDefaultMode, true);

        EXPECT_EQ(taken != nullptr, c.taken);
        EXPECT_EQ(Clock::now(), c.returnsAt);
    }
}

TEST(Application, RunSendsEachEventInAPoolUntilStopped)
{
    std::vector<EventType> sent;
    std::vector<std::size_t> pools;
    // Records what arrives and how many autorelease pools are open at that moment, then stops the
    // loop from inside the dispatch of KeyUp.
    app().setEventDispatcher([&](EventPtr const& event) {
        sent.push_back(event->type);
        pools.push_back(plat::loop::AutoreleasePool::depth());
        if (event->type == EventType::KeyUp)
            app().stop();
    });
    for (EventType const type : { EventType::KeyDown, EventType::KeyUp, EventType::FlagsChanged })
        app().postEvent(eventOf(type), false);

    // The stop takes effect once the dispatch of KeyUp returns, so FlagsChanged, though already
    // queued, is never sent.
    app().run();

    EXPECT_EQ(sent, (std::vector<EventType> { EventType::KeyDown, EventType::KeyUp }));
    // A depth of 1 both times means that each event has a pool of its own, closed before the next
    // one opens. Pools that piled up would read 1, 2.
    EXPECT_EQ(pools, (std::vector<std::size_t> { 1, 1 }));
    // The last event sent stays current after the loop has ended. The drain() below takes
    // FlagsChanged and would replace it, so this check comes first.
    EXPECT_EQ(app().currentEvent()->type, EventType::KeyUp);
    EXPECT_EQ(typesOf(drain()), (std::vector<EventType> { EventType::FlagsChanged }));
}

// A stop asked for while the loop waits takes effect with the next event, so
// whoever stops the loop from a timer or an observer posts one to wake it.
TEST(Application, StopFromATimerTakesEffectWithTheNextEvent)
{
    auto const stopper = later(0.5, [] {
        app().stop();
        app().postEvent(eventOf(EventType::ApplicationDefined), true);
    });

    app().run();

    // The loop ended at the very time the timer fired, without waiting any further. The figure
    // relies on the clock reading zero as the test begins.
    EXPECT_EQ(Clock::now(), 0.5);
}

TEST(Application, StopFromATimerWithoutAnEventLeavesTheLoopWaiting)
{
    // Once the timer has fired there is no event and no timer left to wake the loop, so the stop
    // is never acted on. The test loop reports such an endless wait by throwing instead of
    // hanging.
    auto const stopper = later(0.5, [] { app().stop(); });

    EXPECT_THROW(app().run(), plat::testing::LoopFailure);
}

// The process object's observer performs posted work under a lock it holds
// for the length of the callback. Work that runs a modal session must get
// its input and return, without the nested loop calling the observer again.
TEST(Application, ModalRunStartedFromPostedWorkReturns)
{
    std::mutex observerLock;
    std::deque<std::function<void()>> posted;
    bool reentered = false;
    auto const observer = plat::loop::Observer::create(plat::loop::kActivityBeforeWaiting, true, 0,
                                                       [&](plat::loop::Observer&, unsigned) {
        std::unique_lock<std::mutex> lock(observerLock, std::try_to_lock);
        if (!lock.owns_lock()) {
            reentered = true;
            return;
        }
        if (posted.empty())
            return;
        // The entry leaves the deque before it runs, because the work lasts for a whole modal
        // session and the deque must not still list it meanwhile.
        auto const work = std::move(posted.front());
        posted.pop_front();
        work();
    });
    RunLoop::main().addObserver(observer, plat::loop::kCommonModes);

    std::size_t depthInside = 0;
    // Ends the session from inside its own loop. The depth is read before stopModal(), while the
    // session is still counted.
    app().setEventDispatcher([&](EventPtr const& event) {
        if (event->type == EventType::KeyDown && event->keyCode == plat::ui::kKeyReturn) {
            depthInside = app().modalDepth();
            app().stopModal(7);
        }
    });
    int code = 0;
    // The key is pressed before the session starts, so that the nested loop finds input at once.
    // When runModal() has returned, stop() is followed by a posted event, since the outer loop
    // acts on a stop only with its next event.
    posted.push_back([&] {
        plat::testing::User::pressKey(plat::ui::kKeyReturn);
        code = app().runModal(nullptr);
        app().stop();
        app().postEvent(eventOf(EventType::ApplicationDefined), true);
    });

    // The queue is empty, so the loop is about to wait and calls the observer. That runs the
    // posted work, whose nested loop dispatches Return, and stopModal(7) makes 7 the result of
    // runModal().
    app().run();

    EXPECT_EQ(code, 7);
    EXPECT_EQ(depthInside, 1u);
    EXPECT_EQ(app().modalDepth(), 0u);
    EXPECT_FALSE(reentered);
}

TEST(Application, ModalSessionsStack)
{
    plat::ui::Window outer({}, "outer");
    plat::ui::Window inner({}, "inner");
    plat::ui::Window* const outerWindow = &outer;
    plat::ui::Window* const innerWindow = &inner;

    std::vector<std::string> seen;
    int innerCode = 0;
    app().setEventDispatcher([&](EventPtr const& event) {
        // Gives the session depth and the window on top, as in "2 inner". Any window other than
        // the inner one reads as "outer".
        auto const where = [&] {
            return std::to_string(app().modalDepth()) + (app().modalWindow() == innerWindow ? " inner" : " outer");
        };
        switch (event->keyCode) {
        case 1:
            seen.push_back("open at " + where());
            // The nested session runs inside the dispatch of key 1. Its loop takes key 2 from the
            // same queue, and only when that has closed it does this call return and the line
            // below record "back".
            innerCode = app().runModal(innerWindow);
            seen.push_back("back at " + where());
            break;
        case 2:
            seen.push_back("close at " + where());
            app().stopModal(2);
            break;
        case 3:
            seen.push_back("stop at " + where());
            // During a session, stop() ends the innermost one, and runModal() then returns
            // kModalResponseStop in place of a code from stopModal().
            app().stop();
            break;
        }
    });
    // All three keys are queued before a session exists. Which session handles each one follows
    // from the nesting alone: outer takes 1, inner takes 2, outer takes 3.
    for (int key : { 1, 2, 3 })
        app().postEvent(eventOf(EventType::KeyDown, static_cast<plat::ui::KeyCode>(key)), false);

    int const outerCode = app().runModal(outerWindow);

    EXPECT_EQ(seen, (std::vector<std::string> { "open at 1 outer", "close at 2 inner", "back at 1 outer",
                                                 "stop at 1 outer" }));
    EXPECT_EQ(innerCode, 2);
    EXPECT_EQ(outerCode, plat::ui::kModalResponseStop);
    EXPECT_EQ(app().modalWindow(), nullptr);
    // Each session made its window the key window as it began.
    EXPECT_TRUE(inner.isKeyWindow());
}

// A window that takes key and main status only while no session runs for
// another window, as a program's windows may refuse them.
struct HeldBackWindow : plat::ui::Window {
    using Window::Window;
    // Asks afresh on each call, so the same window may refuse while a session runs and accept once
    // it has ended. A session for this very window does not hold it back.
    bool canBecomeKeyWindow() const override
    {
        Window const* const modal = app().modalWindow();
        return (!modal || modal == this) && Window::canBecomeKeyWindow();
    }
    // Main status follows the rule for key status, so a session for another window blocks both.
    bool canBecomeMainWindow() const override { return canBecomeKeyWindow(); }
};

// A window's own session is stopped wherever it stands: the session run
// inside it goes on until it ends, then the window's ends with its code.
// The window went meanwhile, and the windows refused the status it gave
// up while its session still named it: the status goes on as it ends.
TEST(Application, AWindowsSessionStopsWhereverItStandsAndHandsOnWhatItsWindowGaveUp)
{
    HeldBackWindow below({}, "below");
    below.makeKeyAndOrderFront();
    // Held by pointer so that the window can be destroyed in the middle of its own session, while
    // runModal() for it is still on the stack.
    auto outer = std::make_unique<HeldBackWindow>(plat::ui::Rect {}, "outer");
    HeldBackWindow inner({}, "inner");
    int innerCode = 0;
    bool innerRuns = false;
    app().setEventDispatcher([&](EventPtr const& event) {
        switch (event->keyCode) {
        case 1:
            // Keys 2 and 3 are handled within this call, so outer's session lies beneath inner's
            // when it is stopped.
            innerCode = app().runModal(&inner);
            break;
        case 2:
            EXPECT_FALSE(app().stopModal(&below, 5)) << "no session runs for it";
            // True means that a session for this window was found, though it is not the top one.
            // Its code 4 is kept until inner's session has ended.
            EXPECT_TRUE(app().stopModal(outer.get(), 4));
            outer.reset();
            break;
        case 3:
            // Key 3 still reaches the inner session after outer's was stopped and its window
            // destroyed. The result is kept in a variable and checked once both sessions are over.
            innerRuns = app().modalWindow() == &inner;
            // Inner gives up its key status while its session still names it, so below refuses to
            // take over. The status has no taker until the sessions end.
            inner.orderOut();
            EXPECT_FALSE(below.isKeyWindow()) << "refused while a session runs";
            app().stopModal(&inner, 3);
            break;
        }
    });
    for (int key : { 1, 2, 3 })
        app().postEvent(eventOf(EventType::KeyDown, static_cast<plat::ui::KeyCode>(key)), false);

    // Unwinds from the inside out: key 3 ends inner's session with 3, the dispatch of key 1
    // returns, and outer's session then ends with the 4 it was given earlier.
    int const outerCode = app().runModal(outer.get());

    EXPECT_TRUE(innerRuns) << "the inner session went on";
    EXPECT_EQ(innerCode, 3);
    EXPECT_EQ(outerCode, 4);
    EXPECT_EQ(app().modalDepth(), 0u);
    // With no modal window left, below accepts again and receives both key and main status without
    // the test asking for them.
    EXPECT_TRUE(below.isKeyWindow());
    EXPECT_TRUE(below.isMainWindow());
}

TEST(Application, StopModalWithoutASessionDoesNothing)
{
    app().setEventDispatcher([](EventPtr const&) {
        // No session runs, so the code 5 goes nowhere and the depth stays at zero. It is the
        // stop() after it that ends the run.
        app().stopModal(5);
        app().stop();
    });
    app().postEvent(eventOf(EventType::KeyDown), false);

    app().run();

    EXPECT_EQ(app().modalDepth(), 0u);
}

TEST(Application, FirstRunTellsTheDelegateLaunchingFinishes)
{
    struct Delegate : plat::ui::ApplicationDelegate {
        int launches = 0;
        void applicationWillFinishLaunching() override { ++launches; }
    } delegate;
    app().setDelegate(&delegate);
    app().setEventDispatcher([](EventPtr const&) { app().stop(); });

    // Each run needs an event of its own, because the dispatcher calls stop() only when one
    // arrives. The delegate is told during the first run and not during the second.
    for (int run = 0; run < 2; ++run) {
        app().postEvent(eventOf(EventType::ApplicationDefined), false);
        app().run();
    }

    EXPECT_EQ(delegate.launches, 1);
}

TEST(Application, DispatcherIsReplaceable)
{
    // Without a dispatcher an event goes to its window; with none, nowhere.
    app().sendEvent(eventOf(EventType::KeyDown));

    std::vector<std::string> calls;
    auto first = [&](EventPtr const&) { calls.push_back("first"); };
    // The setter returns the dispatcher it replaces. Here there was none, so the returned function
    // is empty.
    EXPECT_FALSE(app().setEventDispatcher(first));
    app().sendEvent(eventOf(EventType::KeyDown));

    // The second dispatcher replaces itself while it is being called, so the application must keep
    // the running callable alive until it returns. The first event then records "second" and the
    // next one "first".
    auto const previous = app().setEventDispatcher([&](EventPtr const& e) {
        calls.push_back("second");
        // A dispatcher that puts the old one back while it runs.
        app().setEventDispatcher(first);
    });
    ASSERT_TRUE(previous);
    app().sendEvent(eventOf(EventType::KeyDown));
    app().sendEvent(eventOf(EventType::KeyDown));

    EXPECT_EQ(calls, (std::vector<std::string> { "first", "second", "first" }));
}

TEST(Application, DiscardRemovesTheEventsOfTheMaskOnly)
{
    for (EventType const type : { EventType::KeyDown, EventType::LeftMouseDown, EventType::KeyUp })
        app().postEvent(eventOf(type), false);
    // KeyDown and KeyUp stand on either side of LeftMouseDown, so the removal has to go through
    // the whole queue and not stop at the first event it keeps.
    app().discardEvents(eventMaskOf(EventType::KeyDown) | eventMaskOf(EventType::KeyUp));
    EXPECT_EQ(typesOf(drain()), (std::vector<EventType> { EventType::LeftMouseDown }));
}

TEST(Application, HidingUnhidingAndTheQuitRequestGoToTheDelegate)
{
    struct Delegate : plat::ui::ApplicationDelegate {
        std::vector<std::string> heard;
        void applicationWillHide() override { heard.push_back("hide"); }
        void applicationWillUnhide() override { heard.push_back("unhide"); }
        void handleApplicationQuit() override { heard.push_back("quit"); }
    } delegate;
    // Without a delegate nothing hears, and nothing breaks.
    app().requestQuit();
    // The pair leaves the application shown again, so the first hide() after the delegate is set
    // is a real change.
    app().hide();
    app().unhide();

    app().setDelegate(&delegate);
    app().hide();
    // Already hidden, so the delegate is not told again: two calls of hide() and two of unhide()
    // give one entry each.
    app().hide();
    EXPECT_TRUE(app().isHidden());
    app().unhide();
    app().unhide();
    EXPECT_FALSE(app().isHidden());
    app().requestQuit();
    EXPECT_EQ(delegate.heard, (std::vector<std::string> { "hide", "unhide", "quit" }));
}

// While coalescing is on, a mouse move or drag taken from the queue takes
// with it the run of moves just behind it of the same type, window and
// modifiers: the last place, the deltas of all. Turned off (as each test
// starts), every move arrives.
TEST(Application, CoalescingMergesRunsOfQueuedMoves)
{
    struct Move {
        EventType type;
        double x;
        int window;
        plat::ui::ModifierFlags modifiers;
    };
    // Each break in the first six moves has a single cause: 4 differs from 3 in its modifiers, 5
    // from 4 in its type, and 6 from 5 in its window.
    std::vector<Move> const queued {
        { EventType::LeftMouseDragged, 1, 0, 0 },   { EventType::LeftMouseDragged, 2, 0, 0 },
        { EventType::LeftMouseDragged, 3, 0, 0 },   { EventType::LeftMouseDragged, 4, 0, plat::ui::kModifierShift },
        { EventType::MouseMoved, 5, 0, plat::ui::kModifierShift }, { EventType::MouseMoved, 6, 7, plat::ui::kModifierShift },
        { EventType::KeyDown, 0, 0, 0 },             { EventType::MouseMoved, 8, 0, 0 },
        { EventType::MouseMoved, 9, 0, 0 },
    };
    // With coalescing on, 1, 2 and 3 become one move at 3 with delta 3, and 8 and 9 become one at
    // 9 with delta 2, while 4, 5 and 6 stay single. The deltas add up to 8 in both rows, so no
    // movement is lost.
    struct Row {
        bool on;
        std::vector<double> places; // of the moves taken, in order
        std::vector<double> deltas;
    } const rows[] = {
        { false, { 1, 2, 3, 4, 5, 6, 8, 9 }, { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { true, { 3, 4, 5, 6, 9 }, { 3, 1, 1, 1, 2 } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.on);
        plat::testing::Loop::reset();
        EXPECT_FALSE(plat::ui::isMouseCoalescingEnabled());
        // Set after the reset, which turns coalescing off.
        plat::ui::setMouseCoalescingEnabled(row.on);
        for (Move const& move : queued) {
            Event event;
            event.type = move.type;
            event.locationInWindow = { move.x, 0 };
            event.windowNumber = move.window;
            event.modifierFlags = move.modifiers;
            // With a delta of 1 for every move, a merged delta counts the moves that went into it.
            event.deltaX = 1;
            app().postEvent(plat::ui::makeEvent(event), false);
        }
        std::vector<double> places, deltas;
        for (EventPtr const& event : drain()) {
            if (event->type == EventType::KeyDown)
                continue;
            places.push_back(event->locationInWindow.x);
            deltas.push_back(event->deltaX);
        }
        EXPECT_EQ(places, row.places);
        EXPECT_EQ(deltas, row.deltas);
        // The input state ends at the place of the last move, whether or not the moves before it
        // were merged.
        EXPECT_EQ(plat::ui::InputState::mouseLocation().x, 9);
    }
}

} // namespace
