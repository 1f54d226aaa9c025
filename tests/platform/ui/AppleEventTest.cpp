/*
 * Checks Apple event descriptors and the manager that queues, sends and dispatches events built
 * from them. Sending an event to this process only queues it; the application's loop later hands
 * it to the handler registered for its class and ID, while dispatch calls that handler directly.
 * Handlers, the queue and the records of sent and delivered events are shared by the whole
 * process, and resetting the test loop clears them. The descriptor tests need no loop and cover
 * lists, parameters, attributes and type conversion.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/AppleEvents.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Processes.h"
#include "plat/ui/AppleEvent.h"
#include "plat/ui/Application.h"

namespace {

using plat::testing::AppleEvents;
using plat::ui::AEDesc;
using plat::ui::AEKeyword;
using plat::ui::AppleEventManager;
using plat::ui::Application;
using plat::ui::DescType;
using plat::ui::ProcessManager;

// Index 0 appends, so the items keep the order of the vector.
AEDesc ListOf(std::vector<AEDesc> const& items)
{
    AEDesc list = AEDesc::makeList();
    for (AEDesc const& item : items)
        EXPECT_EQ(list.putItem(0, item), 0);
    return list;
}

AEDesc Url(std::string const& text) { return AEDesc(plat::ui::kDescFileURL, text); }

// Addressed to the current process, which makes send put it in this process's own queue.
AEDesc EventToThisProcess(plat::ui::AEEventID id)
{
    return AEDesc::makeAppleEvent(plat::ui::kCoreEventClass, id, ProcessManager::currentProcess());
}

// The bytes are copied into an integer and then read from the high end down, so the text does not
// depend on the machine's byte order. For 'odoc' the shifts 24, 16, 8 and 0 give o, d, o, c.
std::string KeywordOf(AEDesc const& descriptor)
{
    AEKeyword keyword = 0;
    EXPECT_EQ(descriptor.data().size(), sizeof keyword);
    std::memcpy(&keyword, descriptor.data().data(), sizeof keyword);
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((keyword >> shift) & 0xFF);
    return text;
}

TEST(AEDesc, ListItemsAreNumberedFromOneAndCopiedNoFurtherThanTheBuffer)
{
    AEDesc const list = ListOf({ Url("file:///a"), Url("file:///a/much/longer/path"), AEDesc::makeList() });
    long count = 0;
    ASSERT_EQ(list.countItems(count), 0);
    EXPECT_EQ(count, 3);

    struct Case {
        char const* name;
        long index;
        DescType desired;
        int error;
        std::string copied; // what lands in the 10-byte buffer
        // The full size of the item, even when less of it was copied; it stays 0 when the read
        // fails.
        std::size_t actualSize;
    };
    // In the second row the item has 26 characters and the buffer takes the first 10. That fills
    // it completely, so no terminator is written.
    Case const cases[] = {
        { "a short item fits", 1, plat::ui::kDescFileURL, 0, "file:///a", 9 },
        { "a long item is cut, its size told whole", 2, plat::ui::kDescFileURL, 0, "file:///a/", 26 },
        { "any type reads as it is", 1, plat::ui::kDescAny, 0, "file:///a", 9 },
        { "another type does not", 1, plat::ui::kDescUTF8Text, plat::ui::kAECoercionFailed, "", 0 },
        { "a list item is no data", 3, plat::ui::kDescAny, plat::ui::kAECoercionFailed, "", 0 },
        { "index 0", 0, plat::ui::kDescAny, plat::ui::kAEIllegalIndex, "", 0 },
        { "past the end", 4, plat::ui::kDescAny, plat::ui::kAEIllegalIndex, "", 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The call is told of 10 bytes; the other 6 are a guard that must still hold # afterwards.
        char buffer[10 + 6];
        std::memset(buffer, '#', sizeof buffer);
        DescType type = 0;
        std::size_t size = 0;
        EXPECT_EQ(list.getNthPtr(c.index, c.desired, type, buffer, 10, size), c.error);
        EXPECT_EQ(size, c.actualSize);
        // Built with an explicit length, since the copied text has no terminating zero.
        EXPECT_EQ(std::string(buffer, c.copied.size()), c.copied);
        EXPECT_EQ(std::string(buffer + 10, 6), "######");
    }
}

TEST(AEDesc, ListOperationsRefuseOtherDescriptors)
{
    AEDesc data = Url("file:///a");
    // Starts at -1 so that a refused count can be seen to leave it alone.
    long count = -1;
    EXPECT_EQ(data.countItems(count), plat::ui::kAEWrongDataType);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(data.putItem(0, Url("file:///b")), plat::ui::kAEWrongDataType);

    AEDesc list = AEDesc::makeList();
    // On an empty list index 2 would leave a gap and is refused, while index 1 is the next free
    // place. Putting to 1 again makes the later value the one that item 1 reads back as.
    EXPECT_EQ(list.putItem(2, Url("file:///b")), plat::ui::kAEIllegalIndex);
    EXPECT_EQ(list.putItem(1, Url("file:///b")), 0);
    EXPECT_EQ(list.putItem(1, Url("file:///c")), 0);
    AEDesc item;
    ASSERT_EQ(list.getNthDesc(1, plat::ui::kDescAny, item), 0);
    EXPECT_EQ(item.data(), "file:///c");
}

TEST(AEDesc, ParametersAreReadAsTheTypeAsked)
{
    AEDesc event = EventToThisProcess(plat::ui::kOpenDocuments);
    ASSERT_EQ(event.putParamDesc(plat::ui::kKeyDirectObject, Url("file:///one")), 0);

    AEDesc value;
    // A single value asked for as a list is a list of that one item.
    ASSERT_EQ(event.getParamDesc(plat::ui::kKeyDirectObject, plat::ui::kDescList, value), 0);
    long count = 0;
    ASSERT_EQ(value.countItems(count), 0);
    EXPECT_EQ(count, 1);
    // The conversion to a list does not extend to other types: a file URL is not handed out as
    // text.
    EXPECT_EQ(event.getParamDesc(plat::ui::kKeyDirectObject, plat::ui::kDescUTF8Text, value),
              plat::ui::kAECoercionFailed);
    EXPECT_EQ(event.getParamDesc('prdt', plat::ui::kDescAny, value), plat::ui::kAEDescNotFound);
    EXPECT_EQ(Url("file:///x").getParamDesc(plat::ui::kKeyDirectObject, plat::ui::kDescAny, value),
              plat::ui::kAENotAnEvent);

    // Attributes are kept apart from parameters and come from the event's construction: its ID as
    // a four-byte keyword, its address as eight bytes.
    ASSERT_EQ(event.getAttributeDesc(plat::ui::kKeyEventID, plat::ui::kDescAny, value), 0);
    EXPECT_EQ(KeywordOf(value), "odoc");
    ASSERT_EQ(event.getAttributeDesc(plat::ui::kKeyAddress, plat::ui::kDescProcessSerialNumber, value), 0);
    EXPECT_EQ(value.data().size(), 8u);
}

TEST(AEDesc, TheMissedKeywordIsTheFirstParameterNotYetRead)
{
    AEDesc event = EventToThisProcess(plat::ui::kOpenDocuments);
    AEDesc missed;
    // Without parameters there is nothing to miss, so the attribute is absent.
    EXPECT_EQ(event.getAttributeDesc(plat::ui::kKeyMissedKeyword, plat::ui::kDescAny, missed),
              plat::ui::kAEDescNotFound);

    // Reading a parameter marks it as read inside the event. The missed keyword therefore moves
    // from the direct object, written "----", to 'prdt' once the first is read, and is absent
    // after both.
    event.putParamDesc(plat::ui::kKeyDirectObject, ListOf({ Url("file:///one") }));
    event.putParamDesc('prdt', Url("file:///two"));
    ASSERT_EQ(event.getAttributeDesc(plat::ui::kKeyMissedKeyword, plat::ui::kDescAny, missed), 0);
    EXPECT_EQ(missed.type(), plat::ui::kDescKeyword);
    EXPECT_EQ(KeywordOf(missed), "----");

    AEDesc value;
    event.getParamDesc(plat::ui::kKeyDirectObject, plat::ui::kDescList, value);
    ASSERT_EQ(event.getAttributeDesc(plat::ui::kKeyMissedKeyword, plat::ui::kDescAny, missed), 0);
    EXPECT_EQ(KeywordOf(missed), "prdt");

    // A read that fails to convert still counts as read.
    event.getParamDesc('prdt', plat::ui::kDescList + 1, value);
    EXPECT_EQ(event.getAttributeDesc(plat::ui::kKeyMissedKeyword, plat::ui::kDescAny, missed),
              plat::ui::kAEDescNotFound);
}

// Installs one recording handler for open and quit events. Print events have none, which lets a
// test see an event that is delivered but not handled. The quit handler also stops the
// application, so a test can end its run by sending quit.
class AppleEventManagerTest : public testing::Test {
protected:
    AppleEventManagerTest()
    {
        for (plat::ui::AEEventID id : { plat::ui::kOpenDocuments, plat::ui::kQuitApplication })
            manager.setEventHandler(plat::ui::kCoreEventClass, id, [this](AEDesc const& event, AEDesc& reply) {
                handled.push_back(event.eventID());
                // The type of the reply is noted to show that the handler receives a ready Apple
                // event to fill in.
                replies.push_back(reply.type());
                if (event.eventID() == plat::ui::kQuitApplication)
                    Application::shared().stop();
            });
    }

    // Default initialisers run before the constructor's body, which already uses this reference.
    AppleEventManager& manager = AppleEventManager::shared();
    std::vector<plat::ui::AEEventID> handled;
    std::vector<DescType> replies;
};

TEST_F(AppleEventManagerTest, EventsSentToThisProcessAreHandledByTheApplicationsLoop)
{
    ASSERT_EQ(manager.send(EventToThisProcess(plat::ui::kOpenDocuments)), 0);
    AppleEvents::post(EventToThisProcess(plat::ui::kPrintDocuments));
    // Both ways in, send and post, have queued their event, and no handler has run yet.
    EXPECT_EQ(AppleEvents::pending(), 2u);
    EXPECT_TRUE(handled.empty());

    // The quit event arrives while the loop waits, and stops it.
    auto const timer = plat::loop::Timer::create(1.0, false, [this](plat::loop::Timer&) {
        manager.send(EventToThisProcess(plat::ui::kQuitApplication));
        // The stop takes effect with the next event.
        Application::shared().postEvent(plat::ui::makeEvent({}), false);
    });
    plat::loop::RunLoop::main().addTimer(timer, plat::loop::kDefaultMode);
    Application::shared().run();

    EXPECT_EQ(handled, (std::vector<plat::ui::AEEventID> { plat::ui::kOpenDocuments, plat::ui::kQuitApplication }));
    EXPECT_EQ(replies, (std::vector<DescType> { plat::ui::kDescAppleEvent, plat::ui::kDescAppleEvent }));
    // The delivery record also holds the print event, marked false, which the handler's own list
    // cannot show.
    std::vector<std::pair<plat::ui::AEEventID, bool>> delivered;
    for (AppleEvents::Delivery const& d : AppleEvents::delivered())
        delivered.emplace_back(d.eventID, d.handled);
    EXPECT_EQ(delivered, (std::vector<std::pair<plat::ui::AEEventID, bool>> {
                             { plat::ui::kOpenDocuments, true },
                             { plat::ui::kPrintDocuments, false },
                             { plat::ui::kQuitApplication, true } }));
    // The clock stands exactly at the timer's second, so the loop waited for the timer and for
    // nothing after it.
    EXPECT_EQ(plat::loop::Clock::now(), 1.0);
}

TEST_F(AppleEventManagerTest, OnlyTheLaunchedApplicationsMainAndModalLoopsTakeThem)
{
    using plat::loop::kDistantPast;
    using plat::ui::kEventMaskAny;
    Application& application = Application::shared();
    AppleEvents::post(EventToThisProcess(plat::ui::kOpenDocuments));
    // An ordinary event gives nextEvent something to return, and kDistantPast keeps it from
    // waiting. Modal mode with removal does take Apple events after launch, as the end of this
    // test shows, so here the missing launch is what holds them back.
    application.postEvent(plat::ui::makeEvent({}), false);
    application.nextEvent(kEventMaskAny, kDistantPast, plat::loop::kModalPanelMode, true);
    EXPECT_TRUE(handled.empty()) << "before launching";

    // Launching: one run, stopped by its first event.
    application.setEventDispatcher([](plat::ui::EventPtr const&) { Application::shared().stop(); });
    application.postEvent(plat::ui::makeEvent({}), false);
    application.run();
    // The event posted before the launch was kept and is handled during the first run.
    EXPECT_EQ(handled, (std::vector<plat::ui::AEEventID> { plat::ui::kOpenDocuments }));

    AppleEvents::post(EventToThisProcess(plat::ui::kOpenDocuments));
    application.postEvent(plat::ui::makeEvent({}), false);
    // The last argument says whether the event is removed. This call peeks in a mode that would
    // otherwise take Apple events; the next one removes, but in tracking mode. Neither is enough.
    application.nextEvent(kEventMaskAny, kDistantPast, plat::loop::kDefaultMode, false);
    application.nextEvent(kEventMaskAny, kDistantPast, plat::loop::kEventTrackingMode, true);
    EXPECT_EQ(handled.size(), 1u) << "peeking and tracking leave it queued";
    EXPECT_EQ(AppleEvents::pending(), 1u);

    // Modal mode and removal together, now after launch, deliver the waiting event.
    application.nextEvent(kEventMaskAny, kDistantPast, plat::loop::kModalPanelMode, true);
    EXPECT_EQ(handled.size(), 2u);
}

TEST_F(AppleEventManagerTest, SendingGoesToTheAddressedProcess)
{
    plat::ui::ProcessSerialNumber const other = plat::testing::Processes::launch();
    struct Case {
        char const* name;
        AEDesc event;
        int answer;
        bool queued;
    };
    // Its address is overwritten with a file URL, which names no process.
    AEDesc unaddressed = EventToThisProcess(plat::ui::kQuitApplication);
    unaddressed.putAttributeDesc(plat::ui::kKeyAddress, Url("file:///"));
    Case const cases[] = {
        { "this process", EventToThisProcess(plat::ui::kQuitApplication), 0, true },
        { "another process",
          AEDesc::makeAppleEvent(plat::ui::kCoreEventClass, plat::ui::kQuitApplication, other), 0, false },
        { "an unknown process",
          AEDesc::makeAppleEvent(plat::ui::kCoreEventClass, plat::ui::kQuitApplication, { 0, 0xDEAD }),
          ProcessManager::kProcessNotFound, false },
        { "an address that is no process", unaddressed, plat::ui::kAENotAnEvent, false },
        { "no event at all", Url("file:///"), plat::ui::kAENotAnEvent, false },
    };
    // Counts the sends answered with 0. Over the rows it goes 1, 2, 2, 2, 2, and the sent record
    // must keep pace, so a failed send leaves no entry.
    std::size_t sent = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t const before = AppleEvents::pending();
        EXPECT_EQ(manager.send(c.event), c.answer);
        // Sending to another process succeeds without touching this process's queue.
        EXPECT_EQ(AppleEvents::pending() - before, c.queued ? 1u : 0u);
        sent += c.answer == 0;
        ASSERT_EQ(AppleEvents::sent().size(), sent);
    }
    // The last successful row was the one for the other process, and the three failures after it
    // added nothing.
    EXPECT_EQ(AppleEvents::sent().back().target, other);
}

TEST_F(AppleEventManagerTest, HandlersAreReplacedAndRemoved)
{
    EXPECT_TRUE(manager.hasEventHandler(plat::ui::kCoreEventClass, plat::ui::kOpenDocuments));
    // A null handler unregisters, just as removeEventHandler does below.
    manager.setEventHandler(plat::ui::kCoreEventClass, plat::ui::kOpenDocuments, nullptr);
    EXPECT_FALSE(manager.hasEventHandler(plat::ui::kCoreEventClass, plat::ui::kOpenDocuments));
    // dispatch skips the queue and answers whether a handler was found.
    EXPECT_FALSE(manager.dispatch(EventToThisProcess(plat::ui::kOpenDocuments)));

    int replaced = 0;
    // A second handler for the same class and ID takes the place of the fixture's. That one would
    // have added to handled, which is still empty after the dispatch.
    manager.setEventHandler(plat::ui::kCoreEventClass, plat::ui::kQuitApplication,
                            [&](AEDesc const&, AEDesc&) { ++replaced; });
    EXPECT_TRUE(manager.dispatch(EventToThisProcess(plat::ui::kQuitApplication)));
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(handled.empty());

    // This also drops the lambda that refers to the local counter before the counter goes out of
    // scope.
    manager.removeEventHandler(plat::ui::kCoreEventClass, plat::ui::kQuitApplication);
    EXPECT_FALSE(manager.dispatch(EventToThisProcess(plat::ui::kQuitApplication)));
}

TEST(AppleEvents, DocumentsEventListsOneFileURLPerText)
{
    AEDesc const event = AppleEvents::documentsEvent(plat::ui::kPrintDocuments, { "file:///a", "file:///b" });
    EXPECT_EQ(event.eventClass(), plat::ui::kCoreEventClass);
    EXPECT_EQ(event.eventID(), plat::ui::kPrintDocuments);
    AEDesc list;
    ASSERT_EQ(event.getParamDesc(plat::ui::kKeyDirectObject, plat::ui::kDescList, list), 0);
    std::vector<std::string> texts;
    long count = 0;
    list.countItems(count);
    // Items are numbered from 1, so the loop includes count itself.
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        ASSERT_EQ(list.getNthDesc(i, plat::ui::kDescFileURL, item), 0);
        texts.emplace_back(item.data());
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "file:///a", "file:///b" }));
}

TEST(AppleEvents, ResetForgetsHandlersQueueAndRecord)
{
    // A handler and a queued event are put in place first, so that the empty answers below are the
    // work of the reset.
    AppleEventManager::shared().setEventHandler('test', 'test', [](AEDesc const&, AEDesc&) {});
    AppleEvents::post(EventToThisProcess(plat::ui::kOpenDocuments));
    AppleEventManager::shared().dispatch(EventToThisProcess(plat::ui::kOpenDocuments));

    // Resetting the loop covers the Apple event manager as well, so one call readies both for the
    // next test.
    plat::testing::Loop::reset();

    EXPECT_FALSE(AppleEventManager::shared().hasEventHandler('test', 'test'));
    EXPECT_EQ(AppleEvents::pending(), 0u);
    EXPECT_TRUE(AppleEvents::delivered().empty());
    EXPECT_TRUE(AppleEvents::sent().empty());
}

} // namespace
