/*
 * Drives a stand-alone program through start-up, running and exit, and turns the system's core
 * Apple events into calls on overridable handlers. Main runs the sequence, HandleApple sorts
 * incoming events, and what neither accepts falls through to CProcess. The current document
 * decides which native window and which executable act as owner, with CProcess as the fallback.
 * The application pointer, arguments and main result are file-level variables, so ApplicationMain
 * can store the arguments before the object exists and read the result after it is destroyed.
 */
#include "core/CApplication.h"

#include <optional>

#include "core/CAppleEvent.h"
#include "core/CDocument.h"
#include "core/CException.h"
#include "core/CFile.h"
#include "core/CMessage.h"
#include "core/CommandIDs.h"
#include "core/FileSystem.h"
#include "core/ReportLadder.h"
#include "core/UpperLayers.h"
#include "plat/fs/Url.h"
#include "plat/ui/AppleEvent.h"

namespace Dravon {

namespace {

CApplication* gApplication = nullptr;
int gArgc = 0;
char** gArgv = nullptr;
int gMainResult = 0;

// A message without an event counts as not understood, so the request is dropped rather than
// carried out.
bool Understood(CAppleEventMessage const& message)
{
    return message.Event() && message.Event()->GotRequiredParams();
}

} // namespace

CApplication::CApplication() : CProcess(true)
{
    gApplication = this;
    InstallEventHooks();
}

CApplication::~CApplication()
{
    // An application deleted while open leaves no menu bar of its own on the
    // desktop, which would keep a pointer to the bar the process deletes.
    RemoveMenuBarFromDesktop();
    // Clears the pointer only when it still names this object; if another application was
    // constructed later, that one stays registered.
    if (gApplication == this)
        gApplication = nullptr;
}

CApplication* CApplication::Get() { return gApplication; }

int CApplication::GetArgc() { return gArgc; }
char** CApplication::GetArgv() { return gArgv; }

void CApplication::SetArgs(int argc, char** argv)
{
    gArgc = argc;
    gArgv = argv;
}

int CApplication::GetMainResult() { return gMainResult; }
void CApplication::SetMainResult(int result) { gMainResult = result; }

CWindow* CApplication::CurrentDocumentWindow() const
{
    return mCurrentDocument ? mCurrentDocument->GetDocumentWindow() : nullptr;
}

// The process's owner is used in three cases: no current document, a document without a window, or
// a window without a native counterpart.
plat::ui::Window* CApplication::OSWindowOwner() const
{
    if (CWindow const* const window = CurrentDocumentWindow())
        if (plat::ui::Window* const native = WindowsLayer().WindowOSWindow(*window))
            return native;
    return CProcess::OSWindowOwner();
}

void CApplication::SetCurrentDocument(CDocument* document)
{
    if (document == mCurrentDocument)
        return;
    CDocument* const old = mCurrentDocument;
    // The member changes before the notification, so an override of CurrentDocumentChanged that
    // asks GetCurrentDocument already sees the new document.
    mCurrentDocument = document;
    CurrentDocumentChanged(document, old);
}

void CApplication::SelectDocument(CDocument* document)
{
    if (CWindow* const window = document ? document->GetDocumentWindow() : nullptr)
        WindowsLayer().SelectWindow(*window);
}

void CApplication::VoidDocument(CDocument* document)
{
    // Going through SetCurrentDocument makes CurrentDocumentChanged run with null as the new
    // document and the departing one as the old. A document that is not current causes no
    // notification.
    if (document == mCurrentDocument)
        SetCurrentDocument(nullptr);
}

void CApplication::HandleReopenApplication()
{
    CWindow* const window = CurrentDocumentWindow();
    if (window && WindowsLayer().WindowIsCollapsed(*window))
        WindowsLayer().NormalizeWindow(*window);
}

// False when there is no bullseye to take the command; otherwise the receiver's own answer.
bool CApplication::HandleQuitApplication()
{
    CMessenger* const bullseye = Bullseye();
    return bullseye && bullseye->ReceiveCommand(CCommandMessage(this, kCmnd_Quit));
}

void CApplication::Start() { Run(); }

void CApplication::Main()
{
    // When InitInstance refuses, Exit is skipped along with Initialize and Start. An exception
    // from an earlier step skips Exit too, so cleanup that must happen cannot rely on it.
    RunReported([this] {
        if (!InitInstance())
            return;
        Initialize();
        Start();
        Exit();
    });
}

// A request is carried out only when its event holds nothing the handler
// did not read.
bool CApplication::HandleAEOpenApplication(CAppleEventMessage const& message)
{
    if (Understood(message))
        HandleOpenApplication();
    // True even when the request was not carried out; this keeps HandleApple from passing the
    // event on to CProcess.
    return true;
}

bool CApplication::HandleAEQuitApplication(CAppleEventMessage const& message)
{
    if (Understood(message))
        HandleQuitApplication();
    return true;
}

bool CApplication::HandleAEReopenApplication(CAppleEventMessage const& message)
{
    if (Understood(message))
        HandleReopenApplication();
    return true;
}

bool CApplication::HandleAEOpenDocuments(CAppleEventMessage const& message)
{
    HandleDocuments(message, &CApplication::HandleOpenFile);
    return true;
}

bool CApplication::HandleAEPrintDocuments(CAppleEventMessage const& message)
{
    HandleDocuments(message, &CApplication::HandlePrintFile);
    return true;
}

// The direct parameter is read first, so that the check for parameters the
// handler did not read sees it read.
void CApplication::HandleDocuments(CAppleEventMessage const& message, FileHandler handler)
{
    CAppleEvent const* const event = message.Event();
    plat::ui::AEDesc const* const record = event ? event->Event() : nullptr;
    plat::ui::AEDesc list;
    // A nonzero result means the direct parameter could not be read as a list, and then no file is
    // handled.
    if (!record || record->getParamDesc(plat::ui::kKeyDirectObject, plat::ui::kDescList, list) != 0)
        return;
    if (!Understood(message))
        return;
    long count = 0;
    if (list.countItems(count) != 0)
        return;
    for (long index = 0; index < count; ++index) {
        std::optional<plat::fs::Url> url;
        // An item that yields no URL is skipped alone; with three items and a bad second one, the
        // handler still runs for indexes 0 and 2.
        if (!CreateCFURLRefFromAEDescList(list, index, url))
            continue;
        (this->*handler)(FileFromCFURLRef(&*url));
    }
}

bool CApplication::HandleApple(CAppleEventMessage const& message)
{
    if (message.EventClass() == plat::ui::kCoreEventClass) {
        bool handled = false;
        switch (message.EventID()) {
        case plat::ui::kOpenApplication:
            handled = HandleAEOpenApplication(message);
            break;
        case plat::ui::kOpenDocuments:
            handled = HandleAEOpenDocuments(message);
            break;
        case plat::ui::kPrintDocuments:
            handled = HandleAEPrintDocuments(message);
            break;
        case plat::ui::kQuitApplication:
            handled = HandleAEQuitApplication(message);
            break;
        case plat::ui::kReopenApplication:
            handled = HandleAEReopenApplication(message);
            break;
        default:
            break;
        }
        // An overriding handler that returns false lets the event continue to CProcess, just like
        // an unknown event ID or another event class.
        if (handled)
            return true;
    }
    return CProcess::HandleApple(message);
}

CExecutable* CApplication::DefaultWindowOwner() const
{
    return mCurrentDocument ? mCurrentDocument : CProcess::DefaultWindowOwner();
}

CExecutable* CApplication::DefaultFloaterOwner() const { return CProcess::DefaultFloaterOwner(); }

CExecutable* CApplication::DefaultDocModalOwner()
{
    return mCurrentDocument ? mCurrentDocument : CProcess::DefaultDocModalOwner();
}

// The cast is needed because this const method has to return a non-const executable, here the
// application itself.
CExecutable* CApplication::DefaultDocumentOwner() const { return const_cast<CApplication*>(this); }

char const* CApplication::GetWindowClassName(EWindowClass kind) const
{
    static char const* const names[] = { "DravonApp_ModalClass",   "DravonApp_FloatingClass",
                                         "DravonApp_PopupClass",   "DravonApp_LayeredClass",
                                         "DravonApp_MDIFrameClass", "DravonApp_MDIChildClass" };
    return WindowClassNameOf(kind, names, "DravonApp_WindowClass");
}

unsigned int CApplication::GetWindowSignature(EWindowSignature kind) const
{
    static unsigned int const signatures[] = { 'DaVw', 'DaCo', 'DaRp', 'DaCb' };
    return WindowSignatureOf(kind, signatures, 'DaWi');
}

plat::res::Bundle const* CApplication::GetBundleRef()
{
    // A separate flag records that the lookup was done, so an empty result is remembered too and
    // not looked up again. The returned pointer refers to the member and is valid only while the
    // application lives.
    if (!mMainBundleKnown) {
        mMainBundle = plat::res::Bundle::Main();
        mMainBundleKnown = true;
    }
    return mMainBundle ? &*mMainBundle : nullptr;
}

// Returning true ends the query here; for other commands CProcess decides both the answer and the
// enabled state.
bool CApplication::UpdateHICommand(HICommand const& command, bool& enabled)
{
    if (command.commandID == 'quit' || command.commandID == 'pref') {
        enabled = true;
        return true;
    }
    return CProcess::UpdateHICommand(command, enabled);
}

int CApplication::HandleAppQuit(THandlerInfo const&)
{
    // The result is dropped: the caller gets 0 whether or not the quit command was accepted.
    HandleQuitApplication();
    return 0;
}

void CApplication::DoOpen()
{
    // The process opens first. If menu bar work then throws, the qualified DoClose call undoes
    // that opening without entering an override, and the exception goes on to the caller.
    CProcess::DoOpen();
    try {
        if (CMenuBar* const bar = GetMainMenuBar()) {
            WindowsLayer().DesktopInstallMenuBar(bar);
            WindowsLayer().DesktopUpdateMenuBar(false, true);
        }
    } catch (...) {
        CProcess::DoClose();
        throw;
    }
}

void CApplication::DoClose()
{
    // The bar leaves the desktop before the process closes, so the desktop does not hold it while
    // the process shuts down.
    RemoveMenuBarFromDesktop();
    CProcess::DoClose();
}

void CApplication::RemoveMenuBarFromDesktop()
{
    CMenuBar* const bar = MainMenuBarIfMade();
    // Another owner's menu bar on the desktop is left in place. Both DoClose and the destructor
    // come through here.
    if (bar && WindowsLayer().DesktopMenuBar() == bar)
        WindowsLayer().DesktopRemoveMenuBar();
}

} // namespace Dravon
