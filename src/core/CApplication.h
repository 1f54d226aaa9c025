#pragma once

#include <optional>

#include "core/CProcess.h"
#include "plat/res/Bundle.h"

namespace Dravon {

class CAppleEventMessage;
class CDocument;
class CFile;
class CWindow;

// The framework as a stand-alone application: the process object of a
// program whose main is the framework's (ApplicationMain). It keeps the
// command line and the main result, follows the current document, and
// answers the five requests every application gets from the system as Apple
// events:
//
//   'aevt' 'oapp'  open application    HandleOpenApplication
//          'rapp'  reopen              HandleReopenApplication
//          'odoc'  open documents      HandleOpenFile, once per file
//          'pdoc'  print documents     HandlePrintFile, once per file
//          'quit'  quit                HandleQuitApplication
//
// The events reach it as CAppleEventMessages through the process's delegate
// and the bullseye (HandleApple). A request is carried out only when the
// handler has read everything the event carries (GotRequiredParams); it is
// answered as handled in every case.
//
// The program supplies the application through the factory Create; a build
// without an application (the plug-in bundle) answers null there.
class CApplication : public CProcess {
public:
    CApplication();
    ~CApplication() override;

    // The application; null before it is made and after it is gone.
    static CApplication* Get();
    // The factory that main asks for the application.
    static CApplication* Create();

    // The command line main was given.
    static int GetArgc();
    static char** GetArgv();
    static void SetArgs(int argc, char** argv);
    // Null: there is no command line as one text.
    static char const* GetCmndLine() { return nullptr; }
    // What main answers; 0 until set.
    static int GetMainResult();
    static void SetMainResult(int result);

    plat::ui::Window* OSWindowOwner() const override;
    virtual CDocument* GetCurrentDocument() const { return mCurrentDocument; }
    // Tells CurrentDocumentChanged when the document differs.
    virtual void SetCurrentDocument(CDocument* document);
    // Brings the document's window to the front.
    virtual void SelectDocument(CDocument* document);
    // The document is going away: it is no longer current.
    virtual void VoidDocument(CDocument* document);
    virtual void HandleOpenApplication() {}
    // Brings the current document's window back when it is collapsed.
    virtual void HandleReopenApplication();
    // Sends the quit command to the bullseye; answers its answer.
    virtual bool HandleQuitApplication();
    virtual void HandleOpenFile(CFile const& file) {}
    virtual void HandlePrintFile(CFile const& file) {}
    virtual bool InitInstance() { return true; }
    virtual void Initialize() {}
    // Runs the application (CExecutable::Run) until it closes.
    virtual void Start();
    virtual void Exit() {}
    // InitInstance; when it agrees, Initialize, Start and Exit. An exception
    // is reported and ends Main.
    virtual void Main();
    virtual bool HandleAEOpenApplication(CAppleEventMessage const& message);
    virtual bool HandleAEQuitApplication(CAppleEventMessage const& message);
    virtual bool HandleAEOpenDocuments(CAppleEventMessage const& message);
    virtual bool HandleAEPrintDocuments(CAppleEventMessage const& message);
    virtual bool HandleAEReopenApplication(CAppleEventMessage const& message);
    // The five core events to their handlers; everything else to the
    // messenger's default.
    bool HandleApple(CAppleEventMessage const& message) override;
    virtual void CurrentDocumentChanged(CDocument* newDocument, CDocument* oldDocument) {}

    CExecutable* DefaultWindowOwner() const override;
    CExecutable* DefaultFloaterOwner() const override;
    CExecutable* DefaultDocModalOwner() override;
    CExecutable* DefaultDocumentOwner() const override;

    char const* GetWindowClassName(EWindowClass kind) const override;
    unsigned int GetWindowSignature(EWindowSignature kind) const override;
    int GetFontTheme() const override { return 1; }
    // The application's bundle is the program's own (the main bundle).
    plat::res::Bundle const* GetBundleRef() override;
    // Quit and Preferences are always enabled.
    bool UpdateHICommand(HICommand const& command, bool& enabled) override;
    int HandleAppQuit(THandlerInfo const& info) override;

protected:
    // Installs the main menu bar in the desktop; an exception closes the
    // executable again.
    void DoOpen() override;
    // Takes the menu bar out of the desktop when it is the application's.
    void DoClose() override;

private:
    using FileHandler = void (CApplication::*)(CFile const&);
    // Hands each file of the event's direct parameter to `handler`.
    void HandleDocuments(CAppleEventMessage const& message, FileHandler handler);
    CWindow* CurrentDocumentWindow() const;
    void RemoveMenuBarFromDesktop();

    CDocument* mCurrentDocument = nullptr;
    std::optional<plat::res::Bundle> mMainBundle;
    bool mMainBundleKnown = false;
};

// The framework's main: starts the framework, runs the application the
// factory gives (CApplication::Create) and shuts the framework down;
// answers the main result. A program's main is this and nothing else.
int ApplicationMain(int argc, char** argv);

} // namespace Dravon
