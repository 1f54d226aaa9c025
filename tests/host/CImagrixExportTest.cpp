/*
 * Tests the dispatch of the host's export calls to a plug-in object: which selector makes it,
 * keeps it or deletes it, and what result the host gets. A run goes from Prepare or Start through
 * Continue to Finish, with one live object and a running framework in between. The fixture's
 * scripts give the object its hooks, and a shared log records its making, its calls and its end.
 * The About box works beside this on an object of its own. The last tests read the host's record
 * through the live object.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/Framework.h"
#include "host/CImagrixError.h"
#include "host/ExportFixture.h"

namespace Dravon::test {
namespace {

using Log = std::vector<std::string>;

using ExportDispatch = ExportTest;

TEST_F(ExportDispatch, ARunKeepsOneObjectFromPrepareToFinish)
{
    EXPECT_EQ(Call(kExportSelectorPrepare), 0);
    ScriptedExport* const object = Live();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(FrameworkRunning());
    // Continue comes twice, since a host may repeat it and the object has to survive each round.
    for (short const selector : {kExportSelectorStart, kExportSelectorContinue, kExportSelectorContinue}) {
        EXPECT_EQ(Call(selector), 0);
        EXPECT_EQ(Live(), object);
        EXPECT_EQ(CImagrixPlugin::Get(), object);
        EXPECT_EQ(CProcess::Get(), object);
        EXPECT_EQ(object->GetSelector(), selector);
        EXPECT_EQ(object->GetExportRecord(), &record);
        EXPECT_EQ(object->seenRecord, &record);
        EXPECT_EQ(object->seenData, &data);
        // Read after the call has returned, and still set then.
        EXPECT_NE(object->Flags().Get() & CImagrixPlugin::kFlagInHostCall, 0u);
    }
    EXPECT_EQ(Call(kExportSelectorFinish), 0);
    // The log holds the selector numbers: Prepare is 4 and yet comes first, before Start (1),
    // Continue (2) and Finish (3). One "made" and one "deleted" frame them all.
    EXPECT_EQ(gExportLog, (Log {"made", "export 4", "export 1", "export 2", "export 2", "export 3", "deleted"}));
    EXPECT_TRUE(alerts.Alerts().empty());
}

TEST_F(ExportDispatch, SelectorsWithoutALiveObject)
{
    struct Case {
        char const* name;
        short selector;
        bool frameworkBefore;
    } const cases[] = {
        {"Continue", kExportSelectorContinue, false},
        // Finish still shuts down a framework that runs.
        {"Finish", kExportSelectorFinish, true},
        {"Finish, no framework", kExportSelectorFinish, false},
        {"selector 5", 5, false},
        {"selector -1", -1, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.frameworkBefore)
            DravonInitialize();
        // No object is needed for the answer 0, and none is made: the log stays empty.
        EXPECT_EQ(Call(c.selector), 0);
        EXPECT_TRUE(gExportLog.empty());
        EXPECT_FALSE(FrameworkRunning());
    }
}

TEST_F(ExportDispatch, SelectorsAboveFourChangeNothingDuringARun)
{
    EXPECT_EQ(Call(kExportSelectorStart), 0);
    // Unknown selectors answer 0 as if they had succeeded, and leave the object and the framework
    // as they are.
    EXPECT_EQ(Call(5), 0);
    EXPECT_EQ(Call(100), 0);
    EXPECT_NE(Live(), nullptr);
    EXPECT_TRUE(FrameworkRunning());
    EXPECT_EQ(Call(kExportSelectorFinish), 0);
}

TEST_F(ExportDispatch, FailuresEndTheRunOrNot)
{
    // The hook's answer itself does not reach the host: -30501, 5 and -108 all become 1. To pass a
    // code on, a hook has to throw it, as the exceptions test below shows.
    struct Case {
        char const* name;
        short failing;
        short answer;
        short result;
        bool live;
    } const cases[] = {
        // A failing Prepare or Start ends the run before the host sees it.
        {"Prepare", kExportSelectorPrepare, -30501, 1, false},
        {"Start", kExportSelectorStart, 5, 1, false},
        // A failing Continue keeps the object for the host's Finish.
        {"Continue", kExportSelectorContinue, -108, 1, true},
        // Finish's own answer is dropped.
        {"Finish", kExportSelectorFinish, -30501, 0, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook holds the loop's case by reference, so its object has to be gone before the
        // next case begins.
        gExportScript = [&](ScriptedExport& e) { e.exporter = [&](short s) -> short { return s == c.failing ? c.answer : 0; }; };
        short result = 0;
        for (short const selector : {kExportSelectorPrepare, kExportSelectorStart, kExportSelectorContinue,
                                     kExportSelectorFinish}) {
            result = Call(selector);
            // Stops where the failure is. Going on after a failed Prepare would send Start, which
            // makes a new object.
            if (selector == c.failing)
                break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Live() != nullptr, c.live);
        EXPECT_EQ(FrameworkRunning(), c.live);
        // Only the failed Continue leaves something to end; this Finish clears it for the next
        // case.
        if (c.live)
            EXPECT_EQ(Call(kExportSelectorFinish), 0);
    }
    // A failure told by an answer is silent; no case may raise an alert.
    EXPECT_TRUE(alerts.Alerts().empty());
}

TEST_F(ExportDispatch, ABaseExportFailsItsStart)
{
    // Without a script the base class refuses Start, so its object is made and deleted within this
    // one call.
    EXPECT_EQ(Call(kExportSelectorStart, kBaseExportIndex), 1);
    EXPECT_EQ(gExportLog, (Log {"made base", "deleted base"}));
    EXPECT_EQ(CImagrixExport::Get(), nullptr);
    EXPECT_TRUE(alerts.Alerts().empty());
}

TEST_F(ExportDispatch, AnIndexWithoutAnObject)
{
    // These are the selectors that make an object when there is none. If none can be made the
    // answer is 1, and the framework must not be left running.
    for (short const selector : {kExportSelectorAbout, kExportSelectorPrepare, kExportSelectorStart}) {
        SCOPED_TRACE(selector);
        EXPECT_EQ(Call(selector, kNoExport), 1);
        EXPECT_FALSE(FrameworkRunning());
    }
}

TEST_F(ExportDispatch, ExceptionsOfTheHooksBecomeResults)
{
    // A host error gives its own code to the host and shows nothing. Everything else is shown to
    // the user in one alert and becomes 1, even a thrown number that is no exception class.
    struct Case {
        char const* name;
        std::function<void()> thrower;
        short result;
        std::size_t alerts;
    } const cases[] = {
        {"host error", [] { throw CImagrixError(-30501); }, -30501, 0},
        {"framework error", [] { throw CError("$$$/Test/Error=It broke.", false, true); }, 1, 1},
        {"standard exception", [] { throw std::runtime_error("broken"); }, 1, 1},
        {"anything else", [] { throw 42; }, 1, 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The alerts add up over the whole test, so they are cleared for the count of each case.
        alerts.Clear();
        gExportScript = [&](ScriptedExport& e) {
            e.exporter = [&](short s) -> short {
                if (s == kExportSelectorStart)
                    c.thrower();
                return 0;
            };
        };
        EXPECT_EQ(Call(kExportSelectorStart), c.result);
        EXPECT_EQ(alerts.Alerts().size(), c.alerts);
        // The exception came out of Start, so the run is over and the object is already deleted.
        EXPECT_EQ(Live(), nullptr);
    }
}

TEST_F(ExportDispatch, TheBaseSplitsTheBudgetInHalves)
{
    gBaseExportScript = [](BaseExport& e) {
        // The base's Start fails; a split of 3 to 1 is asked for instead.
        e.configureMemory = [](unsigned int total, unsigned int& buffers, unsigned int& plugin) {
            // The hook receives the halves as a proposal and may replace them. Of 1001 bytes the
            // buffers get 500 and the plug-in the odd one more, 501.
            EXPECT_EQ(buffers, total / 2);
            EXPECT_EQ(plugin, total - total / 2);
            buffers = 600;
            plugin = 200;
            return true;
        };
    };
    record.maxData = 1001;
    EXPECT_EQ(Call(kExportSelectorPrepare, kBaseExportIndex), 0);
    CImagrixExport* const object = CImagrixExport::Get();
    ASSERT_NE(object, nullptr);
    // The host's field becomes the sum of the split chosen, 600 + 200, and not the 1001 it
    // offered.
    EXPECT_EQ(record.maxData, 800);
    EXPECT_EQ(object->GetBufferBytes(), 600u);
    EXPECT_EQ(object->GetPluginBytes(), 200u);
    EXPECT_EQ(Call(kExportSelectorFinish, kBaseExportIndex), 0);

    // A split refused is reported and ends the run.
    gBaseExportScript = [](BaseExport& e) {
        e.configureMemory = [](unsigned int, unsigned int&, unsigned int&) { return false; };
    };
    EXPECT_EQ(Call(kExportSelectorPrepare, kBaseExportIndex), 1);
    // Asserted and not just expected, because the next line reads the first alert.
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].message, "This plugin requires more memory than the host can currently supply.");
}

TEST_F(ExportDispatch, AboutWorksOnATemporaryObject)
{
    EXPECT_EQ(About(), 0);
    EXPECT_EQ(gExportLog, (Log {"made", "about", "deleted"}));

    // During a run the live object stays, current, with its framework: the
    // current process, plug-in, export and Project export, also while it
    // continues.
    EXPECT_EQ(Call(kExportSelectorPrepare), 0);
    ScriptedExport* const live = Live();
    ASSERT_NE(live, nullptr);
    // Takes the live object's own entries out, so that the log shows the temporary object alone.
    gExportLog.clear();
    EXPECT_EQ(About(), 0);
    EXPECT_EQ(gExportLog, (Log {"made", "about", "deleted"}));
    EXPECT_TRUE(FrameworkRunning());
    EXPECT_EQ(CImagrixPlugin::Get(), live);
    EXPECT_EQ(CProcess::Get(), live);
    EXPECT_EQ(CImagrixExport::Get(), live);
    EXPECT_EQ(Project::PExport::Get(), live);
    std::vector<std::string> seen;
    // Looks from inside a host call, where the current objects could differ from those seen
    // between calls.
    live->exporter = [&seen, live](short) -> short {
        seen.push_back(std::string(CImagrixExport::Get() == live ? "export" : "no export") + ", "
                       + (Project::PExport::Get() == live ? "Project export" : "no Project export"));
        return 0;
    };
    EXPECT_EQ(Call(kExportSelectorContinue), 0);
    // Compared before Finish, which runs the same hook again and would add a second entry.
    EXPECT_EQ(seen, (std::vector<std::string> {"export, Project export"}));
    EXPECT_EQ(Call(kExportSelectorFinish), 0);
    EXPECT_EQ(Project::PExport::Get(), nullptr);

    // A failing About box gives its result, and the object still goes.
    gExportScript = [](ScriptedExport& e) { e.about = [] { throw CImagrixError(-30501); }; };
    gExportLog.clear();
    // Here the thrown host code is the result, as it is for the export selectors.
    EXPECT_EQ(About(), -30501);
    EXPECT_EQ(gExportLog, (Log {"made", "about", "deleted"}));
}

TEST_F(ExportDispatch, TheRecordAsTheObjectReadsIt)
{
    record.imageMode = kImageModeRGBColor;
    // Both points give the vertical size first, so {300, 400} is read as 400 wide and 300 high.
    // The 32-bit size has other values, beyond 16 bits, to show which of the two was used.
    record.imageSize = Point {300, 400};
    record.imageSize32 = VPoint {70000, 90000};
    record.imageHRes = 72 << 16;
    // Resolutions are fixed-point numbers with 16 bits of fraction: 32768 is one half, so this is
    // 300.5.
    record.imageVRes = (300 << 16) + 32768;
    EXPECT_EQ(Call(kExportSelectorPrepare), 0);
    ScriptedExport* const object = Live();
    ASSERT_NE(object, nullptr);

    EXPECT_EQ(object->GetHandleProcs(), &services.HandleTable());
    EXPECT_EQ(object->GetPropertyProcs(), &services.PropertyTable());
    EXPECT_EQ(object->GetSPBasic(), &services.BasicSuite());
    EXPECT_EQ(object->GetHostSignature(), kImagrixHostSignature);
    EXPECT_EQ(object->GetPlugInMonitor(), &record.monitor);
    EXPECT_EQ(object->GetBufferProcs(), nullptr);
    EXPECT_EQ(object->GetImageXRes(), 72.0);
    EXPECT_EQ(object->GetImageYRes(), 300.5);
    EXPECT_EQ(object->GetModeSamples(), 3);
    EXPECT_TRUE(object->IsDisplayMode());
    EXPECT_TRUE(object->IsRGBDisplay());
    EXPECT_FALSE(object->IsGrayDisplay());

    // 16-bit sizes until the host supports 32-bit ones and the plug-in uses
    // them.
    EXPECT_EQ(object->ImageSize(), CPointL(400, 300));
    // Asked for while the host does not support it, the request is ignored: the record keeps its 0
    // and the 16-bit size stays in use.
    object->SetBigDocuments(true);
    EXPECT_EQ(record.PluginUsing32BitCoordinates, 0);
    EXPECT_FALSE(object->UsingBigDocuments());
    record.HostSupports32BitCoordinates = 1;
    object->SetBigDocuments(true);
    EXPECT_EQ(record.PluginUsing32BitCoordinates, 1);
    CRectL rect;
    object->GetImageRect(rect);
    EXPECT_EQ(rect, CRectL(0, 0, 90000, 70000));

    // The Project export leaves the budget whole.
    EXPECT_EQ(record.maxData, 1000);
    EXPECT_EQ(object->GetBufferBytes(), 0u);
    EXPECT_EQ(object->GetPluginBytes(), 1000u);
    EXPECT_EQ(Call(kExportSelectorFinish), 0);
}

TEST_F(ExportDispatch, WindowClassesAndSignatures)
{
    // Prepare is enough to get an object of the base class to ask; its Start would fail.
    EXPECT_EQ(Call(kExportSelectorPrepare, kBaseExportIndex), 0);
    CImagrixExport* const object = CImagrixExport::Get();
    ASSERT_NE(object, nullptr);
    // Kinds 0, 1 and 8 share one name, so the kind cannot be told back from the class name. The
    // signatures below repeat in the same way for 0 and 5.
    char const* const names[] = {"QZExport_WindowClass",  "QZExport_WindowClass",   "QZExport_ModalClass",
                                 "QZExport_FloatingClass", "QZExport_PopupClass",    "QZExport_LayeredClass",
                                 "QZExport_MDIFrameClass", "QZExport_MDIChildClass", "QZExport_WindowClass"};
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_STREQ(object->GetWindowClassName(static_cast<EWindowClass>(kind)), names[kind]) << kind;
    unsigned int const signatures[] = {FourCharCode("ExWi"), FourCharCode("ExVw"), FourCharCode("ExCo"),
                                       FourCharCode("ExRp"), FourCharCode("ExCb"), FourCharCode("ExWi")};
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(object->GetWindowSignature(static_cast<EWindowSignature>(kind)), signatures[kind]) << kind;
    EXPECT_EQ(Call(kExportSelectorFinish, kBaseExportIndex), 0);
}

} // namespace
} // namespace Dravon::test
