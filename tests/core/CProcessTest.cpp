/*
 * Checks how a process drives a program: its event queue and loop, idle work, commands, front
 * state, bundle places, preferences and translation. Many tests share a fixture that owns a
 * process and a receiver; Post queues a numbered command, and Noted records its name, the queue
 * length and the time when it is performed. There is one current process at a time and a new one
 * takes that role, so fixture tests that make another put the first one back. A test that enters
 * the loop also needs something to end it, such as a timer or an event that closes the running
 * executable.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/CIdler.h"
#include "core/CMemoryContainer.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CProcessEvent.h"
#include "core/CString.h"
#include "core/CTaskStack.h"
#include "core/CTimer.h"
#include "core/CommandIDs.h"
#include "core/Framework.h"
#include "core/Language.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/loop/Clock.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/DescriptorFaults.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Processes.h"
#include "plat/testing/Resources.h"
#include "plat/ui/Application.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;

// A function of the test program, for finding the program by address.
void InTheTestProgram() {}

// A messenger that runs a step for each command it receives.
class Receiver : public CMessenger {
public:
    std::function<void(CCommandMessage const&)> onCommand;
    // Every command counts as handled, even when no step is set, so a test that doesn't care about
    // the effect can leave `onCommand` empty.
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (onCommand)
            onCommand(message);
        return true;
    }
};

// An executable run by the tests; it keeps running until it is closed.
class Unit : public CExecutable {
public:
    explicit Unit(CExecutable* owner) : CExecutable(owner, false, false) {}
};

// Idle work that records its name and the time of each step, so tests can check both the turn
// order and the spacing. The log is held by reference and must outlive the idler.
class Idler : public CIdler {
public:
    Idler(std::string name, Log& log) : mName(std::move(name)), mLog(log) {}
    bool DoProcess() override
    {
        mLog.push_back(mName);
        times.push_back(plat::loop::Clock::now());
        return true;
    }
    std::vector<double> times;

private:
    std::string mName;
    Log& mLog;
};

// Stops the application's innermost loop after `seconds`, as a timer of the
// platform's own (which, unlike CTimer, also fires without idle work).
std::shared_ptr<plat::loop::Timer> StopAfter(double seconds)
{
    // One-shot, and it captures nothing, so it relies on no local of the calling test. The stop is
    // followed by an empty event posted to the application.
    auto timer = plat::loop::Timer::create(seconds, false, [](plat::loop::Timer&) {
        plat::ui::Application& application = plat::ui::Application::shared();
        application.stop();
        application.postEvent(plat::ui::makeEvent({}), true);
    });
    plat::loop::RunLoop::main().addTimer(timer, plat::loop::kCommonModes);
    return timer;
}

// Gives each test a process of its own and a receiver that logs what it is sent. `process` is
// declared before `receiver`, so it is built first and destroyed last, and the receiver never
// outlives it.
class CProcessTest : public testing::Test {
protected:
    CProcessTest()
    {
        receiver.onCommand = [this](CCommandMessage const& message) { Noted(message); };
    }

    CProcess process { true };
    Receiver receiver;
    Log log;

    // Posts a command to the receiver, which notes its name when it runs.
    void Post(std::string name, signed char priority)
    {
        // The identifier carries the index of the name: the first post gets 0x10000 and the third
        // 0x10002. It has to be computed before the name is added, while the size is still the
        // index of the new name.
        CCommandMessage const message(CObjID(0x10000 + static_cast<unsigned int>(names.size())));
        names.push_back(std::move(name));
        ASSERT_NE(CMessageEvent::Post(message, &receiver, CMessageEvent::kToTarget, priority), nullptr);
    }

    void Noted(CCommandMessage const& message)
    {
        // Takes the index back out of the identifier, so 0x10002 finds names[2]. This holds just
        // for commands made by Post; tests that send the receiver other identifiers replace
        // `onCommand` first.
        log.push_back(names[message.ID().Value() - 0x10000]);
        // Counted while the event is being performed, which shows whether that event has already
        // left the queue.
        remaining.push_back(process.QueuedEventCount());
        times.push_back(plat::loop::Clock::now());
    }

    std::vector<std::string> names;
    std::vector<unsigned long> remaining;
    std::vector<double> times;
};

TEST_F(CProcessTest, IsTheCurrentProcessAndTheFallbackBullseye)
{
    EXPECT_EQ(CProcess::Get(), &process);
    EXPECT_EQ(CMessenger::Bullseye(), &process);
    EXPECT_TRUE(process.IsBullseye());
    EXPECT_TRUE(process.IsFrontProcess());
}

TEST_F(CProcessTest, DestroyingTheProcessLeavesNoneCurrent)
{
    {
        // The inner process becomes current as soon as it is built. Its end leaves no current
        // process instead of bringing the outer one back, so the test restores the fixture's
        // process itself.
        CProcess inner(false);
        EXPECT_EQ(CProcess::Get(), &inner);
    }
    EXPECT_EQ(CProcess::Get(), nullptr);
    CProcess::SetCurrent(&process);
}

TEST_F(CProcessTest, EventsRunHighestPriorityFirstAndEqualsInPostingOrder)
{
    // The lower priority is posted between the two equal ones, so neither plain posting order nor
    // a sort that reverses equals would give the expected log.
    Post("first 5", 5);
    Post("1", 1);
    Post("second 5", 5);
    ASSERT_EQ(process.QueuedEventCount(), 3u);
    for (int i = 0; i < 3; ++i)
        process.DispatchProcessEvent();
    EXPECT_EQ(log, (Log { "first 5", "second 5", "1" }));
    process.DispatchProcessEvent(); // empty: nothing
}

// The observer performs one event each time the loop is about to wait; the
// last event closes the running executable, which ends the run.
TEST_F(CProcessTest, TheLoopRunsOneEventPerWaitAndStopsWhenTheExecutableCloses)
{
    Unit unit(&process);
    Post("a", 3);
    Post("b", 2);
    Post("c", 1);
    receiver.onCommand = [&](CCommandMessage const& message) {
        Noted(message);
        // Closing is asked for from inside the third event. Without it the run would go on waiting
        // with an empty queue.
        if (log.size() == 3)
            unit.SetClosing(true);
    };
    unit.Run();
    EXPECT_EQ(log, (Log { "a", "b", "c" }));
    // The event being performed is no longer counted: with three posted, the first one sees 2 left
    // and the last one 0.
    EXPECT_EQ(remaining, (std::vector<unsigned long> { 2, 1, 0 }));
    // Strictly rising times show that the three events were not performed at one and the same
    // moment.
    EXPECT_LT(times[0], times[1]);
    EXPECT_LT(times[1], times[2]);
    EXPECT_TRUE(unit.IsClosed());
    EXPECT_EQ(CExecutable::GetRunning(), nullptr);
}

TEST_F(CProcessTest, EventsForAMessengerThatDiesAreDropped)
{
    auto doomed = std::make_unique<Receiver>();
    CCommandMessage const message(&receiver, CObjID(1));
    // Two events for the doomed receiver, at priorities 0 and 4, surround the kept one at 2, so
    // the clean-up has to search the whole queue and not just one end.
    CMessageEvent::Post(message, doomed.get(), CMessageEvent::kToTarget, 0);
    CMessageEvent::Post(message, doomed.get(), CMessageEvent::kToTarget, 4);
    Post("kept", 2);
    // Sent by the receiver, routed to the bullseye: only the sender goes.
    CMessageEvent* const toBullseye
        = CMessageEvent::Post(CCommandMessage(doomed.get(), CObjID(2)), nullptr, CMessageEvent::kToBullseye, 1);
    ASSERT_EQ(process.QueuedEventCount(), 4u);
    doomed.reset();
    // Of four events, the two aimed at the dead receiver are gone. The one it merely sent stays
    // queued, which is why `toBullseye` can still be read here; its sender has been cleared.
    EXPECT_EQ(process.QueuedEventCount(), 2u);
    EXPECT_EQ(toBullseye->Message()->Sender(), nullptr);
    // "kept" has priority 2 and the bullseye event 1, so one dispatch reaches the kept event and
    // leaves the other in the queue.
    process.DispatchProcessEvent();
    EXPECT_EQ(log, (Log { "kept" }));
}

TEST_F(CProcessTest, PostingNeedsATargetUnlessRoutedElsewhere)
{
    CCommandMessage const message(CObjID(1));
    EXPECT_EQ(CMessageEvent::Post(message, nullptr, CMessageEvent::kToTarget, 0), nullptr);
    EXPECT_EQ(process.QueuedEventCount(), 0u);

    // Routed to the bullseye: whichever messenger holds it when the event runs.
    CMessageEvent* const event = CMessageEvent::Post(message, nullptr, CMessageEvent::kToBullseye, 0);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->Message()->Posted());
    int received = 0;
    receiver.onCommand = [&](CCommandMessage const& command) {
        ++received;
        EXPECT_TRUE(command.Posted());
    };
    // The receiver takes the bullseye after the event was queued. Receiving it once therefore
    // shows that the destination is looked up on dispatch and not on posting.
    receiver.SetOwner(&process);
    receiver.SetCanTarget(true);
    receiver.SetCanBullseye(true);
    ASSERT_TRUE(receiver.BecomeBullseye(false));
    process.DispatchProcessEvent();
    EXPECT_EQ(received, 1);
}

TEST_F(CProcessTest, TheIdleTimerRunsOneIdlerStepEveryFifthOfASecond)
{
    Idler idler("idler", log);
    idler.StartRunning(false);
    double const start = plat::loop::Clock::now();
    // Steps are due at 0.2, 0.4, 0.6, 0.8 and 1.0 seconds. Stopping at 1.05 lets the fifth one
    // through and ends the run well before a sixth at 1.2.
    auto const stop = StopAfter(1.05);
    process.Execute(CFlags<unsigned int>());
    ASSERT_EQ(idler.times.size(), 5u);
    // The tolerance is a billionth of a second, so the check relies on a test clock without real
    // scheduling delays.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(idler.times[i], start + 0.2 * (i + 1), 1e-9);
}

TEST_F(CProcessTest, IdlersOfEqualPriorityTakeTurns)
{
    Idler a("a", log), b("b", log);
    a.StartRunning(false);
    b.StartRunning(false);
    auto const stop = StopAfter(1.05);
    process.Execute(CFlags<unsigned int>());
    // The two idlers share the five ticks and do not get five each: "a" runs at 0.2, 0.6 and 1.0
    // seconds, "b" at 0.4 and 0.8.
    EXPECT_EQ(log, (Log { "a", "b", "a", "b", "a" }));
}

// Counts the passes of the loop by an observer of its own.
std::shared_ptr<plat::loop::Observer> CountPasses(int& passes)
{
    // `passes` is captured by reference, so the counter must stay alive for as long as the loop
    // can call the observer.
    auto observer = plat::loop::Observer::create(plat::loop::kActivityBeforeWaiting, true, 1,
                                                 [&passes](plat::loop::Observer&, unsigned) { ++passes; });
    plat::loop::RunLoop::main().addObserver(observer, plat::loop::kCommonModes);
    return observer;
}

TEST_F(CProcessTest, NoIdleWorkWhileTheLoopAsksForNone)
{
    Idler idler("idler", log);
    idler.StartRunning(false);
    int fired = 0;
    // A CTimer depends on idle work, so it should stay silent in the first run. Its callback gets
    // the counter through the untyped data pointer.
    CTimer timer(0.1, [](CTimer*, CSystemTime const&, CSystemTime const&, void* data) { ++*static_cast<int*>(data); },
                 &fired, nullptr);
    timer.StartTicking();
    int passes = 0;
    auto const counter = CountPasses(passes);
    // The stop has to come from a platform timer: a CTimer would not fire in a loop without idle
    // work, and the run would not end.
    auto const stop = StopAfter(1.05);
    Post("event", 0);
    process.Execute(CFlags<unsigned int>(CProcess::kLoopNoIdle));
    EXPECT_EQ(log, (Log { "event" })); // events are not idle work
    EXPECT_TRUE(idler.times.empty());
    EXPECT_EQ(fired, 0);
    // The idlers did not keep the loop awake: it woke for the timers only.
    EXPECT_LT(passes, 30);
    // The flags given to Execute last for that run and are cleared when it returns.
    EXPECT_EQ(process.GetLoopFlags().Get(), 0u);

    // Without the flag the same second keeps the loop busy for the idler.
    passes = 0;
    auto const again = StopAfter(1.05);
    process.Execute(CFlags<unsigned int>());
    // The idler was started once and made no step in the first run, so all five come from this
    // one.
    EXPECT_EQ(idler.times.size(), 5u);
    EXPECT_GT(fired, 0);
    EXPECT_GT(passes, 100);
}

// The observer is busy performing the event while the modal session runs:
// the nested loop does not call it again, so it cannot block on its own lock.
TEST_F(CProcessTest, AModalRunFromInsideAPostedEventReturns)
{
    Unit unit(&process);
    int answer = 0;
    receiver.onCommand = [&](CCommandMessage const&) {
        // The timer is added for the modal mode alone, so it waits for the nested session to
        // begin. The 7 given to stopModal comes back as the result of runModal.
        auto const end = plat::loop::Timer::create(0.5, false, [](plat::loop::Timer&) {
            plat::ui::Application::shared().stopModal(7);
            plat::ui::Application::shared().postEvent(plat::ui::makeEvent({}), false);
        });
        plat::loop::RunLoop::main().addTimer(end, plat::loop::kModalPanelMode);
        answer = plat::ui::Application::shared().runModal(nullptr);
        // Back in the main loop, the observer performs this one: the process
        // quits, which ends the unit's run.
        CMessageEvent::Post(CCommandMessage(kCmnd_Quit), nullptr, CMessageEvent::kToProcess, 0);
    };
    CMessageEvent::Post(CCommandMessage(CObjID(1)), &receiver, CMessageEvent::kToTarget, 0);
    unit.Run();
    EXPECT_EQ(answer, 7);
    EXPECT_TRUE(unit.IsClosed());
    // An empty queue shows that the quit event posted after the modal session was performed too,
    // so the outer loop went on serving events.
    EXPECT_EQ(process.QueuedEventCount(), 0u);
}

TEST_F(CProcessTest, QuitClosesTheRunningExecutableOrTheProcess)
{
    Unit unit(&process);
    // The unit is opened but not run, so there is no running executable to close. Quit then marks
    // the process itself as closing and leaves the unit alone.
    unit.Open();
    EXPECT_TRUE(process.ReceiveCommand(CCommandMessage(kCmnd_Quit)));
    EXPECT_TRUE(process.GetState().Get() & CExecutable::kClosing); // nothing runs
    EXPECT_FALSE(unit.IsClosing());
}

// Under test a loop that could only wait for ever fails with a message.
// The process reports the first failure and loops again, so the second one
// ends the run.
TEST_F(CProcessTest, ALoopWithNothingToDoFailsInsteadOfHanging)
{
    // This style performs the statement in a fresh run of the test program, so the time limit set
    // inside it doesn't reach the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            plat::testing::Loop::setTimeLimit(2.0);
            Unit unit(&process);
            unit.Run();
        },
        "virtual time limit");
}

TEST_F(CProcessTest, UndoAndRedoCommandsGoToTheTaskStack)
{
    class Task : public CTask {
    public:
        explicit Task(Log& log) : CTask(false), mLog(log) {}
        void DoUndo() override { mLog.push_back("undo"); }
        void DoRedo() override { mLog.push_back("redo"); }

    private:
        Log& mLog;
    };
    class WithTasks : public CProcess {
    public:
        WithTasks() : CProcess(false) {}
        std::unique_ptr<CTaskStack> MakeTaskStack() override { return std::make_unique<CTaskStack>(); }
    } withTasks;

    // Nothing to undo: the command is not handled.
    EXPECT_FALSE(withTasks.ReceiveCommand(CCommandMessage(kCmnd_Undo)));
    // Doing a new task calls its DoRedo, which is why the expected log starts with "redo" before
    // any command is sent.
    withTasks.GetTaskStack()->Do(std::make_unique<Task>(log));
    EXPECT_TRUE(withTasks.ReceiveCommand(CCommandMessage(kCmnd_Undo)));
    // The single task is already undone, so there is nothing further back and the command is
    // refused. StepForward then redoes it, and UndoRedo, finding it done, undoes it again.
    EXPECT_FALSE(withTasks.ReceiveCommand(CCommandMessage(kCmnd_StepBackward)));
    EXPECT_TRUE(withTasks.ReceiveCommand(CCommandMessage(kCmnd_StepForward)));
    EXPECT_TRUE(withTasks.ReceiveCommand(CCommandMessage(kCmnd_UndoRedo)));
    EXPECT_EQ(log, (Log { "redo", "undo", "redo", "undo" }));
    // The base process has no task stack.
    EXPECT_EQ(process.GetTaskStack(), nullptr);
    EXPECT_FALSE(process.ReceiveCommand(CCommandMessage(kCmnd_Undo)));
    // Building `withTasks` made it the current process, so the fixture's one has to be put back.
    CProcess::SetCurrent(&process);
}

TEST_F(CProcessTest, TheFrontStateFollowsTheApplication)
{
    Unit unit(&process);
    // Records the suspend and resume calls that reach an executable owned by the process. It is
    // neither opened nor run, so ownership alone is enough to be told.
    class Suspended : public CExecutable {
    public:
        explicit Suspended(CExecutable* owner, Log& log) : CExecutable(owner, false, false), mLog(log) {}
        void DoSuspend() override { mLog.push_back("suspend"); }
        void DoResume(bool) override { mLog.push_back("resume"); }

    private:
        Log& mLog;
    } child(&process, log);
    process.InstallEventHooks();
    plat::ui::ProcessSerialNumber const other = plat::testing::Processes::launch();
    plat::ui::ProcessManager::setFrontProcess(other);
    EXPECT_FALSE(process.IsFrontProcess());
    // In the background the loop may sleep for up to 0.5 or 2 seconds, depending on the argument.
    // In front the same two limits drop to 0 and 1.
    EXPECT_DOUBLE_EQ(process.MaxEventLoopSleep(true).Seconds(), 0.5);
    EXPECT_DOUBLE_EQ(process.MaxEventLoopSleep(false).Seconds(), 2.0);
    process.MakeFrontProcess(true);
    EXPECT_TRUE(process.IsFrontProcess());
    EXPECT_EQ(plat::testing::Processes::lastFrontOptions(), plat::ui::ProcessManager::kAllWindows);
    EXPECT_DOUBLE_EQ(process.MaxEventLoopSleep(true).Seconds(), 0.0);
    EXPECT_DOUBLE_EQ(process.MaxEventLoopSleep(false).Seconds(), 1.0);
    EXPECT_EQ(log, (Log { "suspend", "resume" }));
    // Without all its windows, only the front one comes along.
    plat::ui::ProcessManager::setFrontProcess(other);
    process.MakeFrontProcess(false);
    EXPECT_TRUE(process.IsFrontProcess());
    EXPECT_EQ(plat::testing::Processes::lastFrontOptions(), plat::ui::ProcessManager::kFrontWindowOnly);
    // The hooks and the launched process reach beyond this test, so both are undone before it
    // ends.
    process.RemoveEventHooks();
    plat::testing::Processes::quit(other);
}

TEST_F(CProcessTest, PendingSeesQueuedAndNativeEvents)
{
    EXPECT_FALSE(process.Pending());
    Post("event", 0);
    EXPECT_TRUE(process.Pending());
    process.DispatchProcessEvent();
    // The process's own queue is empty again after the dispatch, so a true answer now can come
    // just from the application's native event.
    plat::ui::Application::shared().postEvent(plat::ui::makeEvent({}), false);
    EXPECT_TRUE(process.Pending());
}

TEST_F(CProcessTest, TheBundleIsTheOneThatHoldsTheFramework)
{
    plat::res::Bundle const* const bundle = process.GetBundleRef();
    ASSERT_NE(bundle, nullptr);
    // In the tests the framework is linked into the test program itself.
    std::optional<plat::res::Bundle> const program = plat::res::Bundle::Containing(reinterpret_cast<void const*>(&InTheTestProgram));
    ASSERT_TRUE(program);
    // `program` is a separate Bundle object, so the two are matched by their executable. The check
    // after it compares pointers: a second call must hand out the very same bundle.
    EXPECT_EQ(bundle->Executable(), program->Executable());
    EXPECT_EQ(process.GetBundleRef(), bundle);
}

TEST(CProcessPlaces, TheFrameworksBundleAndItsPlaces)
{
    plat::testing::FileSandbox sandbox;
    std::filesystem::create_directories(sandbox.path("X.bundle/Contents/Linux"));
    std::ofstream(sandbox.path("X.bundle/Contents/Linux/libX.so")) << "code";
    // Puts the made-up bundle in place of the real one before the process is built. The setting
    // outlives the test's objects, so the last line takes it back.
    plat::testing::SetBundleExecutable(sandbox.path("X.bundle/Contents/Linux/libX.so"));
    CProcess process(false);
    CFile file;
    CDirectory directory;
    // No resources yet: those places stay as they were.
    process.GetResourcesFile(file);
    process.GetPluginResourcesDirectory(directory);
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(directory.IsValid());

    std::filesystem::create_directories(sandbox.path("X.bundle/Contents/Resources"));
    std::ofstream(sandbox.path("X.bundle/Contents/Resources/X.rsrc")) << "resources";
    process.GetExecutableFile(file);
    EXPECT_EQ(test::Text(file.Path()), sandbox.path("X.bundle/Contents/Linux/libX.so"));
    process.GetExecutableDirectory(directory);
    EXPECT_EQ(test::Text(directory.Path()), sandbox.path("X.bundle/Contents/Linux"));
    // The same process now finds what was missing a moment ago, so a failed lookup is not
    // remembered. The resource file is named after the bundle, X.rsrc, and not after the library
    // libX.so.
    process.GetResourcesFile(file);
    EXPECT_EQ(test::Text(file.Path()), sandbox.path("X.bundle/Contents/Resources/X.rsrc"));
    process.GetPluginResourcesDirectory(directory);
    EXPECT_EQ(test::Text(directory.Path()), sandbox.path("X.bundle/Contents/Resources"));
    plat::testing::SetBundleExecutable(std::nullopt);
}

TEST_F(CProcessTest, WindowClassNamesAndSignatures)
{
    struct Row {
        int kind;
        char const* name;
        unsigned int signature;
    } const rows[] = {
        { 0, "Dravon_WindowClass", 'Dwin' },  { 1, "Dravon_WindowClass", 'Dmvw' },
        { 2, "Dravon_ModalClass", 'Dctl' },   { 3, "Dravon_FloatingClass", 'Dpop' },
        { 4, "Dravon_PopupClass", 'Dcbx' },   { 5, "Dravon_LayeredClass", 'Dwin' },
        { 6, "Dravon_MDIFrameClass", 'Dwin' }, { 7, "Dravon_MDIChildClass", 'Dwin' },
        { 8, "Dravon_WindowClass", 'Dwin' },
    };
    // The row number is cast to both enumerations, so a changed order in either of them would
    // break this table. Kind 8 gives the same pair as kind 0.
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_STREQ(process.GetWindowClassName(static_cast<EWindowClass>(row.kind)), row.name);
        EXPECT_EQ(process.GetWindowSignature(static_cast<EWindowSignature>(row.kind)), row.signature);
    }
}

TEST_F(CProcessTest, PreferencesGoToTheUsersPreferencesDirectory)
{
    plat::testing::FileSandbox sandbox;
    // A user's home has its preferences directory.
    std::string made;
    ASSERT_FALSE(plat::fs::specialDirectory(plat::fs::SpecialDirectory::Preferences, nullptr, true, made));
    // The name is a translatable key with a default after the equals sign. With no translation,
    // the file on disk is called "Test Prefs.qzp", as checked below.
    CString const name("$$$/Test/Prefs/FileName=Test Prefs.qzp");
    CMemoryContainer data(64);
    EXPECT_FALSE(process.LoadPrefsData(CString(), CString(), name, data, false));

    char const bytes[] = "settings";
    // sizeof counts the closing zero, so nine bytes are saved for the eight letters, and the bytes
    // read back can be compared as a C string.
    data.Put(bytes, sizeof bytes);
    ASSERT_TRUE(process.SavePrefsData(CString(), CString(), name, data, false));
    CDirectory directory;
    process.GetPreferencesDirectory(directory);
    // Finding the root at position 0 means that the path begins with it: the preferences are
    // written inside the sandbox and not in the real home.
    EXPECT_EQ(test::Text(directory.Path()).rfind(sandbox.root(), 0), 0u);
    EXPECT_TRUE(CFile(directory, CString("Test Prefs.qzp"), false).IsValid());

    CMemoryContainer loaded(64);
    // Leftover content shows that loading replaces and does not append: the length becomes 9, not
    // 12, and the position goes back to the start for reading.
    loaded.Put("old", 3);
    ASSERT_TRUE(process.LoadPrefsData(CString(), CString(), name, loaded, false));
    EXPECT_EQ(loaded.GetLength(), sizeof bytes);
    EXPECT_EQ(loaded.GetPosition(), 0u);
    char read[sizeof bytes] = {};
    loaded.Get(read, sizeof read);
    EXPECT_STREQ(read, bytes);

    // A shorter save leaves no old bytes behind.
    CMemoryContainer shorter(64);
    shorter.Put("ab", 2);
    ASSERT_TRUE(process.SavePrefsData(CString(), CString(), name, shorter, false));
    ASSERT_TRUE(process.LoadPrefsData(CString(), CString(), name, loaded, false));
    EXPECT_EQ(loaded.GetLength(), 2u);

    // Unreadable: the container is emptied.
    EXPECT_FALSE(process.LoadPrefsData(CString(), CString(), CString("missing.qzp"), loaded, false));
    EXPECT_EQ(loaded.GetLength(), 0u);
}

// A save writes a private file beside the preferences and renames it over
// them: a reader never meets a file cut short or zeroed, and a save that
// fails leaves the old preferences whole and nothing else behind.
TEST_F(CProcessTest, SavingPreferencesReplacesTheFileInOneStep)
{
    plat::testing::FileSandbox sandbox;
    std::string folder;
    ASSERT_FALSE(plat::fs::specialDirectory(plat::fs::SpecialDirectory::Preferences, nullptr, true, folder));
    CString const name("Test Prefs.qzp");
    std::string const path = folder + "/Test Prefs.qzp";
    auto contents = [](std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); };
    auto save = [&](std::string const& bytes) {
        CMemoryContainer data(64);
        data.Put(bytes.data(), bytes.size());
        return process.SavePrefsData(CString(), CString(), name, data, false);
    };
    // Lists every name in the folder, so a temporary file left behind by a save would show up
    // beside the preferences.
    auto entries = [&] {
        std::vector<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    };

    ASSERT_TRUE(save("old settings"));
    using Call = plat::testing::DescriptorFaults::Call;
    struct Fault {
        char const* name;
        Call call;
        int error;
    } const faults[] = {
        { "the disk fills up", Call::Write, ENOSPC },
        { "the data never reaches the disk", Call::Fsync, EIO },
    };
    for (Fault const& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Declared inside the loop, so each row has its own set of faults and none is meant to
        // last until the save that must succeed.
        plat::testing::DescriptorFaults injected;
        injected.add({ .call = fault.call, .error = fault.error });
        EXPECT_FALSE(save("new settings, longer"));
        std::ifstream file(path, std::ios::binary);
        EXPECT_EQ(contents(file), "old settings");
        EXPECT_EQ(entries(), std::vector<std::string> { "Test Prefs.qzp" });
    }

    // Opened before the save. The rename gives the name to a new file while this stream stays on
    // the old one, so it reads the old text in full; a stream opened afterwards reads "new".
    std::ifstream reader(path, std::ios::binary); // reading while the save runs
    ASSERT_TRUE(save("new"));
    EXPECT_EQ(contents(reader), "old settings");
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(entries(), std::vector<std::string> { "Test Prefs.qzp" });
}

// The string table asks a process that does not localise itself to
// translate keys the dictionaries do not hold, and remembers the answer.
TEST(CProcessLocalisation, KeysAndLanguage)
{
    DravonDispose(); // a fresh string table
    class Host : public CProcess {
    public:
        explicit Host(bool selfLocalized) : CProcess(false), mSelfLocalized(selfLocalized) {}
        int asked = 0;
        bool SelfLocalize() override { return mSelfLocalized; }
        bool TranslateYarlet(CString& text) override
        {
            ++asked;
            text = "from the host";
            return true;
        }
        CString GetLanguageCode() const override { return CString("de_DE"); }

    private:
        bool mSelfLocalized;
    };
    {
        // A process that localises itself is never asked: the text after the equals sign is used
        // as it stands. The two halves of the test use different keys, so an answer remembered
        // here can't affect the second half.
        Host self(true);
        CString text("$$$/Test/Process/SelfLocalized=own default");
        EXPECT_EQ(test::Text(text.ConvertYarlet()), "own default");
        EXPECT_EQ(self.asked, 0);
    }
    Host host(false);
    CString text("$$$/Test/Process/Host=default");
    EXPECT_EQ(test::Text(text.ConvertYarlet()), "from the host");
    // A second string with the same key gets the remembered translation, so the host's count stays
    // at one.
    CString again("$$$/Test/Process/Host=default");
    EXPECT_EQ(test::Text(again.ConvertYarlet()), "from the host");
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(test::Text(GetProcessLanguageCode()), "de_DE");
    // Drops the host's remembered translation, so that later tests start with a fresh table.
    DravonDispose();
}

} // namespace
} // namespace Dravon
