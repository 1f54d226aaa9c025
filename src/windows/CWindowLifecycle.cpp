// A window's life: built from its layout, opened and displayed, shown,
// hidden, selected and activated, run modally or modelessly, closed,
// disposed and destroyed, suspended and resumed with the application.
#include "core/CBlock.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/Framework.h"
#include "layout/CExpressView.h"
#include "plat/ui/Application.h"
#include "plat/ui/ProcessManager.h"
#include "plat/ui/Window.h"
#include "windows/CDesktop.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"
#include "windows/STRAVELLCocoaPanel.h"
#include "windows/STRAVELLCocoaWindow.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

// What a modal window's loop answers when the window closes.
constexpr int kModalClosed = 1;

// A platform window that may be forced to become key for a moment.
template <class Native>
bool MakeKeyForced(plat::ui::Window& window)
{
    auto* const native = dynamic_cast<Native*>(&window);
    if (!native)
        return false;
    native->forceKeyWindow(true);
    native->makeKeyAndOrderFront();
    native->forceKeyWindow(false);
    return true;
}

bool IsFrontProcess()
{
    if (CProcess const* const process = CProcess::Get())
        return process->IsFrontProcess();
    return plat::ui::ProcessManager::frontProcess() == plat::ui::ProcessManager::currentProcess();
}

bool DesktopInModalState()
{
    CDesktop const* const desktop = CDesktop::Get(false);
    return desktop && desktop->InModalState();
}

} // namespace

// -- Building and opening

void CWindow::OpenFromDefinition(char const* text)
{
    if (!mOSWindow) {
        CExpressView view;
        view.BuildWindow(text, *this);
    }
    Open();
}

void CWindow::OpenFromBlock(CBlock const& block)
{
    if (!mOSWindow) {
        CExpressView view;
        view.BuildWindowFromBlock(block, *this);
    }
    Open();
}

void CWindow::OpenFromResourceID(short id)
{
    if (!mOSWindow) {
        CExpressView view;
        view.BuildWindowFromResourceID(id, *this);
    }
    Open();
}

void CWindow::OpenFromResourceName(char const* name)
{
    if (!mOSWindow) {
        CExpressView view;
        view.BuildWindowFromResourceName(name, *this);
    }
    Open();
}

void CWindow::BuildWindow()
{
    if (mOSWindow)
        return;
    try {
        MakeWindow(mWindowClass, mFeatures, nullptr, false);
        ApplyWindowState();
        DoBuild();
    } catch (...) {
        DisposeWindow();
        throw;
    }
}

void CWindow::DoOpen()
{
    CExecutable::DoOpen();
    bool const alert = mWindowClass == kWin_Alert;
    bool saved = false;
    try {
        BuildWindow();
        if (!IsInitialized())
            InitializeHierarchy();
        if ((mFeatures.Get() & kWin_OpenHidden) == 0) {
            OpenDisplay();
            if (alert) {
                mSavedFrontProcess = plat::ui::ProcessManager::frontProcess();
                saved = true;
                if (CProcess* const process = CProcess::Get())
                    process->MakeFrontProcess(false);
            }
        }
    } catch (...) {
        if (saved)
            plat::ui::ProcessManager::setFrontProcess(mSavedFrontProcess);
        DisposeWindow();
        CExecutable::DoClose();
        throw;
    }
}

void CWindow::OpenDisplay()
{
    Activate();
    Show();
    Select();
    if (TargetOnActivate() && IsAble()) {
        if (CView* const stop = InitTabStop())
            stop->PassFocusIn(true);
        else if (CanBullseye())
            BecomeBullseyeWithSelect(false);
    }
    mDisplayOpened = true;
}

void CWindow::SaveDisplay()
{
    if (!mOSWindow)
        return;
    CRectL bounds;
    GetDesktopBounds(bounds);
    if (IsFullScreen()) {
        mWindowState.SetState(EWindowState(4), bounds, mNormalBounds);
    } else {
        CRectL frame;
        GetGlobalFrame(frame);
        mWindowState.SetState(EWindowState(1), bounds, frame);
    }
}

// -- Showing, hiding, selecting, activating

void CWindow::Show()
{
    if ((mOptions.Get() & (kOptModalLevel | kOptModal)) == kOptModal) {
        CDesktop::Get(true)->EnterModalState();
        SetOption(kOptModalLevel, true);
    }
    if (HasOption(kOptDisablesOwner))
        DisableOwner();
    if (mWindowState.GetState() == EWindowState(4))
        FullScreen(false);
    CContext::Show();
    if (!mOSWindow)
        return;
    if (IsModal() && mOSOwner && OSWinToWindow(mOSOwner))
        mOSOwner->addChildWindow(mOSWindow.get(), plat::ui::kWindowAbove);
    else
        mOSWindow->orderFront();
}

void CWindow::Hide()
{
    EnableOwner();
    SetCanTarget(false);
    SetCanBullseye(false);
    SaveDisplay();
    if (mOSWindow) {
        plat::ui::Window* const parent = mOSWindow->parentWindow();
        if (IsModal() && parent && OSWinToWindow(parent))
            parent->removeChildWindow(mOSWindow.get());
        mOSWindow->orderOut();
    }
    CContext::Hide();
    Deactivate();
    NormalScreen();
    if (HasOption(kOptModalLevel)) {
        SetOption(kOptModalLevel, false);
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->LeaveModalState();
    }
}

void CWindow::Select()
{
    if (!IsVisible())
        Show();
    if (IsSelected()) {
        Activate();
        return;
    }
    if (!mOSWindow)
        return;
    if (!MakeKeyForced<STRAVELLCocoaWindow>(*mOSWindow) && !MakeKeyForced<STRAVELLCocoaPanel>(*mOSWindow))
        mOSWindow->makeKeyAndOrderFront();
}

void CWindow::Activate()
{
    CContext::Activate();
    if (TargetOnActivate() && IsVisible() && IsAble()) {
        BecomeTarget(true);
        UpdateMenuBar(false, true);
    }
}

void CWindow::ActivateAndFocus()
{
    Activate();
    if (TargetOnActivate() && IsVisible() && IsAble())
        BecomeTarget(true);
}

void CWindow::DoEnable()
{
    CContext::DoEnable();
    UpdateMenuBar(false, true);
}

void CWindow::DoDisable()
{
    CContext::DoDisable();
    UpdateMenuBar(false, true);
}

void CWindow::DoActivate()
{
    CContext::DoActivate();
    UpdateMenuBar(false, true);
}

void CWindow::DoDeactivate()
{
    CContext::DoDeactivate();
    UpdateMenuBar(false, true);
}

void CWindow::UpdateMenuBar(bool first, bool second)
{
    if (CDesktop* const desktop = CDesktop::Get(false))
        desktop->UpdateMenuBar(first, second);
}

bool CWindow::IsSelected() const
{
    if (!IsVisible())
        return false;
    if (HasOption(kOptPopup))
        return true;
    plat::ui::Window const* const native = mOSWindow.get();
    if (IsModal())
        return native && FindMacWindow(true, true, true, false, true, true, true) == native;
    if (DesktopInModalState())
        return false;
    if (HasOption(kOptFloating))
        return native && FindMacWindow(true, true, false, false, false, true, true) == native;
    return native && FindMacWindow(true, true, false, false, false, false, true) == native;
}

bool CWindow::ShouldBeActive() const
{
    if (!IsVisible() || !IsFrontProcess())
        return false;
    if (HasOption(kOptPopup))
        return true;
    bool const modal = DesktopInModalState();
    if (modal && !IsModal())
        return false;
    if (!modal && HasOption(kOptFloating | kOptUtility))
        return true;
    plat::ui::Window const* const native = mOSWindow.get();
    return native && FindMacWindow(true, true, modal, false, modal, modal, true) == native;
}

// -- Running and closing

void CWindow::RunExecute()
{
    CProcess* const process = CProcess::Get();
    if (HostIsCarbon() && process && !process->IsFrontProcess()) {
        process->MakeFrontProcess(true);
        process->Resume(false);
    }
    if (mOSWindow)
        mOSWindow->setHidesOnDeactivate(false);
    if (!IsModal()) {
        CExecutable::RunExecute();
        return;
    }
    // A window that is closing already would wait for a stop that has
    // been given: there is nothing to run.
    plat::ui::Application& application = plat::ui::Application::shared();
    if (!mOSWindow || IsClosing() || application.modalWindow() == mOSWindow.get())
        return;
    application.runModal(mOSWindow.get());
}

bool CWindow::HandleCommand(CCommandMessage const& message)
{
    if (message.ID() == kID_CloseBox) {
        SetClosing(true);
        return true;
    }
    return CMessenger::HandleCommand(message);
}

void CWindow::SetClosing(bool closing)
{
    CExecutable::SetClosing(closing);
    if (!closing || !IsModal() || !mOSWindow)
        return;
    if (plat::ui::Window* const parent = mOSWindow->parentWindow())
        parent->removeChildWindow(mOSWindow.get());
    mOSWindow->setViewsNeedDisplay(false);
    StopModalSession();
}

void CWindow::StopModalSession()
{
    // Only this window's own session ends, wherever it stands: one running
    // inside it (an alert over it, a dialog it opened) runs on until it
    // ends, and this one ends then. A session stops when it has sent an
    // event: one is posted, so that closing from a timer or an idle task
    // ends a session that waits.
    plat::ui::Application& application = plat::ui::Application::shared();
    if (!mOSWindow || !application.stopModal(mOSWindow.get(), kModalClosed))
        return;
    application.postEvent(plat::ui::makeEvent({.type = plat::ui::EventType::ApplicationDefined}), true);
}

void CWindow::DoClose()
{
    if (mWindowClass == kWin_Alert && mSavedFrontProcess != plat::ui::ProcessSerialNumber())
        plat::ui::ProcessManager::setFrontProcess(mSavedFrontProcess);
    DisposeWindow();
    CExecutable::DoClose();
}

void CWindow::DisposeWindow()
{
    if (!mOSWindow)
        return;
    // A tracker of this window ends whatever stage it is in, so that
    // nothing of it reaches the window again; another window's running
    // tracker is aborted.
    if (CTracker* const polling = CTracker::gTracker; polling && polling->GetContext() == this)
        polling->WindowGone();
    if (std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker) {
        if (tracker->GetContext() == this)
            tracker->WindowGone();
        else
            tracker->Abort();
    }
    if (plat::ui::Window* const parent = mOSWindow->parentWindow())
        parent->removeChildWindow(mOSWindow.get());
    // A modal window closed outright (its handler calls Close rather than
    // SetClosing) ends its session too: the loop would wait for ever on a
    // window that is gone.
    StopModalSession();
    Hide();
    SetTargeting(false, false, false);
    DoDispose();
    DeleteAllChildren();
    SetVacant();
    DisposeOSWindow();
}

void CWindow::DestructWindow()
{
    ReleaseFieldEditor();
    Close();
    DisposeWindow();
    // A window that never opened still holds its children: they go while
    // the window is whole, since their teardown may ask it for things (a
    // field for the field editor, which goes again after them).
    DeleteAllChildren();
    ReleaseFieldEditor();
    RemoveObserver();
    ForgetPostponedUpdates();
}

// -- Suspending and resuming with the application

void CWindow::DoSuspend()
{
    if (!HasOption(kOptUtility)) {
        if (IsActive()) {
            Deactivate();
            SetOption(kOptSuspendDeactivated, true);
        }
        if (HasOption(kOptFloating) && IsVisible()) {
            Hide();
            SetOption(kOptSuspendHidden, true);
        }
    }
    CExecutable::DoSuspend();
}

void CWindow::DoResume(bool flag)
{
    CExecutable::DoResume(flag);
    if (HasOption(kOptUtility))
        return;
    if (HasOption(kOptSuspendHidden) && HasOption(kOptFloating))
        Show();
    if (HasOption(kOptSuspendDeactivated))
        Activate();
    SetOption(kOptSuspendHidden | kOptSuspendDeactivated, false);
}

} // namespace Dravon
