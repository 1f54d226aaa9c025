/*
 * Drives a process from the platform's main run loop: other code posts deferred events, the
 * observer callback takes one of them per pass or does idle work, and Execute runs the application
 * loop until that callback stops it. Native events reach the window layer through the Handle
 * methods or, during a polling drag, through ExecuteTracker, which records them as the last event.
 * The current process is changed under a static mutex and the event queue has a lock of its own.
 * The menu bar, task stack, pixel buffer pool and bundle are looked up or made at first request
 * and then kept.
 */
#include "core/CProcess.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <type_traits>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/CFilePort.h"
#include "core/CIdler.h"
#include "core/CMemoryContainer.h"
#include "core/CMessage.h"
#include "core/CProcessEvent.h"
#include "core/CString.h"
#include "core/CommandIDs.h"
#include "core/Language.h"
#include "core/CTaskStack.h"
#include "core/CTimer.h"
#include "core/ReportLadder.h"
#include "core/STRAVELLCocoaProcessDelegate.h"
#include "plat/fs/Items.h"
#include "plat/fs/Url.h"
#include "plat/loop/Clock.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"

namespace Dravon {

std::mutex CProcess::sMainRunLoopObserverMutex;
std::atomic<CProcess*> CProcess::gThisProcess = nullptr;

namespace {

// The queue lock, held for a scope.
class CQueueLock {
public:
    // Enter blocks until the queue is free; the destructor leaves it again on every way out of the
    // scope, exceptions included.
    explicit CQueueLock(CMutex& mutex) : mMutex(mutex) { mMutex.Enter(); }
    ~CQueueLock() { mMutex.Leave(); }
    // A copy would leave the mutex a second time, so the lock cannot be copied.
    CQueueLock(CQueueLock const&) = delete;
    CQueueLock& operator=(CQueueLock const&) = delete;

private:
    CMutex& mMutex;
};

// Mouse and key events the polling tracker takes (any button).
constexpr plat::ui::EventMask kTrackerEvents = 0xE001CFE;
// How long the polling tracker waits for an event, and how often it feeds
// the resting mouse again.
constexpr double kTrackerStep = 0.03;
// In seconds: the idle timer offers the idlers about five steps a second.
constexpr double kIdlePeriod = 0.2;

// The entry at an absolute path, when there is one of that kind.
template <class Entry>
bool SetEntry(Entry& entry, std::string const& path)
{
    // The second argument tells whether the path names a directory, so it follows from the entry
    // type the caller asks for.
    std::optional<plat::fs::Url> const url = plat::fs::Url::fromPath(path, std::is_same_v<Entry, CDirectory>);
    if (!url)
        return false;
    // The result is built apart and assigned only once it is valid, so a failure leaves the
    // caller's entry as it was.
    Entry const found { CFileURLRef(&*url) };
    if (!found.IsValid())
        return false;
    entry = found;
    return true;
}

} // namespace

// Makes the new process current and hooks it to the main run loop. The static mutex is held
// throughout, so the observer callback cannot see a half-built process; nothing called from here
// may take that mutex again.
CProcess::CProcess(bool createApplication) : CExecutable(nullptr, CObjID(), true, true, false, false)
{
    std::lock_guard lock(sMainRunLoopObserverMutex);
    // Kept so that a failed construction can hand the current place back to the process that had
    // it.
    CProcess* const previous = gThisProcess;
    gThisProcess = this;
    try {
        if (createApplication)
            plat::ui::Application::shared();
        mObserver = plat::loop::Observer::create(plat::loop::kActivityBeforeWaiting, true, 0,
                                                 [](plat::loop::Observer&, unsigned) { MainRunLoopObserverCallback(); });
        // Without an observer the construction still succeeds, but no run loop pass will then call
        // MainRunLoopObserverCallback for this process.
        if (mObserver)
            plat::loop::RunLoop::main().addObserver(mObserver, plat::loop::kCommonModes);
        else
            std::fputs("Add the observer to the main run loop failed.\n", stderr);
        mIdleTimer = std::make_unique<CTimer>(kIdlePeriod, &IdlerTimerProc, nullptr, nullptr);
        mSerialNumber = plat::ui::ProcessManager::currentProcess();
        bool const front = mSerialNumber == plat::ui::ProcessManager::frontProcess();
        // The flag must match the real state from the start, because Resume does nothing for a
        // process that is already marked as front.
        mProcessFlags.Set(front ? kFrontProcess : 0u);
        mIdleTimer->StartTicking();
        SetBullseye(true);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the run loop registration
        // and the current process are put back by hand; the members clean up after themselves.
        if (mObserver) {
            plat::loop::RunLoop::main().removeObserver(mObserver, plat::loop::kCommonModes);
            mObserver->invalidate();
        }
        gThisProcess = previous;
        throw;
    }
}

// Takes the same mutex as the observer callback, so it waits for a running pass to end. It must
// therefore not be reached from work which that callback runs, as the mutex is not recursive.
CProcess::~CProcess()
{
    std::lock_guard lock(sMainRunLoopObserverMutex);
    {
        CQueueLock queue(mQueueLock);
        // The queue holds plain pointers that it owns. Each event leaves the list before it is
        // deleted, so the list does not hold a dead pointer.
        while (!mQueue.IsEmpty())
            delete mQueue.RemoveAt(mQueue.Count() - 1);
        mQueue.Clear();
    }
    // These go while the process is still in gThisProcess, so their destructors can find it
    // through Get if it is the current one.
    mTaskStack.reset();
    mMenuBar.reset();
    mPixBufPool.reset();
    RemoveEventHooks();
    if (mObserver) {
        mIdleTimer.reset();
        plat::loop::RunLoop::main().removeObserver(mObserver, plat::loop::kCommonModes);
        mObserver->invalidate();
        mObserver.reset();
    }
    // SetCurrent may have made another process current since; that one must stay.
    if (gThisProcess == this)
        gThisProcess = nullptr;
}

CProcess* CProcess::Get() { return gThisProcess; }

void CProcess::SetCurrent(CProcess* process)
{
    // Waits until a callback in progress is done, so the current process does not change in the
    // middle of a pass. Calling this from work run by the callback would lock the mutex twice on
    // one thread.
    std::lock_guard lock(sMainRunLoopObserverMutex);
    gThisProcess = process;
}

void CProcess::InstallEventHooks()
{
    // A second call must not go on: the new delegate would record the process's own old delegate
    // as the one to give back.
    if (mDelegate)
        return;
    plat::ui::Application& application = plat::ui::Application::shared();
    mDelegate = std::make_unique<STRAVELLCocoaProcessDelegate>(*this, application.delegate());
    application.setDelegate(mDelegate.get());
}

void CProcess::RemoveEventHooks()
{
    if (mDelegate) {
        plat::ui::Application& application = plat::ui::Application::shared();
        // The old delegate is put back only if ours is still installed. If someone has replaced it
        // since, their delegate stays.
        if (application.delegate() == mDelegate.get())
            application.setDelegate(mDelegate->Previous());
        mDelegate.reset();
    }
    // Done even when no hooks were installed, so the queries on the last event go back to their
    // empty answers.
    ClearLastOSEvent();
}

void CProcess::MakeFrontProcess(bool allWindows)
{
    plat::ui::ProcessManager::setFrontProcess(plat::ui::ProcessManager::currentProcess(),
                                              allWindows ? plat::ui::ProcessManager::kAllWindows
                                                         : plat::ui::ProcessManager::kFrontWindowOnly);
    WindowsLayer().ZoomFrontCollapsedWindow();
}

bool CProcess::Pending()
{
    if (QueuedEventCount() != 0)
        return true;
    // Only looks: the deadline in the past means no wait, and the last argument false leaves the
    // event where it is for the loop that will handle it.
    return plat::ui::Application::shared().nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast,
                                                     plat::loop::kEventTrackingMode, false)
        != nullptr;
}

bool CProcess::Execute(CFlags<unsigned int> loopFlags)
{
    // Execute may be entered again from inside a running loop. Each level restores the flags it
    // found, so the outer loop goes on with its own.
    CFlags<unsigned int> const saved = mLoopFlags;
    mLoopFlags = loopFlags;
    try {
        plat::ui::Application::shared().run();
    } catch (...) {
        // Caught here, so the flags below are restored after a failure too. The caller gets true
        // in either case.
        ReportCurrentException();
    }
    mLoopFlags = saved;
    return true;
}

// Takes at most one native event and routes it to the tracker; if none comes, it runs a
// rate-limited idle step. True means an event was taken, even one the tracker had no use for, and
// false means none came. The caller is expected to loop.
bool CProcess::ExecuteTracker(CTracker& tracker)
{
    CWindowsLayer& layer = WindowsLayer();
    // Waiting is allowed only if nothing needs time meanwhile: the tracker wants no idle events,
    // the mouse is not where it would scroll, and no idler is due. Otherwise the call polls and
    // returns at once.
    bool wait = false;
    if (!(layer.TrackerFlags(tracker) & kTrackerIdleEvents)) {
        plat::ui::Point const where = plat::ui::InputState::mouseLocation();
        if (!layer.TrackerWouldAutoScroll(tracker, where))
            wait = !CIdler::NeedsTime();
    }
    plat::ui::Application& application = plat::ui::Application::shared();
    double const until = wait ? plat::loop::Clock::now() + kTrackerStep : plat::loop::kDistantPast;
    if (plat::ui::EventPtr const event
        = application.nextEvent(kTrackerEvents, until, plat::loop::kEventTrackingMode, true)) {
        using enum plat::ui::EventType;
        // Recorded before it is handled, so that the event queries answer for this event while the
        // tracker works, and the idle step below can replay it.
        SetLastOSEvent(event);
        if (plat::ui::eventIsOneOf(*event, { LeftMouseDown, RightMouseDown, OtherMouseDown })) {
            // Without the click flag the press is still taken off the queue and dropped, so it
            // does not reach a window during the drag.
            if (layer.TrackerFlags(tracker) & kTrackerClickEvents)
                layer.TrackerHandleClick(tracker, *event);
        } else if (plat::ui::eventIsOneOf(*event, { LeftMouseUp, RightMouseUp, OtherMouseUp })) {
            if (layer.TrackerOwnsButton(tracker, *event)) {
                layer.TrackerMouseUp(tracker);
                // The tracker has consumed the release that ends its drag, so it is put back at
                // the front of the queue for the code that runs after the tracker. A release of
                // another button is dropped.
                application.postEvent(event, true);
            }
        } else if (plat::ui::eventIsOneOf(*event, { MouseMoved, LeftMouseDragged, RightMouseDragged, OtherMouseDragged,
                                    FlagsChanged })) {
            // A change of modifier keys goes the same way as a mouse move, so the tracker can
            // react to it while the mouse rests.
            layer.TrackerHandleMouse(tracker, *event);
        } else if (plat::ui::eventIsOneOf(*event, { KeyDown, KeyUp })) {
            if (layer.TrackerWantsKeyEvents(tracker))
                layer.TrackerHandleKeyboard(tracker, *event);
        } else {
            application.sendEvent(event);
        }
        return true;
    }
    CSystemTime const now = CSystemTime::Now();
    // Keeps a polling caller from running the idle step on every call. With the last step at 10.00
    // s, a call at 10.02 returns here, and one at 10.04 does the work and becomes the new last
    // step.
    if (now - mLastTrackerIdle < kTrackerStep)
        return false;
    bool handled = false;
    // The local pointer holds the event while it is replayed, even if the handling sets or clears
    // mLastOSEvent.
    if (plat::ui::EventPtr const last = mLastOSEvent)
        handled = layer.TrackerReplayMouse(tracker, *last);
    // Read again, because the replay may have changed the state of the tracker since the top of
    // the method.
    unsigned int const flags = layer.TrackerFlags(tracker);
    if (!handled && (flags & kTrackerIdleEvents) && (flags & kTrackerTracking))
        layer.TrackerHandleIdle(tracker, now);
    CIdler::ProcessNext();
    // This is the time from before the work, so the length of the step itself counts towards the
    // next interval.
    mLastTrackerIdle = now;
    return false;
}

void CProcess::PostProcessEvent(std::unique_ptr<CProcessEvent> event)
{
    if (!event)
        return;
    CQueueLock lock(mQueueLock);
    // Finds the first event whose priority is not lower and inserts before it. Since events run
    // from the end, equal ones run in the order posted: posting priority 3 to 1, 3, 3 gives index
    // 1, and both older 3s run first.
    unsigned long index = 0;
    while (index < mQueue.Count() && mQueue[index]->Priority() < event->Priority())
        ++index;
    mQueue.Insert(index, event.get());
    // Given up only after the insertion has succeeded. If Insert throws, the unique pointer still
    // owns the event and deletes it.
    event.release();
}

CProcessEvent* CProcess::NextProcessEvent()
{
    CQueueLock lock(mQueueLock);
    // The queue still owns the event, and the lock ends with the return. Another thread may change
    // the queue right after, so the pointer serves to tell whether there is work;
    // DispatchProcessEvent reads the end of the queue anew.
    return mQueue.Last();
}

void CProcess::DispatchProcessEvent()
{
    std::unique_ptr<CProcessEvent> event;
    {
        CQueueLock lock(mQueueLock);
        // Checked again under the lock, because the queue may have been emptied since the caller
        // looked.
        if (mQueue.IsEmpty())
            return;
        event.reset(mQueue.Last());
        try {
            mQueue.RemoveAt(mQueue.Count() - 1);
        } catch (...) {
            // For a moment both the queue and the unique pointer hold the event. If the removal
            // fails, the event is still queued, so this side must let go or it would be deleted
            // twice.
            event.release();
            throw;
        }
    }
    // Runs after the lock is released, so the event may post others and a long one does not hold
    // up posting threads.
    event->Execute();
}

void CProcess::VoidMessenger(CMessenger* messenger)
{
    CQueueLock lock(mQueueLock);
    // Walks from the end, so that a removal shifts only entries already visited. With three events
    // the indexes are 2, 1, 0; with an empty queue the body does not run.
    for (unsigned long i = mQueue.Count(); i-- > 0;) {
        CProcessEvent* const event = mQueue[i];
        event->VoidMessenger(messenger);
        // An event may have more than one receiver or none that matches, so it decides itself
        // whether it can still run; only an invalid one is dropped.
        if (!event->IsValid()) {
            mQueue.RemoveAt(i);
            delete event;
        }
    }
}

unsigned long CProcess::QueuedEventCount()
{
    CQueueLock lock(mQueueLock);
    return mQueue.Count();
}

void CProcess::GetProcessName(CString& name) const { name.Clear(); }

CString CProcess::GetLanguageCode() const { return GetDefaultLanguageCode(); }

char const* CProcess::GetWindowClassName(EWindowClass kind) const
{
    // The first entry belongs to kind 2: kind 2 gives "Dravon_ModalClass", kind 7 the last entry,
    // and kinds 1 and 8 the fallback. New entries must keep this order.
    static char const* const names[] = { "Dravon_ModalClass",   "Dravon_FloatingClass", "Dravon_PopupClass",
                                         "Dravon_LayeredClass", "Dravon_MDIFrameClass", "Dravon_MDIChildClass" };
    return WindowClassNameOf(kind, names, "Dravon_WindowClass");
}

unsigned int CProcess::GetWindowSignature(EWindowSignature kind) const
{
    // Kind 1 gives the first entry and kind 4 the last; kinds 0 and 5 give the fallback.
    static unsigned int const signatures[] = { 'Dmvw', 'Dctl', 'Dpop', 'Dcbx' };
    return WindowSignatureOf(kind, signatures, 'Dwin');
}

bool CProcess::IsSelfLocalized()
{
    // A separate flag is needed because false is a valid answer to keep. It is set after the call,
    // so a SelfLocalize that throws is asked again next time.
    if (!mSelfLocalizedKnown) {
        mSelfLocalized = SelfLocalize();
        mSelfLocalizedKnown = true;
    }
    return mSelfLocalized;
}

void CProcess::ChangeHelpText(CString const& text, CView* view) { WindowsLayer().ChangeHelpText(text, view); }

void CProcess::GetPreferencesDirectory(CDirectory& directory) { directory = CDirectory(kPreferencesDirectory); }

// The file layer passes the file name through the string table.
CFilePort CProcess::OpenPrefsFile(CString const& fileName)
{
    CDirectory directory;
    GetPreferencesDirectory(directory);
    return CFilePort(CFile(directory, fileName, false), kReadAccess, kDefaultFilePort, CFlags<unsigned int>());
}

bool CProcess::LoadPrefsData(CString const&, CString const&, CString const& fileName, CMemoryContainer& data, bool)
{
    try {
        CFilePort port = OpenPrefsFile(fileName);
        unsigned long const length = port.GetLength();
        // The container must have its full size first, as ReadAt writes straight into its block.
        data.SetLength(length);
        port.ReadAt(data.Block().Data(), length, 0);
        data.SetReadPosition(0);
        return length != 0;
    } catch (...) {
        // Preferences that cannot be read are no preferences.
    }
    // Reached after a failure, when the container may already have its new size but not the bytes;
    // emptying it keeps half-read data from the caller.
    data.SetLength(0);
    return false;
}

// The bytes go to a private file beside the preferences, which is then
// renamed over them: whoever reads the preferences meanwhile finds the old
// ones whole, and a save that fails or is cut short leaves them as they were.
bool CProcess::SavePrefsData(CString const&, CString const&, CString const& fileName, CMemoryContainer& data, bool)
{
    // Stays empty until the private file has been created, so the cleanup at the end removes only
    // a file that this call made.
    std::string temporary;
    try {
        CDirectory directory;
        GetPreferencesDirectory(directory);
        CString name(fileName);
        // The target path is put together by hand here, so the name is converted first, to reach
        // the same file that loading opens.
        name.ConvertYarlet();
        std::string const folder = directory.Path().AsUTF8();
        std::string const target = folder + "/" + name.AsUTF8();
        // For the name "a.prefs" and process 412 this is ".a.prefs-412". The process number keeps
        // two processes from writing the same private file, and the shared folder keeps the rename
        // on one volume.
        std::string const candidate = folder + "/." + name.AsUTF8() + "-" + std::to_string(::getpid());
        // A file of that name is one an earlier save of this process left.
        plat::fs::removeItem(candidate);
        // A true answer is an error; nothing has been created then, so there is nothing to remove.
        if (plat::fs::createFile(candidate))
            return false;
        temporary = candidate;
        {
            // This scope closes the port before the file is moved over the old preferences.
            CString path;
            path.AssignUTF8(reinterpret_cast<unsigned char const*>(temporary.c_str()));
            CFilePort port(CFile(path), kReadWriteAccess, kDefaultFilePort, CFlags<unsigned int>());
            port.WriteAt(data.Block().Data(), data.GetLength(), 0);
            port.Flush();
        }
        // Here too a false answer means success. On an error control falls through to the cleanup,
        // and the old file stays.
        if (!plat::fs::replaceItem(temporary, target))
            return true;
    } catch (...) {
    }
    if (!temporary.empty())
        plat::fs::removeItem(temporary);
    return false;
}

void CProcess::GetExecutableFile(CFile& file)
{
    if (plat::res::Bundle const* const bundle = GetBundleRef())
        SetEntry(file, bundle->Executable());
}

void CProcess::GetExecutableDirectory(CDirectory& directory)
{
    if (plat::res::Bundle const* const bundle = GetBundleRef())
        SetEntry(directory, bundle->ExecutableDirectory());
}

void CProcess::GetResourcesFile(CFile& file)
{
    plat::res::Bundle const* const bundle = GetBundleRef();
    // A bundle may lack a resource file, so both a missing bundle and a missing file leave the
    // caller's value alone.
    if (std::optional<std::string> const resources = bundle ? bundle->ResourceFile() : std::nullopt)
        SetEntry(file, *resources);
}

void CProcess::GetResourcesDirectory(CDirectory& directory)
{
    if (std::optional<plat::res::Bundle> const main = plat::res::Bundle::Main())
        SetEntry(directory, main->ResourcesDirectory());
}

void CProcess::GetPluginResourcesDirectory(CDirectory& directory)
{
    if (plat::res::Bundle const* const bundle = GetBundleRef())
        SetEntry(directory, bundle->ResourcesDirectory());
}

CMenuBar* CProcess::GetMainMenuBar()
{
    // Made on demand, as the virtual maker must not be called before the derived class is built. A
    // null answer is not remembered, so the maker is asked again next time.
    if (!mMenuBar)
        mMenuBar = MakeMainMenuBar();
    return mMenuBar.get();
}

void CProcess::UpdateMainMenuBar(bool first, bool second)
{
    // An update does not create the menu bar; with none made there is nothing to refresh.
    if (mMenuBar)
        WindowsLayer().UpdateMenuBar(*mMenuBar, first, second);
}

// The framework process keeps no undo stack; processes that offer Undo make
// one.
std::unique_ptr<CTaskStack> CProcess::MakeTaskStack()
{
    return nullptr;
}

CTaskStack* CProcess::GetTaskStack()
{
    if (!mTaskStack)
        mTaskStack = MakeTaskStack();
    return mTaskStack.get();
}

CPixBufPool* CProcess::GetPixBufPool()
{
    if (!mPixBufPool)
        mPixBufPool = MakePixBufPool();
    return mPixBufPool.get();
}

CMenuBarPtr CProcess::MakeMainMenuBar() { return nullptr; }

CPixBufPoolPtr CProcess::MakePixBufPool() { return CPixBufPoolPtr(PixelsLayer().MakePixBufPool(4, 4096)); }

void CProcess::ResumeActivate()
{
    if (CMessenger* const bullseye = Bullseye())
        bullseye->ActivateBullseye();
}

bool CProcess::HandleMenu(CMenuMessage const& message)
{
    // The undo items are answered here only in front and outside a modal state. Otherwise, and for
    // a process without a task stack, all items go to the base class.
    CTaskStack* const tasks = IsFrontProcess() && !WindowsLayer().DesktopInModalState() ? GetTaskStack() : nullptr;
    if (!tasks)
        return CExecutable::HandleMenu(message);
    CObjID const id = message.ID();
    CString text;
    bool undo;
    if (id == kCmnd_Undo)
        undo = true;
    else if (id == kCmnd_Redo)
        undo = false;
    else if (id == kCmnd_UndoRedo)
        undo = tasks->ToggleWillUndo();
    else if (id == kCmnd_StepBackward || id == kCmnd_StepForward) {
        // The step items keep their own text and are only enabled. True is returned even if no
        // step is possible, which ends the search for a handler with the item left as it was.
        if (id == kCmnd_StepBackward ? tasks->CanUndo() : tasks->CanRedo())
            message.SetEnabled(true);
        return true;
    } else
        return CExecutable::HandleMenu(message);
    // The stack also supplies the text, so the item can name the task it would undo or redo. For
    // the combined item the direction was chosen above by what a toggle would do next.
    if (undo ? tasks->CanMenuUndo(text) : tasks->CanMenuRedo(text)) {
        message.SetEnabled(true);
        message.SetText(text);
    }
    return true;
}

bool CProcess::HandleCommand(CCommandMessage const& message)
{
    CObjID const id = message.ID();
    // Quitting only marks the executables as closing. The observer callback later finds the
    // running one no longer open and stops the application loop.
    if (id == kCmnd_Quit) {
        if (CExecutable* const running = GetRunning())
            running->SetAllClosing(true);
        else
            SetClosing(true);
        return true;
    }
    // A command that the stack cannot carry out now is not swallowed; it falls through to the base
    // class.
    if (CTaskStack* const tasks = GetTaskStack()) {
        if ((id == kCmnd_Undo || id == kCmnd_StepBackward) && tasks->CanUndo()) {
            tasks->Undo();
            return true;
        }
        if ((id == kCmnd_Redo || id == kCmnd_StepForward) && tasks->CanRedo()) {
            tasks->Redo();
            return true;
        }
        if (id == kCmnd_UndoRedo && (tasks->CanUndo() || tasks->CanRedo())) {
            tasks->Toggle();
            return true;
        }
    }
    return CExecutable::HandleCommand(message);
}

bool CProcess::HandleKeyboard(CKeyboardMessage const& message)
{
    return WindowsLayer().HandleOKKey(message) || CExecutable::HandleKeyboard(message);
}

void CProcess::GestureSwipe(CSwipeGesture const& gesture) { WindowsLayer().GestureSwipe(gesture); }

void CProcess::GestureRotate(CRotateGesture const& gesture) { WindowsLayer().GestureRotate(gesture); }

void CProcess::GestureMagnify(CMagnifyGesture const& gesture) { WindowsLayer().GestureMagnify(gesture); }

CSystemTime CProcess::LastOSEventTime() const { return mLastOSEvent ? CSystemTime(*mLastOSEvent) : CSystemTime(); }

CKeyboardMod CProcess::LastOSEventMods() const
{
    return mLastOSEvent ? CKeyboardMod::FromOSFlags(mLastOSEvent->modifierFlags) : CKeyboardMod();
}

float CProcess::GetCurrentEventPressure() const
{
    using enum plat::ui::EventType;
    if (mLastOSEvent
        && plat::ui::eventIsOneOf(*mLastOSEvent, { LeftMouseDown, RightMouseDown, LeftMouseDragged, RightMouseDragged,
                                                   OtherMouseDown, OtherMouseDragged }))
        return mLastOSEvent->pressure;
    return 0.0f;
}

plat::res::Bundle const* CProcess::GetBundleRef()
{
    if (!mBundleKnown) {
        // Looks up the bundle by the address of a function in this code, so a plug-in finds its
        // own bundle and not that of its host.
        mBundle = plat::res::Bundle::Containing(reinterpret_cast<void const*>(&MainRunLoopObserverCallback));
        // Set for a failed search too, so the search is not repeated. The bundle does not change
        // afterwards, and the returned pointer stays good as long as the process lives.
        mBundleKnown = true;
    }
    return mBundle ? &*mBundle : nullptr;
}

int CProcess::HandleAppActivated(THandlerInfo const& info)
{
    // The default handling comes first and its answer is kept, since Resume may run much other
    // code and gives no answer.
    int const answer = HandleDefaultEvent(info);
    Resume(false);
    return answer;
}

int CProcess::HandleAppDeactivated(THandlerInfo const& info)
{
    // Popups are closed while the process still counts as front, because Suspend clears that flag.
    WindowsLayer().CloseAllPopups(true);
    Suspend();
    return HandleDefaultEvent(info);
}

void CProcess::MouseEvent(CMouseState const&)
{
    if (IsFrontProcess())
        GraphicsLayer().SetArrowCursor();
    ViewsLayer().ClearMouseView();
}

CSystemTime CProcess::MaxEventLoopSleep(bool busy) const
{
    if (IsFrontProcess())
        return busy ? 0.0 : 1.0;
    return busy ? 0.5 : 2.0;
}

void CProcess::Bullseye_Changed()
{
    CExecutable::Bullseye_Changed();
    UpdateMainMenuBar(false, true);
}

int CProcess::HandleHICommand(HICommand const& command)
{
    CObjID id;
    switch (command.commandID) {
    case 'abou':
        id = kCmnd_About;
        break;
    case 'clea':
        id = kCmnd_Clear;
        break;
    case 'copy':
        id = kCmnd_Copy;
        break;
    case 'cut ':
        id = kCmnd_Cut;
        break;
    case 'past':
        id = kCmnd_Paste;
        break;
    case 'pref':
        id = kCmnd_Preferences;
        break;
    case 'quit':
        id = kCmnd_Quit;
        break;
    case 'redo':
        id = kCmnd_Redo;
        break;
    case 'sall':
        id = kCmnd_SelectAll;
        break;
    case 'undo':
        id = kCmnd_Undo;
        break;
    default:
        return 0;
    }
    CMessenger* const bullseye = Bullseye();
    // The command goes to the bullseye, not straight to this process, so a 'copy' reaches whatever
    // holds the focus. The answer is 1 only if it was taken; without a bullseye it is 0.
    return bullseye && bullseye->ReceiveCommand(CCommandMessage(this, id)) ? 1 : 0;
}

int CProcess::HandleAppQuit(THandlerInfo const&)
{
    // Sends the same command as the Quit item, so both ways of quitting share one path. The answer
    // is 0 whether or not the command is taken.
    if (CMessenger* const bullseye = Bullseye())
        bullseye->ReceiveCommand(CCommandMessage(this, kCmnd_Quit));
    return 0;
}

void CProcess::Suspend()
{
    if (IsFrontProcess()) {
        // The base class runs before the flag is cleared, so what it calls still sees a front
        // process; a second Suspend skips both.
        CExecutable::Suspend();
        mProcessFlags.Set(mProcessFlags.Get() & ~kFrontProcess);
    }
    ViewsLayer().ClearMouseView();
}

void CProcess::Resume(bool flag)
{
    if (IsFrontProcess())
        return;
    // The reverse order of Suspend: the flag is set first, so the base class, the bullseye and the
    // menu bar update already see a front process. It also makes a nested Resume return at once.
    mProcessFlags.Set(mProcessFlags.Get() | kFrontProcess);
    CExecutable::Resume(flag);
    ResumeActivate();
    UpdateMainMenuBar(false, true);
}

int CProcess::ForwardMouse(THandlerInfo const& info)
{
    // Forwarding does not consume the event: the answer is that of the default handler either way,
    // unlike in SendKey.
    if (mForwardMouseMoves && info.event)
        WindowsLayer().ForwardMouseEvent(*this, *info.event);
    return HandleDefaultEvent(info);
}

int CProcess::SendKey(THandlerInfo const& info, bool asCharacter)
{
    // The answer 0 marks a key that a window took; other keys go on to the default handler.
    if (info.event && WindowsLayer().SendKeyEvent(*info.event, asCharacter))
        return 0;
    return HandleDefaultEvent(info);
}

void CProcess::ForgetMouseLocation()
{
    // Drops the remembered point, so that a mouse resting anywhere but at 0, 0 counts as moved at
    // the next synthetic move.
    mLastMouseX = 0;
    mLastMouseY = 0;
}

void CProcess::SynthesizeMouseMove()
{
    CWindowsLayer& layer = WindowsLayer();
    plat::ui::EventPtr const current = plat::ui::Application::shared().currentEvent();
    plat::ui::Point const where = plat::ui::InputState::mouseLocation();
    // The modifiers of the current event's mouse state.
    CKeyboardMod const modifiers = CKeyboardMod::FromOSFlags(current ? current->modifierFlags
                                                                     : plat::ui::InputState::modifierFlags());
    // Keeps a resting mouse from being reported on every pass. At 120, 80 the first pass sends a
    // move and the next ones stop here until the point or the modifiers change.
    if (where.x == mLastMouseX && where.y == mLastMouseY && modifiers == mLastModifiers)
        return;
    // The location is remembered only if the move was delivered; otherwise it is forgotten, so the
    // next pass tries again.
    if (layer.MoveMouseInMouseView(current.get(), where)) {
        mLastMouseX = where.x;
        mLastMouseY = where.y;
        mLastModifiers = modifiers;
    } else {
        ForgetMouseLocation();
    }
}

void CProcess::PerformProcessEvent()
{
    CProcessEvent* const event = NextProcessEvent();
    // The shared pointer keeps the tracker alive through this pass, even if its own idle step ends
    // the tracking.
    std::shared_ptr<CTracker> const tracker = WindowsLayer().NonPollingTracker();
    // One event per pass, and no idle work in that pass. The callback wakes the loop again while
    // events remain, so native events get their turn in between.
    if (event) {
        DispatchProcessEvent();
        return;
    }
    if (mLoopFlags.Get() & kLoopNoIdle)
        return;
    CWindowsLayer& layer = WindowsLayer();
    // Only one of the three ways is taken. A tracker that wants no idle events, an open menu or a
    // process behind ends in the last one, so that the first synthetic move afterwards is sent
    // afresh.
    if (IsFrontProcess() && tracker && (layer.TrackerFlags(*tracker) & kTrackerIdleEvents))
        layer.TrackerHandleIdle(*tracker, CSystemTime::Now());
    else if (!tracker && IsFrontProcess() && layer.OpenedMenuCount() < 1 && layer.HasMouseViewWindow())
        SynthesizeMouseMove();
    else
        ForgetMouseLocation();
}

void MainRunLoopObserverCallback()
{
    // Held for the whole pass, events and idle steps included. None of that work may create or
    // destroy a process or call SetCurrent, since each of these locks the same mutex.
    std::lock_guard lock(CProcess::sMainRunLoopObserverMutex);
    CProcess* const process = CProcess::gThisProcess;
    if (!process)
        return;
    // Copied before the event runs, so the decision to wake the loop below uses the flags this
    // pass began with.
    CFlags<unsigned int> const loopFlags = process->mLoopFlags;
    process->PerformProcessEvent();
    plat::ui::Application& application = plat::ui::Application::shared();
    CExecutable* const running = CExecutable::GetRunning();
    // Inside a modal loop the check is put off until the depth is 0 again, so the stop is meant
    // for the application's own loop.
    if (application.modalDepth() == 0 && running) {
        bool closeAll = running->IsClosing();
        if (!running->StillOpen(closeAll)) {
            application.stop();
            // A stopped application loop returns only after it has handled an event. This empty
            // one at the front of the queue lets Execute return without waiting for the user.
            application.postEvent(plat::ui::makeEvent({ .type = plat::ui::EventType::ApplicationDefined }), true);
            return;
        }
    }
    // The loop is about to sleep. With three events queued, this pass ran one and must wake the
    // loop for the other two; idlers count only if the loop allows idle work.
    if (process->QueuedEventCount() != 0 || (!(loopFlags.Get() & CProcess::kLoopNoIdle) && CIdler::NeedsTime()))
        plat::loop::RunLoop::main().wakeUp();
}

void IdlerTimerProc(CTimer*, CSystemTime const&, CSystemTime const&, void*)
{
    // While such a tracker is current the idlers rest, and PerformProcessEvent gives the tracker
    // its own idle step.
    if (!WindowsLayer().NonPollingTracker())
        CIdler::ProcessNext();
}

} // namespace Dravon
