/*
 * Drives a scripted filter through the plug-in's entry point and checks what the calls of a
 * sequence make, keep and take down. Parameters, Prepare or Start makes the filter object when
 * there is none, later calls reuse it, and Finish or a failure other than in Continue deletes it
 * and shuts the framework down. The scripted filter logs its hooks in gFilterLog and takes
 * replacements for them from gFilterScript, which must be set before the call that makes the
 * object. Later tests follow the memory: the split of the host's budget, the heap's limit, and the
 * blocks and suite borrowed from the host, which must go back before that host goes away.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CReporter.h"
#include "core/CService.h"
#include "core/Framework.h"
#include "core/VirtualHeapFixture.h"
#include "host/CImagrixError.h"
#include "host/CImagrixFilter.h"
#include "host/ScriptedFilter.h"
#include "plat/testing/Alert.h"
#include "testhost/FilterHost.h"

namespace Dravon {
namespace {

using testhost::FilterHost;
using test::gFilterLog;
using test::gFilterScript;
using test::NoFilterEntry;
using test::ScriptedFilter;
using test::ScriptedFilterEntry;
using testing_support::kGiB;
using testing_support::kMiB;
using Log = std::vector<std::string>;

// The service stack exists while the framework is up, so its pointer serves as the sign.
bool FrameworkRunning() { return CService::gStack != nullptr; }

// A heap block's worth of work: one tile of 4 KiB made and filled.
struct HeapWork {
    // The block may be written to between CheckOut and CheckIn only, and so the fill stands
    // between them. Filling the tile makes the heap get real memory for it, which the tests count
    // as a request to the host or to the process.
    HeapWork() : data(1, 4, false, true)
    {
        CVirtualBlock* block = nullptr;
        data.CheckOut(0, block, true);
        std::memset(block->Data(), 'w', data.GetTileBytes());
        data.CheckIn(0, block, true, true);
    }
    CVirtualData data;
};

// The log and the script are globals that outlive a test, so the constructor clears both.
// Otherwise a hook or an entry of an earlier test would show up in the next.
class FilterDispatch : public testing_support::VirtualHeapTest {
protected:
    // The swap file of a host that names no scratch volume goes to the
    // temporary directory.
    FilterDispatch()
    {
        UseVolumes({Volume("volume", 100 * kGiB), TemporaryVolume(100 * kGiB)});
        gFilterLog.clear();
        gFilterScript = nullptr;
    }
    // Every test finishes its sequence while its host lives.
    ~FilterDispatch() override
    {
        // Scripts often capture a test's local variables by reference, and those are gone by the
        // time the fixture is destroyed. The global must not keep such a script for a later object
        // to run.
        gFilterScript = nullptr;
        EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    }

    // The cast holds because ScriptedFilterEntry makes objects of this type. Without a live object
    // the result is null.
    static ScriptedFilter* Live() { return static_cast<ScriptedFilter*>(CImagrixFilter::Get()); }

    plat::testing::AlertRecorder alerts;
};

TEST_F(FilterDispatch, ASequenceKeepsOneObjectFromParametersToFinish)
{
    FilterHost host(ScriptedFilterEntry);
    EXPECT_EQ(host.Call(kFilterSelectorParameters), 0);
    ScriptedFilter* const object = Live();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(FrameworkRunning());
    // Comparing the pointer after each call shows that the object is reused. The selector and the
    // record, on the other hand, must be those of the current call.
    for (short const selector : {kFilterSelectorPrepare, kFilterSelectorStart, kFilterSelectorContinue}) {
        EXPECT_EQ(host.Call(selector), 0);
        EXPECT_EQ(Live(), object);
        EXPECT_EQ(CImagrixPlugin::Get(), object);
        EXPECT_EQ(object->GetSelector(), selector);
        EXPECT_EQ(object->GetFilterRecord(), &host.Record());
    }
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    EXPECT_FALSE(FrameworkRunning());
    // Prepare runs two hooks, the memory one first. "made" and "deleted" appear once each, so no
    // call made a second object on the side.
    EXPECT_EQ(gFilterLog,
              (Log {"made", "parameters", "prepare memory", "prepare", "start", "continue", "finish", "deleted"}));
    EXPECT_TRUE(alerts.Alerts().empty());
    EXPECT_TRUE(host.Faults().empty());
}

TEST_F(FilterDispatch, ContinueAndFinishWithoutAnObjectRunNothing)
{
    FilterHost host(ScriptedFilterEntry);
    // Continue does not make an object. With none alive it answers 0 and runs no hook.
    EXPECT_EQ(host.Call(kFilterSelectorContinue), 0);
    EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    // Finish shuts the framework down even with no object to finish.
    CReporter::Get(true);
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    EXPECT_FALSE(FrameworkRunning());
    // With no object and no framework, unknown selectors also answer 0, and the log stays empty.
    for (short const selector : {6, 100, -1})
        EXPECT_EQ(host.Call(selector), 0);
    EXPECT_TRUE(gFilterLog.empty());
}

TEST_F(FilterDispatch, UnknownSelectorsLeaveALiveObjectAlone)
{
    FilterHost host(ScriptedFilterEntry);
    ASSERT_EQ(host.Call(kFilterSelectorParameters), 0);
    ScriptedFilter* const object = Live();
    for (short const selector : {6, 41, -1}) {
        EXPECT_EQ(host.Call(selector), 0);
        EXPECT_EQ(Live(), object);
    }
    // An unknown selector is not stored either: the object still reports Parameters, the last call
    // it really handled.
    EXPECT_EQ(object->GetSelector(), kFilterSelectorParameters);
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
}

TEST_F(FilterDispatch, AFalseHookAnswersOneAndEndsAllButContinue)
{
    // The log is what the sequence should have recorded up to the failing call, and kept tells
    // whether the object and the framework survive it.
    struct Case {
        char const* name;
        std::function<void(ScriptedFilter&)> script;
        short selector;
        Log log;
        bool kept;
    };
    // When the memory hook refuses, Prepare stops before its second hook, so "prepare" is missing
    // from that log. In the rows that delete the object, "deleted" is logged within the failing
    // call itself, before any Finish.
    Case const cases[] = {
        {"parameters", [](ScriptedFilter& f) { f.parameters = [] { return false; }; }, kFilterSelectorParameters,
         {"made", "parameters", "deleted"}, false},
        {"memory", [](ScriptedFilter& f) { f.prepareMemory = [] { return false; }; }, kFilterSelectorPrepare,
         {"made", "prepare memory", "deleted"}, false},
        {"prepare", [](ScriptedFilter& f) { f.prepare = [] { return false; }; }, kFilterSelectorPrepare,
         {"made", "prepare memory", "prepare", "deleted"}, false},
        {"start", [](ScriptedFilter& f) { f.start = [] { return false; }; }, kFilterSelectorStart,
         {"made", "start", "deleted"}, false},
        {"continue", [](ScriptedFilter& f) { f.carryOn = [] { return false; }; }, kFilterSelectorContinue,
         {"made", "parameters", "continue"}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        gFilterLog.clear();
        // The script has to be in place before the host calls, because the object is made inside
        // the call and takes its hooks from here.
        gFilterScript = c.script;
        FilterHost host(ScriptedFilterEntry);
        // Continue needs an object made by an earlier call, which is why "made" and "parameters"
        // come first in its expected log.
        if (c.selector == kFilterSelectorContinue)
            ASSERT_EQ(host.Call(kFilterSelectorParameters), 0);
        EXPECT_EQ(host.Call(c.selector), 1);
        EXPECT_EQ(gFilterLog, c.log);
        EXPECT_EQ(CImagrixFilter::Get() != nullptr, c.kept);
        EXPECT_EQ(FrameworkRunning(), c.kept);
        // Ends the sequence for the object that Continue kept; for the other rows there is nothing
        // left to finish. It comes after the comparisons because its own log entries are not part
        // of the expected ones.
        host.Call(kFilterSelectorFinish);
    }
    EXPECT_TRUE(alerts.Alerts().empty());
}

// A filter that does not override Start fails its Start call.
TEST_F(FilterDispatch, TheBaseStartAnswersFalse)
{
    // A filter that overrides nothing. The using declaration makes DoStart public here, so the
    // test can call it directly and see the default answer.
    class Plain : public CImagrixFilter {
    public:
        Plain() : CImagrixFilter(0, 0) {}
        using CImagrixFilter::DoStart;
    };
    // Of these three hooks only DoStart refuses by default. A filter therefore has to supply its
    // own, while DoParameters and DoContinue can be left as they are.
    EXPECT_FALSE(Plain().DoStart());
    EXPECT_TRUE(Plain().DoParameters());
    EXPECT_TRUE(Plain().DoContinue());
}

TEST_F(FilterDispatch, TheExceptionLadder)
{
    // The result is what the host gets back, and reports is the number of alerts shown for it.
    struct Case {
        char const* name;
        std::function<bool()> hook;
        short result;
        std::size_t reports;
    };
    // A host error keeps its number, here -108, and shows nothing, since the code itself tells the
    // host what happened. The other exceptions become 1, and all of them but the silent abort are
    // reported once. None may leave the entry point, not even a thrown int.
    Case const cases[] = {
        {"a host code passes silently", []() -> bool { throw CImagrixError(-108); }, -108, 0},
        {"the framework's error is reported", []() -> bool { throw CError("$$$/Test/Error=Broken.", false, true); },
         1, 1},
        {"a silent one is not", []() -> bool { throw CAbort(true, false); }, 1, 0},
        {"a standard exception is reported", []() -> bool { throw std::bad_alloc(); }, 1, 1},
        {"anything else is reported", []() -> bool { throw 42; }, 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives as long as the fixture, so alerts of the previous row would otherwise
        // be counted again.
        alerts.Clear();
        // The script refers to the table row, which outlives the calls of this round.
        gFilterScript = [&](ScriptedFilter& f) { f.start = c.hook; };
        FilterHost host(ScriptedFilterEntry);
        EXPECT_EQ(host.Call(kFilterSelectorStart), c.result);
        EXPECT_EQ(alerts.Alerts().size(), c.reports);
        EXPECT_EQ(CImagrixFilter::Get(), nullptr);
        EXPECT_FALSE(FrameworkRunning());
    }
    // Continue keeps its object whatever it answers.
    gFilterScript = [](ScriptedFilter& f) { f.carryOn = []() -> bool { throw CImagrixError(-36); }; };
    FilterHost host(ScriptedFilterEntry);
    ASSERT_EQ(host.Call(kFilterSelectorParameters), 0);
    // The host code comes through as it does from Start, but the object stays, and Finish has to
    // end the sequence.
    EXPECT_EQ(host.Call(kFilterSelectorContinue), -36);
    EXPECT_NE(CImagrixFilter::Get(), nullptr);
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
}

TEST_F(FilterDispatch, AFailureOutsideTheHooksEndsEverything)
{
    // This hook runs after the object is made and before the parameters hook, so "parameters"
    // never reaches the log. An exception at that point still has to delete the object and stop
    // the framework.
    gFilterScript = [](ScriptedFilter& f) { f.initializeUI = [] { throw std::bad_alloc(); }; };
    FilterHost host(ScriptedFilterEntry);
    EXPECT_EQ(host.Call(kFilterSelectorParameters), 1);
    EXPECT_EQ(gFilterLog, (Log {"made", "deleted"}));
    EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    EXPECT_FALSE(FrameworkRunning());
}

TEST_F(FilterDispatch, AnIndexWithoutAnObjectAnswersOneAndRunsNothing)
{
    FilterHost host(NoFilterEntry);
    // These four selectors need an object and fail with 1 when the entry cannot make one. Continue
    // and Finish, called after the loop, do not try to make one and answer 0.
    for (short const selector : {kFilterSelectorAbout, kFilterSelectorParameters, kFilterSelectorPrepare,
                                 kFilterSelectorStart}) {
        SCOPED_TRACE(selector);
        // The call starts the framework, so it shuts it down again.
        CReporter::Get(true);
        EXPECT_EQ(host.Call(selector), 1);
        EXPECT_FALSE(FrameworkRunning());
        EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    }
    EXPECT_EQ(host.Call(kFilterSelectorContinue), 0);
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    EXPECT_TRUE(gFilterLog.empty());
}

TEST_F(FilterDispatch, AboutMakesAnObjectOfItsOwnAndDeletesIt)
{
    // Both variables start with values the test does not expect, so it fails if the hook did not
    // run. The result's 7 below serves the same purpose.
    unsigned int flagsDuringAbout = 0;
    bool dialogsDuringAbout = true;
    gFilterScript = [&](ScriptedFilter& f) {
        f.about = [&] {
            // Get returns the object made for About while the hook runs. The values are copied out
            // because that object is deleted before the entry returns.
            flagsDuringAbout = CImagrixFilter::Get()->Flags().Get();
            dialogsDuringAbout = CImagrixFilter::Get()->ShowDialog();
        };
    };
    FilterHost host(ScriptedFilterEntry);
    void* data = nullptr;
    short result = 7;
    // About passes an about record behind the FilterRecord pointer, so the filter record's fields
    // must not be read for this selector. The entry is called directly here in order to see the
    // result written over the 7.
    ScriptedFilterEntry(kFilterSelectorAbout, reinterpret_cast<FilterRecord*>(&host.Services().About()), &data,
                        &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gFilterLog, (Log {"made", "about", "deleted"}));
    // Both flags are masked out and compared with the about flag alone: it must be set and the
    // host-call flag must be clear.
    EXPECT_EQ(flagsDuringAbout & (CImagrixPlugin::kFlagAboutCall | CImagrixPlugin::kFlagInHostCall),
              CImagrixPlugin::kFlagAboutCall);
    EXPECT_FALSE(dialogsDuringAbout);
    EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    EXPECT_FALSE(FrameworkRunning());
}

// About in the middle of a sequence makes and deletes its own object, but
// the framework, the heap and its blocks from the host stay the live
// object's, and the live object carries on.
TEST_F(FilterDispatch, AboutDuringASequenceLeavesTheLiveObjectAlone)
{
    FilterHost host(ScriptedFilterEntry);
    ASSERT_EQ(host.Call(kFilterSelectorPrepare), 0);
    ScriptedFilter* const live = Live();
    // Held by pointer so that it can be released before Finish takes the heap down.
    auto work = std::make_unique<HeapWork>();
    // A count taken before About. One more block afterwards must raise it by exactly one, which
    // shows that About neither asked for blocks itself nor cut the heap off from the host.
    std::size_t const requests = host.Services().SuiteBufferRequests().size();
    ASSERT_EQ(host.Services().LiveSuiteBuffers(), 1u);

    void* data = nullptr;
    short result = 7;
    ScriptedFilterEntry(kFilterSelectorAbout, reinterpret_cast<FilterRecord*>(&host.Services().About()), &data,
                        &result);
    EXPECT_EQ(result, 0);
    // The second "made" and the single "deleted" belong to About. The first object has no
    // "deleted" yet because it is still running.
    EXPECT_EQ(gFilterLog, (Log {"made", "prepare memory", "prepare", "made", "about", "deleted"}));
    EXPECT_EQ(CImagrixFilter::Get(), live);
    EXPECT_EQ(CImagrixPlugin::Get(), live);
    EXPECT_TRUE(FrameworkRunning());
    // The tile keeps its contents, so the heap was not rebuilt under the data object.
    EXPECT_TRUE(Holds(work->data, 0, 'w'));
    // New blocks still come from the host.
    HeapWork more;
    EXPECT_EQ(host.Services().SuiteBufferRequests().size(), requests + 1);
    EXPECT_TRUE(host.Services().Faults().empty());

    EXPECT_EQ(host.Call(kFilterSelectorContinue), 0);
    work.reset();
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
}

TEST_F(FilterDispatch, ParametersAllowsTheDialogAndFailuresTakeItBack)
{
    FilterHost host(ScriptedFilterEntry);
    ASSERT_EQ(host.Call(kFilterSelectorParameters), 0);
    CImagrixFilter* const object = CImagrixFilter::Get();
    EXPECT_TRUE(object->ShowDialog());
    EXPECT_NE(object->Flags().Get() & CImagrixPlugin::kFlagInHostCall, 0u);
    // Not in silent play.
    host.Record().descriptorParameters->playInfo = kPlayDialogSilent;
    EXPECT_FALSE(object->ShowDialog());
    host.Record().descriptorParameters->playInfo = kPlayDialogDisplay;
    // The script ran when the object was made, so a new gFilterScript would not reach it. The hook
    // is therefore replaced on the live object.
    Live()->carryOn = [] { return false; };
    EXPECT_EQ(host.Call(kFilterSelectorContinue), 1);
    // The failed Continue leaves the object alive, and with play set to display again ShowDialog
    // still answers true.
    EXPECT_TRUE(object->ShowDialog());
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
}

// The host's budget is split between its buffers and the plug-in, each at
// least 512 KiB or half the budget; with the buffer suite in use the host
// then sees the plug-in's part alone.
TEST_F(FilterDispatch, TheMemorySplit)
{
    // 4 MiB is 4194304 bytes. Half of it is well above the 512 KiB floor, so in these rows the
    // fixed floor applies and not half the budget.
    constexpr unsigned int k4M = 4u << 20;
    struct Case {
        char const* name;
        unsigned int budget;
        std::function<bool(unsigned int, unsigned int&, unsigned int&)> configure;
        unsigned int buffers;
        unsigned int plugin;
    };
    // Builds a memory hook that ignores the budget and asks for two fixed parts. The inner lambda
    // copies the numbers, as the parameters of the outer one are gone when the hook runs.
    auto const giving = [](unsigned int buffers, unsigned int plugin) {
        return [=](unsigned int, unsigned int& b, unsigned int& p) {
            b = buffers;
            p = plugin;
            return true;
        };
    };
    // The floor is the smaller of 524288 and half the budget. With 4 MiB, buffers of 100000 rise
    // to 524288 and the plug-in gets the remaining 3670016. With 600000 half is below the floor,
    // so both get 300000. An odd budget gives its last byte to the plug-in: 500000 and 500001.
    Case const cases[] = {
        {"halves", 600000, nullptr, 300000, 300000},
        {"halves above the floor", k4M, nullptr, k4M / 2, k4M / 2},
        {"buffers raised to the floor", k4M, giving(100000, 4000000), 0x80000, k4M - 0x80000},
        {"the plug-in raised to the floor", k4M, giving(4000000, 100000), k4M - 0x80000, 0x80000},
        {"an odd budget", 1000001, nullptr, 500000, 500001},
        {"nothing", 0, nullptr, 0, 0},
    };
    for (bool const suite : {false, true}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (suite ? ", buffer suite" : ""));
            gFilterScript = [&](ScriptedFilter& f) {
                f.configureMemory = c.configure;
                f.SetUsesBufferSuite(suite);
            };
            FilterHost host(ScriptedFilterEntry);
            // The field is a signed 32-bit number. The budgets here are far below its limit, so
            // the cast changes nothing.
            host.Record().maxSpace = static_cast<std::int32_t>(c.budget);
            EXPECT_EQ(host.Call(kFilterSelectorPrepare), 0);
            if (suite) {
                // The buffer part no longer appears in the record at all: for a budget of 600000
                // the host sees a maximum of 300000 and no buffer space.
                EXPECT_EQ(static_cast<unsigned int>(host.Record().maxSpace), c.plugin);
                EXPECT_EQ(host.Record().bufferSpace, 0);
            } else {
                // Without the suite the record still holds the whole budget. The filter works out
                // the plug-in's part by subtraction, so the two fields must agree with each other.
                EXPECT_EQ(static_cast<unsigned int>(host.Record().maxSpace), c.buffers + c.plugin);
                EXPECT_EQ(static_cast<unsigned int>(host.Record().bufferSpace), c.buffers);
                EXPECT_EQ(Live()->GetBufferBytes(), c.buffers);
                EXPECT_EQ(Live()->GetPluginBytes(), c.plugin);
            }
            EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
        }
    }
}

TEST_F(FilterDispatch, ABudgetTheFilterRefusesIsReported)
{
    // Returning false from this hook is not a quiet refusal like that of the other hooks: the
    // result is 1 as well, but the user is told why.
    gFilterScript = [](ScriptedFilter& f) { f.configureMemory = [](unsigned int, unsigned int&, unsigned int&) {
                                                return false;
                                            }; };
    FilterHost host(ScriptedFilterEntry);
    EXPECT_EQ(host.Call(kFilterSelectorPrepare), 1);
    // Stops here unless there is exactly one alert, since the next check reads the first one.
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].message, "This plugin requires more memory than the host can currently supply.");
    EXPECT_EQ(CImagrixFilter::Get(), nullptr);
}

// The heap may hold the smaller of the host's buffer part and half the
// machine's memory, each kept within 32 MiB and 3 GiB.
TEST_F(FilterDispatch, TheHeapsMaximum)
{
    struct Case {
        unsigned long physical;
        std::int32_t bufferPart;
        unsigned long maximum;
    };
    // With 16 GiB, half is 8 GiB, cut to 3 GiB, so a buffer part of 1 GiB decides, while one of 16
    // MiB rises to 32 MiB. With 2 GiB, half is 1 GiB and wins. Half of 48 MiB is 24 MiB and rises
    // to 32 MiB. A buffer part of -1 counts as too small, not as a huge unsigned number.
    Case const cases[] = {
        {16 * kGiB, std::int32_t(kGiB), kGiB},
        {16 * kGiB, std::int32_t(16 * kMiB), 32 * kMiB},
        {16 * kGiB, 0x7FFFFFFF, 0x7FFFFFFF},
        {2 * kGiB, 0x7FFFFFFF, kGiB},
        {8 * kGiB, 0x7FFFFFFF, 0x7FFFFFFF},
        {48 * kMiB, std::int32_t(kGiB), 32 * kMiB},
        {3 * kGiB, -1, 32 * kMiB},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.physical) + " " + std::to_string(c.bufferPart));
        // Set before Start, because the heap's limit is worked out during that call.
        plat::testing::SetPhysicalMemorySize(c.physical);
        FilterHost host(ScriptedFilterEntry);
        host.Record().bufferSpace = c.bufferPart;
        ASSERT_EQ(host.Call(kFilterSelectorStart), 0);
        EXPECT_EQ(Heap().GetVirtualMaximum(), c.maximum);
        EXPECT_TRUE(Heap().IsSwapSetUp());
        // Once per object: a second Start leaves the heap as it is.
        plat::testing::SetPhysicalMemorySize(32 * kGiB);
        host.Record().bufferSpace = std::int32_t(kGiB);
        // Both inputs have changed by now. If the heap were configured again, most rows would get
        // a different limit, and data already in the heap would be under new rules.
        ASSERT_EQ(host.Call(kFilterSelectorStart), 0);
        EXPECT_EQ(Heap().GetVirtualMaximum(), c.maximum);
        EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    }
}

// Blocks of the heap come from the host's buffer suite, each asked at its
// exact size, and all go back before the allocator goes at the end.
TEST_F(FilterDispatch, TheHeapsBlocksComeFromTheHostsBufferSuite)
{
    FilterHost host(ScriptedFilterEntry);
    testhost::HostServices& services = host.Services();
    ASSERT_EQ(host.Call(kFilterSelectorPrepare), 0);
    // Prepare has acquired the suite, although no block has been asked for yet.
    EXPECT_EQ(services.Acquisitions(kBufferSuite, kBufferSuiteVersion), 1);
    {
        HeapWork work;
        ASSERT_EQ(services.SuiteBufferRequests().size(), 1u);
        auto const& request = services.SuiteBufferRequests()[0];
        EXPECT_TRUE(request.hasSize);
        // The wanted and the least size are the same, so the host either gives the whole tile of 4
        // KiB or refuses. A smaller grant could not hold the tile.
        EXPECT_EQ(request.size, 4096u);
        EXPECT_EQ(request.minimum, 4096u);
        EXPECT_TRUE(request.granted);
        EXPECT_EQ(services.LiveSuiteBuffers(), 1u);
        // A Start after Prepare configures nothing again.
        ASSERT_EQ(host.Call(kFilterSelectorStart), 0);
        EXPECT_EQ(services.Acquisitions(kBufferSuite, kBufferSuiteVersion), 1);
    }
    // The tile's block stays in the heap's free list until the heap goes.
    EXPECT_EQ(services.LiveSuiteBuffers(), 1u);
    // Finish must free the block through the suite before the suite itself is given back. The host
    // would record a wrong order or a leftover block as a fault.
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    EXPECT_EQ(services.LiveSuiteBuffers(), 0u);
    EXPECT_TRUE(services.Faults().empty());

    // The allocator went with the object: a heap made afterwards takes its
    // blocks from the process.
    HeapWork after;
    // The count is still 1, so this tile did not come from the host, whose suite has already been
    // returned.
    EXPECT_EQ(services.SuiteBufferRequests().size(), 1u);
}

// The buffer suite is acquired once a run and given back when the run's
// object and heap have gone, whether the run ends with Finish or with a
// failed Start; About in the middle of a run changes nothing. The host holds
// no suite of the plug-in's afterwards.
TEST_F(FilterDispatch, EachRunGivesTheBufferSuiteBack)
{
    FilterHost host(ScriptedFilterEntry);
    testhost::HostServices& services = host.Services();
    // The host may hold suites for reasons of its own, so the test compares with this starting
    // count and not with zero.
    int const held = services.SuitesHeld();
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(host.Run(), 0);
        EXPECT_EQ(services.Acquisitions(kBufferSuite, kBufferSuiteVersion), run);
        EXPECT_EQ(services.SuitesHeld(), held);
    }
    ASSERT_EQ(host.Call(kFilterSelectorPrepare), 0);
    // Exactly one suite is held between Prepare and Finish, and the About in between neither takes
    // another nor drops this one.
    EXPECT_EQ(services.SuitesHeld(), held + 1);
    EXPECT_EQ(host.Call(kFilterSelectorAbout), 0);
    EXPECT_EQ(services.SuitesHeld(), held + 1);
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    EXPECT_EQ(services.SuitesHeld(), held);

    gFilterScript = [](ScriptedFilter& f) { f.start = [] { return false; }; };
    EXPECT_EQ(host.Run(), 1);
    // Three full runs, the sequence with About in it and the failed run make five. About added
    // none.
    EXPECT_EQ(services.Acquisitions(kBufferSuite, kBufferSuiteVersion), 5);
    EXPECT_EQ(services.SuitesHeld(), held);
    EXPECT_TRUE(services.Faults().empty());
}

// An object its owner makes and deletes while the framework keeps running
// gives the host its blocks and the suite when it goes, so the host may go
// too: the next object configures its heap over another host and calls
// nothing of the first.
TEST_F(FilterDispatch, AnObjectDeletedOutsideTheDoorGivesTheBufferSuiteBack)
{
    // No entry point is involved here, so the test starts the framework itself and has to shut it
    // down at the end.
    DravonInitialize();
    // Declared outside the block because the second host is compared with the same starting count
    // after the first has gone.
    int held = 0;
    {
        FilterHost first(NoFilterEntry);
        testhost::HostServices& services = first.Services();
        held = services.SuitesHeld();
        auto filter = std::make_unique<ScriptedFilter>();
        void* data = nullptr;
        // The call goes straight to the object, which the test owns. Success or failure does not
        // delete it here, so the reset below decides when it goes.
        ASSERT_EQ(filter->DispatchStart(&first.Record(), &data), 0);
        EXPECT_EQ(services.SuitesHeld(), held + 1);
        // A data object still alive when the filter goes loses its tile,
        // not the host's block.
        HeapWork kept;
        EXPECT_EQ(services.LiveSuiteBuffers(), 1u);
        // Deleted while a data object still has a tile and while the first host still exists. The
        // block and the suite have to go back now, since the host is destroyed at the end of this
        // block and could not take them later.
        filter.reset();
        EXPECT_EQ(services.LiveSuiteBuffers(), 0u);
        EXPECT_EQ(services.SuitesHeld(), held);
        EXPECT_TRUE(services.Faults().empty());
    }
    FilterHost second(NoFilterEntry);
    auto filter = std::make_unique<ScriptedFilter>();
    void* data = nullptr;
    ASSERT_EQ(filter->DispatchStart(&second.Record(), &data), 0);
    {
        HeapWork work;
        // The block is counted at the second host, so the new object set up its heap afresh and
        // nothing of the first host's suite was kept.
        EXPECT_EQ(second.Services().LiveSuiteBuffers(), 1u);
    }
    filter.reset();
    EXPECT_EQ(second.Services().SuitesHeld(), held);
    EXPECT_TRUE(second.Services().Faults().empty());
    // Deleting the object did not stop the framework, and no Finish call follows that would.
    CImagrixFilter::ShutDownFramework();
}

TEST_F(FilterDispatch, WithoutTheBufferSuiteTheHeapUsesTheProcess)
{
    // In the first row the filter asks and the host cannot deliver; in the second the filter does
    // not ask at all. The heap ends up with memory of the process in both.
    struct Case {
        char const* name;
        bool withheld;
        bool used;
    };
    Case const cases[] = {
        {"the host has none", true, true},
        {"the filter does not want it", false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        gFilterScript = [&](ScriptedFilter& f) { f.SetUsesBufferSuite(c.used); };
        FilterHost host(ScriptedFilterEntry);
        // Withheld before Prepare, the call in which the suite is asked for.
        if (c.withheld)
            host.Services().Withhold(kBufferSuite, kBufferSuiteVersion);
        // A budget of 1 MiB splits into halves of 524288, which is the 1 << 19 expected below when
        // the filter leaves the buffers to the host.
        host.Record().maxSpace = 1 << 20;
        ASSERT_EQ(host.Call(kFilterSelectorPrepare), 0);
        // A refused request counts as an acquisition too, so the first row expects 1 although
        // nothing was handed over.
        EXPECT_EQ(host.Services().Acquisitions(kBufferSuite, kBufferSuiteVersion), c.used ? 1 : 0);
        {
            HeapWork work;
            EXPECT_TRUE(host.Services().SuiteBufferRequests().empty());
        }
        // A filter that wants the suite leaves the host no buffer part,
        // whether the host had the suite or not.
        EXPECT_EQ(host.Record().bufferSpace, c.used ? 0 : 1 << 19);
        EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
    }
}

TEST_F(FilterDispatch, TheControllerIsRegisteredWithTheFiltersNumbers)
{
    // The hook keeps a reference to the object it is installed in. That holds because the hook
    // belongs to the object and goes with it.
    gFilterScript = [](ScriptedFilter& f) {
        f.start = [&f] {
            f.ActivateController();
            f.DeactivateController();
            return true;
        };
    };
    FilterHost host(ScriptedFilterEntry);
    ASSERT_EQ(host.Call(kFilterSelectorStart), 0);
    // The comparison covers the complete log, so activation reaches the host once, before the
    // deactivation, and nothing else is called.
    EXPECT_EQ(host.Services().Calls(), (Log {"controller activate 1 2 0 callback", "controller deactivate"}));
    EXPECT_TRUE(host.Services().Faults().empty());
    EXPECT_EQ(host.Call(kFilterSelectorFinish), 0);
}

TEST_F(FilterDispatch, FilterWindowsHaveNamesOfTheirOwn)
{
    // Made directly, without host or record, since the names do not depend on either. It is a
    // local variable and so is gone before the fixture checks that no object is left.
    ScriptedFilter filter;
    struct Case {
        int kind;
        char const* name;
        char const* signature;
    };
    // One number is used for two separate lists, the window class and the signature. Kind 8 is
    // past the named classes and falls back to the plain window's name. The signature falls back
    // to "FiWi" earlier, from kind 5 on.
    Case const cases[] = {
        {0, "QZFilter_WindowClass", "FiWi"}, {1, "QZFilter_WindowClass", "FiVw"},
        {2, "QZFilter_ModalClass", "FiCo"},  {3, "QZFilter_FloatingClass", "FiRp"},
        {4, "QZFilter_PopupClass", "FiCb"},  {5, "QZFilter_LayeredClass", "FiWi"},
        {6, "QZFilter_MDIFrameClass", "FiWi"}, {7, "QZFilter_MDIChildClass", "FiWi"},
        {8, "QZFilter_WindowClass", "FiWi"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(filter.GetWindowClassName(static_cast<EWindowClass>(c.kind)), c.name);
        EXPECT_EQ(testhost::CodeText(filter.GetWindowSignature(static_cast<EWindowSignature>(c.kind))), c.signature);
    }
}

} // namespace
} // namespace Dravon
