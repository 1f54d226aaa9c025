#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/CExecutable.h"
#include "core/CKeyboardMod.h"
#include "core/CList.h"
#include "core/CMutex.h"
#include "core/CSystemTime.h"
#include "core/UpperLayers.h"
#include "plat/res/Bundle.h"
#include "plat/ui/Event.h"
#include "plat/ui/ProcessManager.h"
#include "plat/ui/Rect.h"

namespace plat::loop {
class Observer;
}

namespace Dravon {

class CDirectory;
class CFile;
class CFilePort;
class CFont;
class CMemoryContainer;
class CMenuBar;
class CMouseState;
class CPixBufPool;
class CProcessEvent;
class CRotateGesture;
class CMagnifyGesture;
class CString;
class CSwipeGesture;
class CTaskStack;
class CTimer;
class CTracker;
class CView;
class STRAVELLCocoaProcessDelegate;

// Window kinds and signature kinds, as the window layer names them; the
// framework's fonts, as the drawing layer names them.
enum EWindowClass : int;
enum EWindowSignature : int;
enum EFont : int;

// What a platform-event handler is given: the native event and, for a
// draw, the rectangle to draw (in the content view's coordinates).
struct THandlerInfo {
    plat::ui::EventPtr event;
    plat::ui::Rect rect;
};

// A platform command (the application menu's standard items), by its
// four-character code.
struct HICommand {
    unsigned int attributes = 0;
    unsigned int commandID = 0;
};

// The process object: the root executable of a running system and its link
// to the platform's application object. Exactly one process is current
// (Get); a plug-in object is one, and so is the stand-alone application.
//
// The process keeps a queue of deferred work (CProcessEvent), kept in
// ascending priority so that the last event is the next to run, and guarded
// by the process's lock so that other threads may post. Two platform hooks
// drive it from the main run loop:
//
//   main run loop, each pass:      fire due timers -> observers -> wait
//                                                       |
//   observer (before waiting):  one queued event, highest priority first;
//                               or, when none and idle work is allowed,
//                               the non-polling tracker's idle step and the
//                               synthetic mouse moves;
//                               then, once the running executable is no
//                               longer open, stop the application's loop;
//                               else wake the loop while events are queued
//                               or idlers need time
//
//   idle timer (every 0.2 s):   one idler step (CIdler::ProcessNext), unless
//                               a non-polling tracker is current
//
// Execute runs the application's event loop until the observer stops it;
// CExecutable::RunExecute loops on Execute until its executable closes. A
// loop run with the no-idle flag (kLoopNoIdle) does no idle work: no idler,
// no timer, no tracker idle step, no wake-up for idlers.
//
// Exceptions that reach the platform's callbacks are reported through the
// standard report ladder, never propagated (ReportLadder.h).
class CProcess : public CExecutable {
public:
    enum : unsigned int { kFrontProcess = 1 };
    enum : unsigned int { kLoopNoIdle = 2 };
    // A platform-event handler's answer for an event it did not handle.
    static constexpr int kEventNotHandled = -9874;

    explicit CProcess(bool createApplication);
    ~CProcess() override;

    static CProcess* Get();
    // Makes `process` current (the entry layer makes the plug-in object of
    // each call current).
    static void SetCurrent(CProcess* process);

    // Installs the process's delegate on the application object (keeping
    // the delegate it replaces to give back); RemoveEventHooks gives it
    // back.
    void InstallEventHooks();
    void RemoveEventHooks();

    virtual bool IsFrontProcess() const { return (mProcessFlags.Get() & kFrontProcess) != 0; }
    virtual void MakeFrontProcess(bool allWindows);
    virtual bool Pending();
    // Runs the application's event loop with the given loop flags until it
    // is stopped; never lets an exception out.
    virtual bool Execute(CFlags<unsigned int> loopFlags);
    // One step of a polling mouse-tracking loop; answers whether a native
    // event was taken.
    virtual bool ExecuteTracker(CTracker& tracker);

    // The queue. Posting takes the event (a null one is ignored); when the
    // queue cannot grow the event is deleted and the failure propagates.
    virtual void PostProcessEvent(std::unique_ptr<CProcessEvent> event);
    // The next event to run, still queued; null when the queue is empty.
    virtual CProcessEvent* NextProcessEvent();
    // Takes the next event off the queue and runs it; the event is deleted
    // also when it throws.
    virtual void DispatchProcessEvent();
    // Drops every queued event that is left without a receiver once
    // `messenger` is gone.
    virtual void VoidMessenger(CMessenger* messenger);
    unsigned long QueuedEventCount();

    virtual void GetProcessName(CString& name) const;
    virtual char const* GetWindowClassName(EWindowClass kind) const;
    virtual unsigned int GetWindowSignature(EWindowSignature kind) const;
    virtual bool IsSelfLocalized();
    virtual bool TranslateYarlet(CString& text) { return false; }
    virtual double GetBrightness() const { return 1.0; }
    virtual void ChangeHelpText(CString const& text, CView* view);
    // The user's preferences directory.
    virtual void GetPreferencesDirectory(CDirectory& directory);
    // The whole preferences file `fileName` (a localisation key may stand
    // for it) in the preferences directory, into `data` with its position at
    // 0; false, with `data` emptied, when the file is empty or cannot be
    // read. The other arguments are not used.
    virtual bool LoadPrefsData(CString const& regPath, CString const& regName, CString const& fileName,
                               CMemoryContainer& data, bool flag);
    // Writes the container's bytes as the whole file; false when that fails.
    virtual bool SavePrefsData(CString const& regPath, CString const& regName, CString const& fileName,
                               CMemoryContainer& data, bool flag);
    virtual CMenuBar* GetMainMenuBar();
    virtual void UpdateMainMenuBar(bool first, bool second);
    virtual bool UseMultiUndo() const { return false; }
    // The default language code unless the process speaks its own.
    virtual CString GetLanguageCode() const;
    virtual int GetFontTheme() const { return 0; }
    virtual int GetColorTheme() const { return 2; }
    virtual int GetHighlightColor() const { return 0; }
    virtual bool HasLargeTabs() const { return false; }
    virtual float GetScaleFactorForFont() const { return 1.0f; }
    // May change a framework font of that kind before the drawing tools keep
    // it; the base process leaves it as it is.
    virtual void MakeFont(EFont kind, CFont& font) {}
    virtual CTaskStack* GetTaskStack();
    virtual CPixBufPool* GetPixBufPool();
    // Places of the bundle that holds the framework (GetBundleRef): its
    // executable and the folder of it, its resource file and resources
    // folder; and the resources folder of the main (host) bundle. Each is
    // left unchanged when there is no such place.
    virtual void GetExecutableFile(CFile& file);
    virtual void GetExecutableDirectory(CDirectory& directory);
    virtual void GetResourcesFile(CFile& file);
    virtual void GetResourcesDirectory(CDirectory& directory);
    virtual void GetPluginResourcesDirectory(CDirectory& directory);
    virtual CExecutable* DefaultAppModalOwner() { return this; }
    virtual CExecutable* DefaultDocModalOwner() { return DefaultAppModalOwner(); }
    virtual void ResumeActivate();

    bool HandleMenu(CMenuMessage const& message) override;
    bool HandleCommand(CCommandMessage const& message) override;
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    virtual void GestureSwipe(CSwipeGesture const& gesture);
    virtual void GestureRotate(CRotateGesture const& gesture);
    virtual void GestureMagnify(CMagnifyGesture const& gesture);

    // The last native event the process or a tracker took.
    void SetLastOSEvent(plat::ui::EventPtr event) { mLastOSEvent = std::move(event); }
    void ClearLastOSEvent() { mLastOSEvent.reset(); }
    virtual plat::ui::EventPtr GetLastOSEvent() const { return mLastOSEvent; }
    virtual CSystemTime LastOSEventTime() const;
    virtual CKeyboardMod LastOSEventMods() const;
    // The last event's pressure when it is a mouse-down or mouse-dragged
    // event; else 0.
    float GetCurrentEventPressure() const;

    // The bundle that holds the framework (this process's code); null when
    // it cannot be found. Looked up once.
    virtual plat::res::Bundle const* GetBundleRef();
    virtual int HandleAppActivated(THandlerInfo const& info);
    virtual int HandleAppDeactivated(THandlerInfo const& info);
    // A mouse event no window took.
    virtual void MouseEvent(CMouseState const& state);
    // How long the event loop may sleep: 0 or 1 s in front, 0.5 or 2 s
    // behind, the shorter when busy.
    virtual CSystemTime MaxEventLoopSleep(bool busy) const;
    virtual CMenuBarPtr MakeMainMenuBar();
    virtual std::unique_ptr<CTaskStack> MakeTaskStack();
    virtual CPixBufPoolPtr MakePixBufPool();
    virtual bool SelfLocalize() { return false; }
    void Bullseye_Changed() override;
    virtual bool PreprocessEvent(THandlerInfo const&) { return true; }

    virtual int HandleGestureSwipe(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleGestureRotate(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleGestureMagnify(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleGestureEnded(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleMouseDown(THandlerInfo const&) { return 0; }
    virtual int HandleMouseUp(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleMouseMoved(THandlerInfo const& info) { return ForwardMouse(info); }
    virtual int HandleMouseDragged(THandlerInfo const& info) { return ForwardMouse(info); }
    virtual int HandleMouseWheelMoved(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleMouseScrollEvent(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleTextInputUnicodeForKeyEvent(THandlerInfo const& info) { return SendKey(info, true); }
    virtual int HandleRawKeyDown(THandlerInfo const& info) { return SendKey(info, false); }
    virtual int HandleRawKeyRepeat(THandlerInfo const& info) { return HandleRawKeyDown(info); }
    virtual int HandleRawKeyUp(THandlerInfo const& info) { return SendKey(info, false); }
    virtual int HandleRawKeyModifiersChanged(THandlerInfo const& info) { return ForwardMouse(info); }
    virtual int HandleHotKeyPressed(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleHotKeyReleased(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleWindowUpdate(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleWindowActivated(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleWindowDeactivated(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    // The state of a platform command's menu item: true when the process
    // decided it, with `enabled` set; the process decides none.
    virtual bool UpdateHICommand(HICommand const&, bool& enabled) { return false; }
    // Sends the framework command of a platform command to the bullseye;
    // 0 for a command without one.
    virtual int HandleHICommand(HICommand const& command);
    virtual int HandleCommandProcess(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleCommandUpdateStatus(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleAppHidden(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleAppShown(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleAppQuit(THandlerInfo const& info);
    virtual int HandleAppleEvent(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleVolumeMounted(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleVolumeUnmounted(THandlerInfo const& info) { return HandleDefaultEvent(info); }
    virtual int HandleDefaultEvent(THandlerInfo const&) { return kEventNotHandled; }
    virtual int HandleProcessEvent(THandlerInfo const&) { return kEventNotHandled; }
    virtual void HandleNULLEvent(THandlerInfo const&) {}

    void Suspend() override;
    void Resume(bool flag) override;

    CFlags<unsigned int> GetLoopFlags() const { return mLoopFlags; }
    bool ForwardsMouseMoves() const { return mForwardMouseMoves; }
    void SetForwardsMouseMoves(bool forward) { mForwardMouseMoves = forward; }

    // Run by the observer: one queued event, or the idle work.
    void PerformProcessEvent();

    // Window class names and signatures from a table: names[i] for window
    // kind 2 + i, signatures[i] for signature kind 1 + i, `other` for every
    // other kind.
    template <std::size_t N>
    static char const* WindowClassNameOf(EWindowClass kind, char const* const (&names)[N], char const* other)
    {
        int const index = static_cast<int>(kind) - 2;
        return index >= 0 && index < static_cast<int>(N) ? names[index] : other;
    }
    template <std::size_t N>
    static unsigned int WindowSignatureOf(EWindowSignature kind, unsigned int const (&signatures)[N],
                                          unsigned int other)
    {
        int const index = static_cast<int>(kind) - 1;
        return index >= 0 && index < static_cast<int>(N) ? signatures[index] : other;
    }

    // Guards the current process against the observer's callback.
    static std::mutex sMainRunLoopObserverMutex;
    // The current process; other threads read it to post events.
    static std::atomic<CProcess*> gThisProcess;

protected:
    // The main menu bar if it was made, without making it.
    CMenuBar* MainMenuBarIfMade() const { return mMenuBar.get(); }
    // Deletes the main menu bar; the next GetMainMenuBar makes a new one.
    void DeleteMainMenuBar() { mMenuBar.reset(); }

private:
    friend void MainRunLoopObserverCallback();

    // The named preferences file, opened for reading.
    CFilePort OpenPrefsFile(CString const& fileName);
    int ForwardMouse(THandlerInfo const& info);
    int SendKey(THandlerInfo const& info, bool asCharacter);
    void ForgetMouseLocation();
    void SynthesizeMouseMove();

    CFlags<unsigned int> mProcessFlags;
    CList<CProcessEvent, CMemoryBlock> mQueue { 64 };
    CMutex mQueueLock;
    CMenuBarPtr mMenuBar;
    std::unique_ptr<CTaskStack> mTaskStack;
    CPixBufPoolPtr mPixBufPool;
    plat::ui::EventPtr mLastOSEvent;
    bool mSelfLocalized = false;
    bool mSelfLocalizedKnown = false;
    plat::ui::ProcessSerialNumber mSerialNumber;
    std::optional<plat::res::Bundle> mBundle;
    bool mBundleKnown = false;
    bool mForwardMouseMoves = true;
    std::unique_ptr<STRAVELLCocoaProcessDelegate> mDelegate;
    double mLastMouseX = 0;
    double mLastMouseY = 0;
    CKeyboardMod mLastModifiers;
    CFlags<unsigned int> mLoopFlags;
    std::shared_ptr<plat::loop::Observer> mObserver;
    std::unique_ptr<CTimer> mIdleTimer;
    // When the polling tracker last ran its idle step.
    CSystemTime mLastTrackerIdle;
};

// The observer of the main run loop, called each time the loop is about to
// wait; and the idle timer's callback.
void MainRunLoopObserverCallback();
void IdlerTimerProc(CTimer* timer, CSystemTime const& now, CSystemTime const& elapsed, void* data);

} // namespace Dravon
