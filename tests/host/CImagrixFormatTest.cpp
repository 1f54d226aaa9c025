/*
 * Sends numbered host calls to a plug-in entry point and checks which format object stays in the
 * index map, what the entry answers, and what was logged or reported. A test puts hooks into
 * gScript before the call that makes the object, drives the entry through FormatHost::Call, then
 * compares the result with gLog, mAlerts and CImagrixFormat::Get. The map, gLog, gScript and the
 * framework's service stack outlive a single FormatHost, so an object made through one host can be
 * found through the next. The fixture therefore resets the globals before a test and unloads
 * afterwards.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CReporter.h"
#include "core/CService.h"
#include "host/CImagrixError.h"
#include "host/CImagrixFormat.h"
#include "plat/testing/Alert.h"
#include "host/ScriptedFormat.h"
#include "testhost/FormatHost.h"

namespace Dravon {
namespace {

using test::ElectricImageEntry;
using test::gLog;
using test::gScript;
using test::kElectricImage;
using test::kTestIndex;
using test::NoPluginEntry;
using test::ScriptedEntry;
using test::ScriptedFormat;

// A scripted object uses the framework from its loading on (it makes the
// reporter, a service); shutting the framework down destroys every service.
bool FrameworkRunning() { return CService::gStack != nullptr; }

// Carries the reset between tests: the globals are emptied on the way in, and the object map is
// emptied and checked on the way out.
class CImagrixFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        gScript = nullptr;
    }
    void TearDown() override
    {
        // Whatever a test leaves is unloaded, so the next starts from none.
        gScript = nullptr;
        // Selector 25 ends even an object that selector 24 made persistent, so one call covers
        // whatever state the test left. The script is dropped first, since its hooks may refer to
        // locals of a test body that has already returned.
        testhost::FormatHost host(ScriptedEntry);
        host.Call(25);
        EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
        EXPECT_EQ(CImagrixFormat::Get(kElectricImage), nullptr);
    }

    // The number of recorded alerts is how a test tells a reported failure from a silent one; the
    // entry's result can be 1 for both.
    plat::testing::AlertRecorder mAlerts;
};

// Selectors 1 to 4 are one whole read. The object made by 1 must be the same pointer after 3, and
// 4 must unload and delete it.
TEST_F(CImagrixFormatTest, ReadingKeepsTheObjectFromPrepareToFinish)
{
    testhost::FormatHost host(ScriptedEntry);
    EXPECT_EQ(host.Call(1), 0);
    CImagrixFormat* const object = CImagrixFormat::Get(kTestIndex);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(FrameworkRunning());
    EXPECT_EQ(host.Call(2), 0);
    EXPECT_EQ(host.Call(3), 0);
    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), object);
    // The object remembers the latest call, not the one that made it, and refers to the host's own
    // record by address.
    EXPECT_EQ(object->GetSelector(), 3);
    EXPECT_EQ(object->GetFormatRecord(), &host.Record());
    EXPECT_EQ(host.Call(4), 0);

    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
    // With the object gone the service stack must be gone too; an object left in the map keeps it
    // up.
    EXPECT_FALSE(FrameworkRunning());
    EXPECT_EQ(gLog, (std::vector<std::string> { "made", "load", "prepare memory", "read prepare", "read start",
                                                 "read continue", "read finish", "unload", "deleted" }));
    EXPECT_TRUE(mAlerts.Alerts().empty());
}

// These selectors only serve an object that already exists. With none in the map they answer 0 and
// make none, not even briefly: a construction would have put "made" into gLog.
TEST_F(CImagrixFormatTest, SelectorsThatFindNoObjectDoNothing)
{
    testhost::FormatHost host(ScriptedEntry);
    struct Case {
        char const* name;
        short selector;
    };
    Case const cases[] = {
        { "read continue", 3 },   { "options continue", 7 }, { "read finish", 4 },
        { "write finish", 16 },   { "read layer start", 35 }, { "read layer finish", 37 },
        { "write layer continue", 39 }, { "18", 18 }, { "19", 19 },
        { "41", 41 },             { "-1", -1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host.Call(c.selector), 0);
        EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
    }
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(FrameworkRunning());
}

// A hook that returns false gives the result 1 without an alert, and the object is unloaded and
// deleted within the same call. The expected log shows how far each case came: refused memory
// stops before "read prepare".
TEST_F(CImagrixFormatTest, AFailedPrepareOrStartLeavesNoObject)
{
    struct Case {
        char const* name;
        std::function<void(ScriptedFormat&)> script;
        short selector;
        std::vector<std::string> log;
    };
    // The last row sends selector 2 with no prepare before it, so start makes its own object and
    // no "prepare memory" is logged.
    Case const cases[] = {
        { "memory refused", [](ScriptedFormat& f) { f.prepareMemory = [] { return false; }; }, 1,
          { "made", "load", "prepare memory", "unload", "deleted" } },
        { "prepare false", [](ScriptedFormat& f) { f.prepare = [] { return false; }; }, 1,
          { "made", "load", "prepare memory", "read prepare", "unload", "deleted" } },
        { "start false", [](ScriptedFormat& f) { f.start = [] { return false; }; }, 2,
          { "made", "load", "read start", "unload", "deleted" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is global and would otherwise still hold the previous row's entries.
        gLog.clear();
        gScript = c.script;
        testhost::FormatHost host(ScriptedEntry);
        EXPECT_EQ(host.Call(c.selector), 1);
        EXPECT_EQ(gLog, c.log);
        EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
        EXPECT_FALSE(FrameworkRunning());
    }
    EXPECT_TRUE(mAlerts.Alerts().empty());
}

// Sorts what a hook may throw. A CImagrixError hands its code to the host unreported, so -108
// comes back as -108; the other exceptions all become 1, and just the silent CAbort among them
// raises no alert.
TEST_F(CImagrixFormatTest, TheExceptionLadder)
{
    struct Case {
        char const* name;
        std::function<bool()> prepare;
        short result;
        std::size_t reports;
    };
    Case const cases[] = {
        { "a host code passes silently", []() -> bool { throw CImagrixError(-108); }, -108, 0 },
        { "the framework's error is reported", []() -> bool { throw CError("$$$/Test/Error=Broken.", false, true); },
          1, 1 },
        { "a silent one is not", []() -> bool { throw CAbort(true, false); }, 1, 0 },
        { "a standard exception is reported", []() -> bool { throw std::bad_alloc(); }, 1, 1 },
        { "anything else is reported", []() -> bool { throw 42; }, 1, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected count belongs to one row, so alerts of the row before are dropped.
        mAlerts.Clear();
        // The hook is copied into the object from c, which lives in this test's array; the script
        // must not be run after the test body ends.
        gScript = [&](ScriptedFormat& f) { f.prepare = c.prepare; };
        testhost::FormatHost host(ScriptedEntry);
        EXPECT_EQ(host.Call(1), c.result);
        EXPECT_EQ(mAlerts.Alerts().size(), c.reports);
        // Every failure of Prepare unloads.
        EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
        EXPECT_FALSE(FrameworkRunning());
    }
}

// Selector 17 has a narrower ladder than prepare. Of the host codes tried here -30504 and -30505
// pass, while -108, which prepare would return as it is, turns into -30501 like a plain false.
TEST_F(CImagrixFormatTest, FilterFileAnswersItsOwnCodesAndReportsNothing)
{
    struct Case {
        char const* name;
        std::function<bool()> hook;
        short result;
    };
    Case const cases[] = {
        { "the file is the format's", [] { return true; }, 0 },
        { "it is not", [] { return false; }, -30501 },
        { "-30504 passes", []() -> bool { throw CImagrixError(-30504); }, -30504 },
        { "-30505 passes", []() -> bool { throw CImagrixError(-30505); }, -30505 },
        { "another host code is a no", []() -> bool { throw CImagrixError(-108); }, -30501 },
        { "any other exception is a no", []() -> bool { throw std::runtime_error("x"); }, -30501 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = [&](ScriptedFormat& f) { f.filterFile = c.hook; };
        testhost::FormatHost host(ScriptedEntry);
        EXPECT_EQ(host.Call(17), c.result);
        EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
    }
    // The alerts are not cleared between rows, so this one check covers them all.
    EXPECT_TRUE(mAlerts.Alerts().empty());
}

TEST_F(CImagrixFormatTest, UnloadsAnswerOnlyWhenTheCallSucceeded)
{
    // Finish succeeds, unloading fails: the unload's answer is the call's.
    gScript = [](ScriptedFormat& f) { f.unload = [] { throw CImagrixError(-36); }; };
    testhost::FormatHost host(ScriptedEntry);
    EXPECT_EQ(host.Call(1), 0);
    // The finish hook itself succeeds, so -36 can come only from the unload. The object leaves the
    // map although its unload threw.
    EXPECT_EQ(host.Call(4), -36);
    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);

    // Prepare fails first: its answer is kept.
    gScript = [](ScriptedFormat& f) {
        f.prepare = []() -> bool { throw CImagrixError(-39); };
        f.unload = [] { throw CImagrixError(-36); };
    };
    // Both hooks fail here, and the earlier code -39 wins over -36. The new script takes effect
    // because the finish above removed the first object and this call makes another.
    EXPECT_EQ(host.Call(1), -39);
    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
}

// Selector 24 makes an object that the ordinary ends of a call sequence leave alone.
TEST_F(CImagrixFormatTest, APersistentObjectOutlivesEveryUnloadUntil25)
{
    testhost::FormatHost host(ScriptedEntry);
    EXPECT_EQ(host.Call(24), 0);
    CImagrixFormat* const object = CImagrixFormat::Get(kTestIndex);
    ASSERT_NE(object, nullptr);
    // A full read, a prepare followed at once by finish, and a file filter: in the other tests 4
    // and 17 leave no object behind.
    for (short const selector : { 1, 2, 3, 4, 1, 4, 17 }) {
        host.Call(selector);
        EXPECT_EQ(CImagrixFormat::Get(kTestIndex), object);
    }
    gLog.clear();
    // The object exists already, so the hook is set on it directly instead of through gScript.
    for (ScriptedFormat* const f : { static_cast<ScriptedFormat*>(object) })
        f->unload = [] { throw CImagrixError(-43); };
    // A failing unload decides the result but does not keep the object alive; it is deleted all
    // the same.
    EXPECT_EQ(host.Call(25), -43);
    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string> { "unload persistent", "deleted" }));
    EXPECT_FALSE(FrameworkRunning());
}

// Selector 0 ends the object that prepare left, with no finish in between.
TEST_F(CImagrixFormatTest, AboutAlwaysEndsTheObject)
{
    testhost::FormatHost host(ScriptedEntry);
    EXPECT_EQ(host.Call(1), 0);
    gLog.clear();
    // The About call brings the about record.
    void* data = nullptr;
    // Starts at a value other than 0, so the check below proves that the entry wrote its answer.
    short result = 7;
    ScriptedEntry(0, reinterpret_cast<FormatRecord*>(&host.Services().About()), &data, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string> { "unload", "deleted" }));
}

// The hook throws after construction but before loading. The object is deleted directly, so
// neither "load" nor "unload" may appear in the log.
TEST_F(CImagrixFormatTest, AFailureBeforeTheMapTakesTheObjectDeletesIt)
{
    gScript = [](ScriptedFormat& f) { f.initializeUI = [] { throw std::bad_alloc(); }; };
    testhost::FormatHost host(ScriptedEntry);
    EXPECT_EQ(host.Call(1), 1);
    EXPECT_EQ(gLog, (std::vector<std::string> { "made", "deleted" }));
    EXPECT_EQ(CImagrixFormat::Get(kTestIndex), nullptr);
    EXPECT_FALSE(FrameworkRunning());
}

TEST_F(CImagrixFormatTest, AnIndexWithoutAnObjectAnswersOneAndStopsWhatItStarted)
{
    testhost::FormatHost none(NoPluginEntry);
    // These selectors need an object and would make one; an entry that has none to offer answers
    // 1.
    for (short const selector : { 1, 2, 5, 9, 13, 17, 20, 24, 25, 26, 27, 33, 34 }) {
        SCOPED_TRACE(selector);
        // A service made outside any plug-in call: the call starts the
        // framework, so it shuts it down again.
        CReporter::Get(true);
        EXPECT_EQ(none.Call(selector), 1);
        EXPECT_FALSE(FrameworkRunning());
    }
    // These only look for an existing object, so finding none is no failure and the answer is 0.
    for (short const selector : { 3, 4, 35, 36, 37, 40 })
        EXPECT_EQ(none.Call(selector), 0);
    EXPECT_TRUE(gLog.empty());
}

// The object made through the first host stays in the map after that host is gone. A failed call
// for another index must not take the framework away from under it.
TEST_F(CImagrixFormatTest, AnIndexWithoutAnObjectLeavesALiveFrameworkRunning)
{
    {
        testhost::FormatHost host(ScriptedEntry);
        EXPECT_EQ(host.Call(1), 0);
    }
    {
        testhost::FormatHost none(NoPluginEntry);
        EXPECT_EQ(none.Call(1), 1);
    }
    EXPECT_TRUE(FrameworkRunning());
    EXPECT_NE(CImagrixFormat::Get(kTestIndex), nullptr);
}

TEST_F(CImagrixFormatTest, TheMemorySplitOfTheFormatBase)
{
    // The base's DoPrepareMemory, as a plug-in that does not replace it has.
    class Splitting : public CImagrixFormat {
    public:
        Splitting() : CImagrixFormat(0, 0) {}
        // Notes the split it is offered before answering, so the test sees the figures even when
        // the answer is false.
        bool ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin) override
        {
            offered = { total, buffers, plugin };
            return answer;
        }
        // Left empty so that the test does not configure the real heap.
        void ConfigureVirtualHeap() override {}
        std::vector<unsigned int> offered;
        bool answer = true;
        using CImagrixFormat::DispatchReadPrepare;
    };
    testhost::FormatHost host(ScriptedEntry);
    // An odd total shows who gets the spare byte: 1000001 / 2 gives 500000 for the buffers, and
    // the remaining 500001 go to the plug-in.
    host.Record().maxData = 1000001;
    Splitting object;
    EXPECT_EQ(object.DispatchReadPrepare(&host.Record(), nullptr), 0);
    EXPECT_EQ(object.offered, (std::vector<unsigned int> { 1000001, 500000, 500001 }));
    EXPECT_EQ(object.GetBufferBytes(), 500000u);
    EXPECT_EQ(object.GetPluginBytes(), 500001u);

    // A refused split answers 1 and raises an alert, unlike the scripted prepareMemory hook, whose
    // refusal stays silent.
    object.answer = false;
    EXPECT_EQ(object.DispatchReadPrepare(&host.Record(), nullptr), 1);
    ASSERT_EQ(mAlerts.Alerts().size(), 1u);
}

TEST_F(CImagrixFormatTest, TheRecordOfTheCallAndTheNames)
{
    testhost::FormatHost host(ScriptedEntry);
    ScriptedFormat object;
    // Before the first call there is no host record, so the getters must answer null, zero or
    // false.
    EXPECT_EQ(object.GetBufferProcs(), nullptr);
    EXPECT_EQ(object.GetHostSignature(), 0u);
    EXPECT_EQ(object.GetPluginBytes(), 0u);
    EXPECT_FALSE(object.HasBigDocumentSupport());

    host.Record().hostSig = kImagrixHostSignature;
    host.Record().maxData = 4000;
    void* data = nullptr;
    object.DispatchReadStart(&host.Record(), &data);
    EXPECT_EQ(object.GetFormatRecord(), &host.Record());
    EXPECT_EQ(object.GetHostData(), &data);
    EXPECT_EQ(object.GetBufferProcs(), &host.BufferTable());
    EXPECT_EQ(object.GetHostSignature(), kImagrixHostSignature);
    EXPECT_EQ(object.GetPlugInMonitor(), &host.Record().monitor);
    // Start does not split the memory: all 4000 bytes count as the plug-in's, where prepare would
    // halve them.
    EXPECT_EQ(object.GetPluginBytes(), 4000u);

    // Big documents only where the host has them.
    object.SetBigDocuments(true);
    EXPECT_EQ(host.Record().bigDocumentUsed, 0);
    EXPECT_FALSE(object.UsingBigDocuments());
    host.Record().bigDocumentSupported = 1;
    object.SetBigDocuments(true);
    EXPECT_EQ(host.Record().bigDocumentUsed, 1);
    EXPECT_TRUE(object.UsingBigDocuments());

    struct Name {
        int kind;
        char const* className;
        char const* signature;
    };
    // Kinds 0 and 1 share a class name but not a signature, 5 and 7 the reverse. Kind 8 gets the
    // plain window class.
    Name const names[] = {
        { 0, "QZFormat_WindowClass", "FoWi" }, { 1, "QZFormat_WindowClass", "FoVw" },
        { 2, "QZFormat_ModalClass", "FoCo" },  { 4, "QZFormat_PopupClass", "FoCb" },
        { 5, "QZFormat_LayeredClass", "FoWi" }, { 7, "QZFormat_MDIChildClass", "FoWi" },
        { 8, "QZFormat_WindowClass", "FoWi" },
    };
    for (Name const& n : names) {
        SCOPED_TRACE(n.kind);
        EXPECT_STREQ(object.GetWindowClassName(EWindowClass(n.kind)), n.className);
        // The first letter goes into the top byte, so "FoWi" becomes 0x466F5769.
        char code[5] {};
        std::copy_n(n.signature, 4, code);
        EXPECT_EQ(object.GetWindowSignature(EWindowSignature(n.kind)),
                  std::uint32_t(code[0]) << 24 | std::uint32_t(code[1]) << 16 | std::uint32_t(code[2]) << 8
                      | std::uint32_t(code[3]));
    }
}

TEST_F(CImagrixFormatTest, TheExternalControllerKnowsTheObjectByItsIndex)
{
    testhost::FormatHost host(ScriptedEntry);
    ASSERT_EQ(host.Call(1), 0);
    CImagrixFormat* const object = CImagrixFormat::Get(kTestIndex);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->ActivateController());
    EXPECT_TRUE(object->DeactivateController());
    // The format passes its own numbers and a callback; deactivation takes no arguments.
    EXPECT_EQ(host.Services().Calls(),
              (std::vector<std::string> { "controller activate 1 4 100 callback", "controller deactivate" }));
    EXPECT_TRUE(host.Services().Faults().empty());

    EXPECT_EQ(host.Call(4), 0);

    // Withheld before the second object is made, so that object has had no chance to obtain the
    // suite. Activation then returns false instead of throwing.
    host.Services().Withhold(kExternalControllerSuite, kExternalControllerSuiteVersion);
    ASSERT_EQ(host.Call(1), 0);
    EXPECT_FALSE(CImagrixFormat::Get(kTestIndex)->ActivateController());
    EXPECT_EQ(host.Call(4), 0);
}

} // namespace
} // namespace Dravon
