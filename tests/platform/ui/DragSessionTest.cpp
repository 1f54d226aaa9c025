// Drags run by the scripted user: the views they visit, the operations the
// modifiers allow, the drop or the cancel, and what the source hears.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/InputState.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"

namespace {

using namespace plat::ui;
using plat::testing::User;
using Log = std::vector<std::string>;

std::string Text(Point p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

// A content view that takes file names, answers one operation and notes
// what it hears (with the mouse in its window's base coordinates).
class Destination : public View {
public:
    Destination(std::string name, Log& log, Rect frame) : View(frame), mName(std::move(name)), mLog(log)
    {
        registerForDraggedTypes({ kFilenamesPboardType });
    }
    unsigned answer = kDragOperationCopy;
    bool performs = true;
    unsigned mask = 0;

    unsigned draggingEntered(DraggingInfo const& info) override { return Note("entered", info); }
    unsigned draggingUpdated(DraggingInfo const& info) override { return Note("updated", info); }
    void draggingExited(DraggingInfo const& info) override { Note("exited", info); }
    bool prepareForDragOperation(DraggingInfo const& info) override
    {
        Note("prepare", info);
        return true;
    }
    bool performDragOperation(DraggingInfo const& info) override
    {
        Note("perform", info);
        return performs;
    }
    void concludeDragOperation(DraggingInfo const& info) override { Note("conclude", info); }

private:
    unsigned Note(char const* what, DraggingInfo const& info)
    {
        mask = info.draggingSourceOperationMask;
        mLog.push_back(mName + " " + what + " " + Text(info.draggingLocation)
                       + (info.draggingDestinationWindow == window() ? "" : " (another window)"));
        return answer;
    }

    std::string mName;
    Log& mLog;
};

// The source: every operation, and the end noted.
class Source : public View {
public:
    Source(Log& log, Rect frame) : View(frame), mLog(log) {}
    unsigned mask = kDragOperationEvery;
    unsigned draggingSourceOperationMaskForLocal(bool) override { return mask; }
    void draggedImageEndedAt(plat::gfx::Image*, Point at, unsigned operation) override
    {
        mLog.push_back("ended " + Text(at) + " " + std::to_string(operation));
    }

private:
    Log& mLog;
};

class DragSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        plat::testing::Loop::reset();
        Pasteboard::withName(kDragPboard).declareTypes({ kFilenamesPboardType, kURLPboardType });
        from.setContentView(std::make_unique<Source>(log, Rect { { 0, 0 }, 200, 200 }));
        a.setContentView(std::make_unique<Destination>("A", log, Rect { { 0, 0 }, 200, 200 }));
        b.setContentView(std::make_unique<Destination>("B", log, Rect { { 0, 0 }, 200, 200 }));
        for (Window* window : { &from, &a, &b })
            window->orderFront();
    }
    Source& source() { return static_cast<Source&>(*from.contentView()); }
    Destination& destination(Window& window) { return static_cast<Destination&>(*window.contentView()); }

    // Drags from (50, 50) of the source's view (flipped), the image's
    // bottom left at (40, 60).
    void Drag()
    {
        Event down;
        down.type = EventType::LeftMouseDown;
        down.windowNumber = from.windowNumber();
        down.locationInWindow = { 50, 150 };
        source().dragImage(nullptr, { 40, 60 }, {}, down, Pasteboard::withName(kDragPboard), &source(), true);
    }

    Log log;
    Window from { { { 0, 0 }, 200, 200 }, Window::kBorderlessWindowMask };
    Window a { { { 300, 0 }, 200, 200 }, Window::kBorderlessWindowMask };
    Window b { { { 600, 0 }, 200, 200 }, Window::kBorderlessWindowMask };
};

// The views under the pointer hear the drag enter, move and leave, in that
// order; the drop goes to the last, and the source hears where the image
// was let go and how.
TEST_F(DragSessionTest, TheDragVisitsTheViewsAndDropsOnTheLast)
{
    User::moveDrag({ { 350, 50 }, { 360, 60 }, { 100, 100 }, { 650, 20 } });
    Drag();
    // A hears it leave where the pointer then is. The image moved with the
    // pointer: it lay at (40, 140) on the screen when the pointer was at
    // (50, 150).
    EXPECT_EQ(log, (Log { "A entered 50,50", "A updated 60,60", "A exited -200,100", "B entered 50,20",
                          "B prepare 50,20", "B perform 50,20", "B conclude 50,20", "ended 640,10 1" }));
    EXPECT_EQ(User::pendingActions(), 0u);
}

// The operation: what the view answered, within what the source allows
// with the modifiers held; refusals, a cancel, nowhere and the trash.
TEST_F(DragSessionTest, TheOperationFollowsTheAnswerTheModifiersAndTheEnd)
{
    using End = User::DragEnd;
    struct Row {
        char const* what;
        unsigned sourceMask;
        ModifierFlags modifiers;
        unsigned answer;
        bool performs;
        End end;
        Point at;
        unsigned seenMask;
        unsigned operation;
    } const rows[] = {
        { "all allowed", 55, 0, kDragOperationMove, true, End::Drop, { 350, 50 }, 55, kDragOperationMove },
        { "option: copy", 55, kModifierOption, kDragOperationCopy, true, End::Drop, { 350, 50 }, 1, 1 },
        { "option, a move answered", 55, kModifierOption, kDragOperationMove, true, End::Drop, { 350, 50 }, 1, 0 },
        { "control: link", 55, kModifierControl, kDragOperationLink, true, End::Drop, { 350, 50 }, 2, 2 },
        { "command: generic", 55, kModifierCommand, kDragOperationGeneric, true, End::Drop, { 350, 50 }, 4, 4 },
        { "command and option", 55, kModifierCommand | kModifierOption, kDragOperationCopy, true, End::Drop,
          { 350, 50 }, 5, 1 },
        { "the view answers none", 55, 0, kDragOperationNone, true, End::Drop, { 350, 50 }, 55, 0 },
        { "the view will not perform", 55, 0, kDragOperationCopy, false, End::Drop, { 350, 50 }, 55, 0 },
        { "cancelled", 55, 0, kDragOperationCopy, true, End::Cancel, { 350, 50 }, 55, 0 },
        { "over nothing", 55, 0, kDragOperationCopy, true, End::Drop, { 1000, 50 }, 0, 0 },
        { "on the trash", 55, 0, kDragOperationCopy, true, End::Trash, { 1000, 50 }, 0, kDragOperationDelete },
        { "on the trash, copy only", 1, 0, kDragOperationCopy, true, End::Trash, { 1000, 50 }, 0, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        log.clear();
        source().mask = row.sourceMask;
        destination(a).answer = row.answer;
        destination(a).performs = row.performs;
        destination(a).mask = 0;
        User::moveDrag({ row.at }, row.end, row.modifiers);
        Drag();
        EXPECT_EQ(destination(a).mask, row.seenMask);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "ended " + Text({ row.at.x - 10, row.at.y - 10 }) + " " + std::to_string(row.operation));
        bool const performed = std::find(log.begin(), log.end(), "A conclude 50,50") != log.end();
        EXPECT_EQ(performed, row.operation != 0 && row.end == End::Drop);
        EXPECT_EQ(InputState::modifierFlags(), 0u) << "the keys are let go after the drag";
    }
}

// Views that take none of the types the pasteboard offers, and windows not
// shown, are passed by; where windows overlap, the higher level wins.
TEST_F(DragSessionTest, OnlyViewsThatTakeTheTypesAndTheFrontWindow)
{
    destination(b).registerForDraggedTypes({ "Some other type" });
    Window above({ { 320, 20 }, 100, 100 }, Window::kBorderlessWindowMask);
    above.setContentView(std::make_unique<Destination>("Above", log, Rect { { 0, 0 }, 100, 100 }));
    above.setLevel(3);
    above.orderFront();
    Window hidden({ { 320, 120 }, 50, 50 }, Window::kBorderlessWindowMask);
    hidden.setContentView(std::make_unique<Destination>("Hidden", log, Rect { { 0, 0 }, 50, 50 }));
    User::moveDrag({ { 650, 50 }, { 330, 30 }, { 330, 130 } }, User::DragEnd::Cancel);
    Drag();
    EXPECT_EQ(log, (Log { "Above entered 10,10", "Above exited 10,110", "A entered 30,130", "A exited 30,130",
                          "ended 320,120 0" }));
}

// The drag takes the pointer: the drags and the release queued for the
// application are its own, and afterwards the pointer rests where it was
// let go with no button down.
TEST_F(DragSessionTest, TheDragTakesThePointersEvents)
{
    for (EventType const type : { EventType::LeftMouseDragged, EventType::KeyDown, EventType::LeftMouseUp }) {
        Event event;
        event.type = type;
        Application::shared().postEvent(makeEvent(event), false);
    }
    User::moveDrag({ { 350, 50 } }, User::DragEnd::Drop, kModifierShift);
    Drag();
    auto next = [] {
        return Application::shared().nextEvent(kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode,
                                               true);
    };
    EventPtr const left = next();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->type, EventType::KeyDown);
    EXPECT_EQ(next(), nullptr);
    EXPECT_EQ(InputState::mouseLocation(), (Point { 350, 50 }));
    EXPECT_EQ(InputState::pressedMouseButtons(), 0u);
}

// Under test a drag with no drag next in the script fails the test instead
// of waiting; a drag with no points ends where it started.
TEST_F(DragSessionTest, ADragNeedsTheScript)
{
    User::typeText("a");
    EXPECT_THROW(Drag(), plat::testing::LoopFailure);
    User::clear();
    plat::testing::Loop::reset();
    log.clear();
    User::moveDrag({}, User::DragEnd::Drop);
    Drag();
    EXPECT_EQ(log, (Log { "ended 40,140 0" }));
}

} // namespace
