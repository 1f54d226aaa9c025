/*
 * Runs CApplication with the window layer in place and checks what reaches the shared CDesktop and
 * the platform windows. Opening and closing an application installs and removes its menu bar on
 * the desktop, the current document supplies the window to own and bring back, and the file panel
 * and screen changes show up in the desktop's modal state and monitor count. The desktop is a
 * shared service, so the fixture disposes of all services before and after each test.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CAppleEvent.h"
#include "core/CApplication.h"
#include "core/CDocument.h"
#include "core/CMessage.h"
#include "core/CNavigator.h"
#include "core/CService.h"
#include "plat/testing/Screens.h"
#include "plat/ui/AppleEvent.h"
#include "plat/ui/Application.h"
#include "plat/ui/ApplicationDelegate.h"
#include "plat/ui/Window.h"
#include "windows/CDesktop.h"
#include "windows/CMenuBar.h"
#include "windows/CountingBar.h"
#include "windows/CWindow.h"

// The stand-alone application, its documents and the file dialog settings
// with the window layer in place: the desktop's menu bar and modal state,
// document windows.
namespace Dravon {
namespace {

using test::CountingBar;

class BarApplication : public CApplication {
public:
    CountingBar* bar = nullptr;

protected:
    CMenuBarPtr MakeMainMenuBar() override
    {
        // Ownership goes out with the returned CMenuBarPtr. The bar member is a plain pointer for
        // the checks and must not be followed once the application has let the bar go.
        auto made = std::make_unique<CountingBar>();
        bar = made.get();
        return CMenuBarPtr(made.release());
    }
};

class DocumentWindow : public CWindow {
public:
    explicit DocumentWindow(CExecutable* owner)
        : CWindow(owner, kWin_Document, kWin_CanMove | kWin_CanTarget, CWindowState(), CObjID(), false)
    {
    }
};

class WindowDocument : public CDocument {
public:
    // The window takes this document as its owner and is held by value, so it is destroyed before
    // the CDocument part it refers to.
    explicit WindowDocument(CExecutable* owner) : CDocument(owner, CObjID(), false), window(this) {}
    CWindow* GetDocumentWindow() const override { return const_cast<DocumentWindow*>(&window); }
    DocumentWindow window;
};

class ApplicationWindows : public testing::Test {
protected:
    ApplicationWindows() { CService::DisposeAll(); }
    ~ApplicationWindows() override { CService::DisposeAll(); }

    // Asks without creating a desktop, so null means either that there is no desktop or that it
    // has no bar.
    static CMenuBar* Installed()
    {
        CDesktop const* const desktop = CDesktop::Get(false);
        return desktop ? desktop->GetMenuBar() : nullptr;
    }
};

TEST_F(ApplicationWindows, OpeningInstallsTheMenuBarAndClosingTakesItAway)
{
    BarApplication application;
    application.Open();
    ASSERT_NE(application.bar, nullptr);
    EXPECT_EQ(Installed(), application.bar);
    EXPECT_EQ(application.bar->updates, (std::vector<std::pair<bool, bool>> { { false, true } }));

    application.Close();
    EXPECT_EQ(Installed(), nullptr);

    // Another bar installed meanwhile stays.
    CountingBar other;
    application.Open();
    CDesktop::Get(true)->InstallMenuBar(&other);
    application.Close();
    EXPECT_EQ(Installed(), &other);
    // This bar is a local and closing the application left it installed, so it has to come off the
    // desktop before it is destroyed.
    CDesktop::Get(true)->RemoveMenuBar();
}

TEST_F(ApplicationWindows, AnApplicationDeletedWhileOpenTakesItsMenuBarAlong)
{
    {
        BarApplication application;
        application.Open();
        EXPECT_NE(Installed(), nullptr);
    }
    EXPECT_EQ(Installed(), nullptr);
}

TEST_F(ApplicationWindows, TheCurrentDocumentsWindowIsTheOneToOwnAndToBringBack)
{
    CApplication application;
    WindowDocument document(&application);
    document.window.OpenFromResourceName("Document.lyxa");
    plat::ui::Window* const native = document.window.GetOSWindow();
    ASSERT_NE(native, nullptr);

    EXPECT_EQ(application.OSWindowOwner(), nullptr);
    application.SetCurrentDocument(&document);
    EXPECT_EQ(application.OSWindowOwner(), native);
    EXPECT_EQ(document.OSWindowOwner(), native);

    // Reopening brings a collapsed window back, and only such a one.
    native->miniaturize();
    plat::ui::AEDesc const reopen = plat::ui::AEDesc::makeAppleEvent(
        plat::ui::kCoreEventClass, plat::ui::kReopenApplication, plat::ui::ProcessManager::currentProcess());
    CAppleEvent event(&reopen);
    EXPECT_TRUE(application.HandleApple(CAppleEventMessage('aevt', 'rapp', &event, nullptr)));
    EXPECT_FALSE(native->isMiniaturized());
    EXPECT_FALSE(native->isKeyWindow()) << "bringing back is not selecting";

    native->orderOut();
    application.SelectDocument(&document);
    EXPECT_TRUE(native->isKeyWindow());
    // Ends the selection while the document still exists: it was declared after the application
    // and is destroyed first.
    application.SelectDocument(nullptr);
}

TEST_F(ApplicationWindows, TheFilePanelPutsTheDesktopInItsModalState)
{
    CApplication application;
    EXPECT_FALSE(CDesktop::Get(true)->InModalState());
    {
        // The object's lifetime is the modal state: construction sets the open flag and enters the
        // state, destruction undoes both.
        CExternalNavigator const outer;
        EXPECT_TRUE(CNavigator::sNavIsOpen);
        EXPECT_TRUE(CDesktop::Get(false)->InModalState());
    }
    EXPECT_FALSE(CNavigator::sNavIsOpen);
    EXPECT_FALSE(CDesktop::Get(false)->InModalState());
}

TEST_F(ApplicationWindows, ChangedScreensReachTheDesktopThroughTheDelegate)
{
    CApplication application;
    CDesktop* const desktop = CDesktop::Get(true);
    plat::ui::Screen const main = plat::ui::Screen::mainScreen();
    {
        // Three copies of one screen are enough, as only the count is checked. UpdateMonitors is
        // not called here: with an application alive the change reaches the desktop by itself, and
        // so does the return to one screen when the scope ends.
        plat::testing::ScreenConfiguration const three({ main, main, main });
        EXPECT_EQ(desktop->MonitorCount(), 3u);
    }
    EXPECT_EQ(desktop->MonitorCount(), 1u);
}

} // namespace
} // namespace Dravon
