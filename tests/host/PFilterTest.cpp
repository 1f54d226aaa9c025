#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CZoomPanel.h"
#include "core/CMessage.h"
#include "core/CService.h"
#include "core/CTask.h"
#include "core/CTaskStack.h"
#include "core/CommandIDs.h"
#include "core/VirtualHeapFixture.h"
#include "core/FileSystem.h"
#include "core/Framework.h"
#include "core/MPSafeRandom.h"
#include "host/CImagrixError.h"
#include "host/PFilter.h"
#include "host/PSettings.h"
#include "pixels/Noise.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FileSandbox.h"
#include "plat/ui/Event.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "testhost/FilterHost.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenuItem.h"
#include "windows/MenuIDs.h"

namespace Project {
namespace {

using Dravon::CKeyboardMessage;
using Log = std::vector<std::string>;

Log gLog;

// A dialog that stands for the modal run: while it "runs" it is visible,
// active and able as the test says, and the test acts.
class TestDialog : public PDialog {
public:
    explicit TestDialog(Dravon::CExecutable* owner) : PDialog(owner, "$$$/Test/Dialog=Test") {}

    void Run() override
    {
        if (during)
            during(*this);
    }
    bool IsVisible() const override { return visible; }
    bool IsActive() const override { return active; }
    bool IsAble() const override { return able; }

    std::function<void(TestDialog&)> during;
    bool visible = true;
    bool active = true;
    bool able = true;
};

// A Project filter whose ported entry answers `results` by selector.
class TestFilter : public PFilter {
public:
    void PortedFilterEntry(short selector, FilterRecord* record, void** data, short* result) override
    {
        gLog.push_back("filter " + std::to_string(selector));
        seenRecord = record;
        *result = answer ? answer(selector) : 0;
    }
    PDialog* GetProjectDialog() override
    {
        auto* const dialog = new TestDialog(this);
        dialog->during = during;
        return dialog;
    }
    void GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName) override
    {
        regPath = "Filter Test";
        fileName = "Filter Test Prefs.qzp";
    }

    std::function<short(short)> answer;
    std::function<void(TestDialog&)> during;
    FilterRecord* seenRecord = nullptr;
};

// A task that logs its undoing and redoing.
class LogTask : public Dravon::CTask {
public:
    LogTask() : CTask(true) {}
    void DoUndo() override { gLog.push_back("undo"); }
    void DoRedo() override { gLog.push_back("redo"); }
};

// A menu item that keeps what the handlers set.
class TestItem : public Dravon::CMenuItem {
public:
    TestItem() : CMenuItem(Dravon::CItemID()) {}
    void SetEnabled(bool on, Dravon::CMenu*, unsigned int) override { enabled = on; }
    void SetText(Dravon::CString const& to, Dravon::CMenu*, unsigned int) override { text = to; }
    bool enabled = false;
    Dravon::CString text;
};

void NoEntry(short, FilterRecord*, void**, short*) {}

class PFilterTest : public Dravon::testing_support::VirtualHeapTest {
protected:
    PFilterTest()
    {
        UseVolumes({Volume("volume", 100 * Dravon::testing_support::kGiB), TemporaryVolume(100 * Dravon::testing_support::kGiB)});
        std::filesystem::create_directories(sandbox.path("home/.config"));
        gLog.clear();
        Dravon::DravonInitialize();
        filter = std::make_unique<TestFilter>();
        Dravon::CProcess::SetCurrent(filter.get());
    }
    ~PFilterTest() override
    {
        filter.reset();
        Dravon::CService::DisposeAll();
    }

    // Runs the dialog with a preview pane (and a zoom panel when asked),
    // calling `act` while it runs.
    void WithDialog(bool pane, bool zoomPanel, std::function<void(TestDialog&, PPreviewPane*)> act)
    {
        if (pane) {
            // The preview shows the filter's image: one as large as the
            // pane, so that it fits at 1.
            host.SetImage(kImageModeRGBColor, 200, 200, 8);
            host.Publish();
            filter->DispatchContinue(&host.Record(), &data);
        }
        filter->during = [&](TestDialog& dialog) {
            PPreviewPane* preview = nullptr;
            if (pane) {
                auto* const scroller
                    = new PPreviewScroller(dialog, Dravon::CRectL(0, 0, 200, 200), kDialog_PreviewScroller);
                preview = new PPreviewPane(*scroller, Dravon::CRectL(0, 0, 200, 200), kDialog_PreviewPane);
            }
            if (zoomPanel)
                new Dravon::CZoomPanel(dialog, Dravon::CRectL(0, 200, 60, 220), 0, 0, kDialog_ZoomPanel, false);
            act(dialog, preview);
        };
        filter->RunProjectDialog();
        filter->during = nullptr;
    }

    plat::testing::FileSandbox sandbox;
    plat::testing::AlertRecorder alerts;
    testhost::FilterHost host {NoEntry};
    std::unique_ptr<TestFilter> filter;
    void* data = nullptr;
};

TEST_F(PFilterTest, MemoryGoesFourFifthsToBuffers)
{
    struct Case {
        unsigned int total;
        unsigned int buffers;
    } const cases[] = {
        {1000, 800},
        // 802.4 and 801.6 round to the nearest.
        {1003, 802},
        {1002, 802},
        {0, 0},
        {5, 4},
        {0xFFFFFFFFu, 3435973836u},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.total);
        unsigned int buffers = 1;
        unsigned int plugin = 1;
        EXPECT_TRUE(filter->ConfigureMemory(c.total, buffers, plugin));
        EXPECT_EQ(buffers, c.buffers);
        EXPECT_EQ(plugin, c.total - c.buffers);
    }

    // Through the dispatcher's split: the record's budget as the filter
    // divided it, less what the buffer suite takes.
    filter->SetUsesBufferSuite(false);
    host.Record().maxSpace = 0x2000000;
    EXPECT_EQ(filter->DispatchPrepare(&host.Record(), &data), 0);
    EXPECT_EQ(host.Record().bufferSpace, 26843546);
    EXPECT_EQ(filter->GetPluginBytes(), 6710886u);
}

TEST_F(PFilterTest, HooksGoToThePortedEntryAndItsErrorsToTheHost)
{
    struct Case {
        char const* name;
        short (TestFilter::*dispatch)(FilterRecord*, void**);
        short selector;
    } const cases[] = {
        {"Parameters", &TestFilter::DispatchParameters, 1},
        {"Prepare", &TestFilter::DispatchPrepare, 2},
        {"Start", &TestFilter::DispatchStart, 3},
        {"Continue", &TestFilter::DispatchContinue, 4},
        {"Finish", &TestFilter::DispatchFinish, 5},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        gLog.clear();
        filter->answer = nullptr;
        EXPECT_EQ((filter.get()->*c.dispatch)(&host.Record(), &data), 0);
        EXPECT_EQ(gLog, (Log {"filter " + std::to_string(c.selector)}));
        EXPECT_EQ(filter->seenRecord, &host.Record());
        // Every hook's non-zero answer reaches the host unchanged, Finish's
        // too.
        filter->answer = [](short) -> short { return -30501; };
        EXPECT_EQ((filter.get()->*c.dispatch)(&host.Record(), &data), -30501);
    }
    EXPECT_TRUE(alerts.Alerts().empty());
}

TEST_F(PFilterTest, StartSuspendsTheWaitCursorLeavesBigDocumentsAndSeedsTheGenerators)
{
    host.Publish();
    host.BigDocument().PluginUsing32BitCoordinates = 1;
    Dravon::gRandomSeed = 0;
    Dravon::MPSafe_SetRandomSeed(1);
    short const afterSeedOne = Dravon::MPSafe_Random();
    Dravon::MPSafe_SetRandomSeed(1);

    unsigned long const before = Dravon::CurrentFileTime();
    EXPECT_EQ(filter->DispatchStart(&host.Record(), &data), 0);
    unsigned long const after = Dravon::CurrentFileTime();

    EXPECT_EQ(host.Services().SimpleValue(kImagrixHostSignature, kPropWatchSuspension, 0), 1);
    EXPECT_EQ(host.BigDocument().PluginUsing32BitCoordinates, 0);
    // The noise state holds the low 32 bits of the file time.
    auto const low = [](unsigned long time) { return static_cast<unsigned int>(time); };
    if (low(before) <= low(after)) {
        EXPECT_GE(Dravon::gRandomSeed, low(before));
        EXPECT_LE(Dravon::gRandomSeed, low(after));
    }
    // The shared generator was given a seed of its own, not the fallback.
    EXPECT_NE(Dravon::MPSafe_Random(), afterSeedOne);
}

TEST_F(PFilterTest, WindowClassesSettingsAndOwners)
{
    char const* const names[] = {"Stravell_WindowClass",  "Stravell_WindowClass",   "Stravell_ModalClass",
                                 "Stravell_FloatingClass", "Stravell_PopupClass",    "Stravell_LayeredClass",
                                 "Stravell_MDIFrameClass", "Stravell_MDIChildClass", "Stravell_WindowClass"};
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_STREQ(filter->GetWindowClassName(static_cast<Dravon::EWindowClass>(kind)), names[kind]) << kind;
    EXPECT_TRUE(filter->IsPluginHiDPI());
    EXPECT_TRUE(filter->Is1080pCompliant());

    PSettings* const settings = filter->GetSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(filter->GetSettings(), settings);
    EXPECT_FALSE(filter->LoadAction(*settings));
    EXPECT_FALSE(filter->GetCanDoLowResFilter());

    // Without a dialog the owners are the plug-in's own.
    EXPECT_EQ(filter->GetDialog(), nullptr);
    EXPECT_EQ(filter->GetPreviewPane(), nullptr);
    EXPECT_EQ(filter->DefaultWindowOwner(), filter.get());
}

TEST_F(PFilterTest, TheDialogIsKeptWhileItRunsAndDeletedAfter)
{
    PDialog* running = nullptr;
    WithDialog(true, false, [&](TestDialog& dialog, PPreviewPane* pane) {
        running = &dialog;
        EXPECT_EQ(filter->GetDialog(), &dialog);
        EXPECT_EQ(filter->GetPreviewPane(), pane);
        EXPECT_NE(filter->GetPreviewScroller(), nullptr);
        EXPECT_EQ(filter->DefaultWindowOwner(), &dialog);
    });
    EXPECT_NE(running, nullptr);
    EXPECT_EQ(filter->GetDialog(), nullptr);
    // The preferences were written back.
    EXPECT_TRUE(std::filesystem::exists(
        sandbox.path("home/.config/Veltrano Imagrix 2022 Settings/Filter Test Prefs.qzp")));

    // A run that fails still lets the dialog go.
    filter->during = [](TestDialog&) { throw Dravon::CImagrixError(-108); };
    EXPECT_THROW(filter->RunProjectDialog(), Dravon::CImagrixError);
    EXPECT_EQ(filter->GetDialog(), nullptr);
}

// A key message as the window hands it on: a key-down, or the character it
// typed.
CKeyboardMessage Key(bool character, std::uint16_t code, char16_t typed, plat::ui::ModifierFlags flags)
{
    plat::ui::Event event;
    event.type = plat::ui::EventType::KeyDown;
    event.keyCode = code;
    event.characters = std::u16string(1, typed);
    event.charactersIgnoringModifiers = event.characters;
    event.modifierFlags = flags;
    CKeyboardMessage message(event);
    if (character)
        message.SetID(Dravon::kMsg_KeyChar);
    return message;
}

constexpr plat::ui::ModifierFlags kCmd = plat::ui::kModifierCommand;
constexpr plat::ui::ModifierFlags kCmdShift = plat::ui::kModifierCommand | plat::ui::kModifierShift;
constexpr plat::ui::ModifierFlags kCmdOption = plat::ui::kModifierCommand | plat::ui::kModifierOption;

TEST_F(PFilterTest, ShortcutKeysZoomThePreview)
{
    struct Case {
        char const* name;
        CKeyboardMessage message;
        double from;
        double to;
        bool handled;
    } const cases[] = {
        {"command +", Key(false, 24, u'=', kCmd), 1, 2, true},
        {"command keypad +", Key(false, 69, u'+', kCmd), 1, 2, true},
        {"character +", Key(true, 24, u'+', kCmd), 2, 3, true},
        {"character =", Key(true, 24, u'=', kCmd), 3, 4, true},
        {"character ;", Key(true, 41, u';', kCmd), 1.0 / 3, 0.5, true},
        {"command -", Key(false, 27, u'-', kCmd), 1, 0.5, true},
        {"command keypad -", Key(false, 78, u'-', kCmd), 0.5, 1.0 / 3, true},
        {"character -", Key(true, 27, u'-', kCmd), 0.0625, 0.0625, true},
        // Fit in view: the image fits the pane at 1.
        {"command 0", Key(false, 29, u'0', kCmd), 4, 1, true},
        {"command shift 0", Key(false, 29, u')', kCmdShift), 4, 1, true},
        {"character 0", Key(true, 29, u'0', kCmd), 0.25, 1, true},
        {"command 1", Key(false, 18, u'1', kCmd), 8, 1, true},
        {"character 1", Key(true, 18, u'1', kCmd), 8, 1, true},
        // Not a shortcut: other modifiers, no command, a key-up.
        {"command option +", Key(false, 24, u'=', kCmdOption), 1, 1, false},
        {"+ alone", Key(false, 24, u'=', 0), 1, 1, false},
        {"command 2", Key(false, 19, u'2', kCmd), 1, 1, false},
    };
    WithDialog(true, true, [&](TestDialog&, PPreviewPane* pane) {
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            pane->SetZoom(c.from, nullptr);
            EXPECT_EQ(filter->HandleKeyboard(c.message), c.handled);
            EXPECT_DOUBLE_EQ(pane->GetZoom(), c.to);
        }
    });
}

TEST_F(PFilterTest, ShortcutKeysCountAsHandledWithoutWhatTheyAct)
{
    // No zoom panel: + and - do nothing, yet are taken.
    WithDialog(true, false, [&](TestDialog&, PPreviewPane* pane) {
        EXPECT_TRUE(filter->HandleKeyboard(Key(false, 24, u'=', kCmd)));
        EXPECT_TRUE(filter->HandleKeyboard(Key(false, 27, u'-', kCmd)));
        EXPECT_EQ(pane->GetZoom(), 1);
    });
    // No pane at all.
    WithDialog(false, true, [&](TestDialog&, PPreviewPane*) {
        EXPECT_TRUE(filter->HandleKeyboard(Key(false, 24, u'=', kCmd)));
        EXPECT_TRUE(filter->HandleKeyboard(Key(false, 18, u'1', kCmd)));
        // The OK and Cancel keys put the focus in the preview, when there
        // is one, and stop there.
        EXPECT_TRUE(filter->HandleKeyboard(Key(false, 36, u'\r', 0)));
        EXPECT_TRUE(filter->HandleKeyboard(Key(false, 53, u'\x1b', 0)));
    });
    // A dialog that is not active, visible or able takes no shortcut.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        WithDialog(true, true, [&](TestDialog& dialog, PPreviewPane* pane) {
            (which == 0 ? dialog.active : which == 1 ? dialog.visible : dialog.able) = false;
            EXPECT_FALSE(filter->HandleKeyboard(Key(false, 24, u'=', kCmd)));
            EXPECT_EQ(pane->GetZoom(), 1);
        });
    }
    // Nor does a filter without a dialog.
    EXPECT_FALSE(filter->HandleKeyboard(Key(false, 24, u'=', kCmd)));
}

TEST_F(PFilterTest, ShortcutKeysUndoAndRedo)
{
    WithDialog(false, false, [&](TestDialog&, PPreviewPane*) {
        // The undo stack is made by the first key that needs it, and keeps
        // up to 100 tasks.
        Dravon::CTaskStack* const tasks = filter->GetTasks();
        ASSERT_NE(tasks, nullptr);
        unsigned int maximum = 0;
        EXPECT_TRUE(tasks->GetMaxTasks(maximum));
        EXPECT_EQ(maximum, 100u);
        tasks->Do(std::make_unique<LogTask>());
        tasks->Do(std::make_unique<LogTask>());

        struct Step {
            char const* name;
            CKeyboardMessage message;
            Log log;
        } const steps[] = {
            {"command z toggles: undo", Key(false, 6, u'z', kCmd), {"undo"}},
            {"command z toggles back: redo", Key(false, 6, u'z', kCmd), {"redo"}},
            {"command option z undoes", Key(false, 6, u'z', kCmdOption), {"undo"}},
            {"command option z again", Key(false, 6, u'z', kCmdOption), {"undo"}},
            {"command shift z redoes", Key(false, 6, u'Z', kCmdShift), {"redo"}},
        };
        for (auto const& step : steps) {
            SCOPED_TRACE(step.name);
            gLog.clear();
            EXPECT_TRUE(filter->HandleKeyboard(step.message));
            EXPECT_EQ(gLog, step.log);
        }
    });
}

TEST_F(PFilterTest, MenuItemsWhileTheDialogRuns)
{
    filter->Resume(false);
    ASSERT_TRUE(filter->IsFrontProcess());
    struct Case {
        char const* name;
        Dravon::CObjID id;
        double zoom;
        bool enabled;
    };
    WithDialog(true, true, [&](TestDialog&, PPreviewPane* pane) {
        Case const cases[] = {
            {"application menu", Dravon::kMenu_Apple, 1, true},
            {"View menu", Dravon::kMenu_View, 1, true},
            {"About", Dravon::kCmnd_About, 1, true},
            {"Zoom In", kItem_ZoomIn, 1, true},
            // At its maximum the preview cannot zoom in.
            {"Zoom In at the maximum", kItem_ZoomIn, 16, false},
            {"Zoom Out", kItem_ZoomOut, 1, true},
            {"Zoom Out at the minimum", kItem_ZoomOut, 0.0625, false},
            {"Fit On Screen", kItem_FitOnScreen, 1, true},
            {"Fit In View", kItem_FitInView, 1, true},
            {"Actual Pixels", kItem_ActualPixels, 1, true},
            // Nothing to undo: the process's handling, which leaves it off.
            {"Undo", Dravon::kCmnd_Undo, 1, false},
            {"Step Forward", Dravon::kCmnd_StepForward, 1, false},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            pane->SetZoom(c.zoom, nullptr);
            TestItem item;
            Dravon::CMenuMessage message(Dravon::CItemID(), &item, false);
            message.SetID(c.id);
            filter->HandleMenu(message);
            EXPECT_EQ(item.enabled, c.enabled);
        }

        // With a task to undo, Undo is on and names it.
        filter->GetTasks()->Do(std::make_unique<LogTask>());
        TestItem item;
        Dravon::CMenuMessage message(Dravon::CItemID(), &item, false);
        message.SetID(Dravon::kCmnd_Undo);
        EXPECT_TRUE(filter->HandleMenu(message));
        EXPECT_TRUE(item.enabled);
        EXPECT_FALSE(item.text.IsEmpty());
    });
    // Without a pane its items go to the process, which leaves them off.
    WithDialog(false, false, [&](TestDialog&, PPreviewPane*) {
        TestItem item;
        Dravon::CMenuMessage message(Dravon::CItemID(), &item, false);
        message.SetID(kItem_FitInView);
        filter->HandleMenu(message);
        EXPECT_FALSE(item.enabled);
    });
}

TEST_F(PFilterTest, CommandsWhileTheDialogRuns)
{
    auto const command = [&](Dravon::CObjID id) { return filter->HandleCommand(Dravon::CCommandMessage(nullptr, id)); };
    // Without a dialog the zoom commands are nobody's, and Undo is the
    // process's.
    EXPECT_FALSE(command(kItem_ZoomIn));
    filter->GetTasks()->Do(std::make_unique<LogTask>());
    gLog.clear();
    EXPECT_TRUE(command(Dravon::kCmnd_Undo));
    EXPECT_EQ(gLog, (Log {"undo"}));

    WithDialog(true, true, [&](TestDialog&, PPreviewPane* pane) {
        EXPECT_TRUE(command(kItem_ZoomIn));
        EXPECT_EQ(pane->GetZoom(), 2);
        EXPECT_TRUE(command(kItem_ZoomOut));
        EXPECT_TRUE(command(kItem_ZoomOut));
        EXPECT_EQ(pane->GetZoom(), 0.5);
        EXPECT_TRUE(command(kItem_FitOnScreen));
        EXPECT_EQ(pane->GetZoom(), 1);
        pane->SetZoom(4, nullptr);
        EXPECT_TRUE(command(kItem_ActualPixels));
        EXPECT_EQ(pane->GetZoom(), 1);
        // A disabled preview takes the commands and ignores them.
        pane->Disable();
        EXPECT_TRUE(command(kItem_ZoomIn));
        EXPECT_EQ(pane->GetZoom(), 1);

        gLog.clear();
        EXPECT_TRUE(command(Dravon::kCmnd_StepForward));
        EXPECT_TRUE(command(Dravon::kCmnd_StepBackward));
        EXPECT_EQ(gLog, (Log {"redo", "undo"}));
        // Nothing to redo now but the toggle: it redoes.
        gLog.clear();
        EXPECT_TRUE(command(Dravon::kCmnd_UndoRedo));
        EXPECT_EQ(gLog, (Log {"redo"}));
    });
}

} // namespace
} // namespace Project
