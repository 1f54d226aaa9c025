// A window's life: built, opened and displayed, shown and hidden, selected,
// run modally, closed, disposed, suspended and resumed.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "core/CApplication.h"
#include "core/CMessage.h"
#include "core/CService.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Processes.h"
#include "plat/ui/Application.h"
#include "plat/ui/ProcessManager.h"
#include "views/CPane.h"
#include "windows/CDesktop.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using plat::ui::ProcessManager;
using test::After;
using test::Bounds;
using test::TestWindow;

// Takes windows through building, opening, hiding, modal runs, closing and suspending, and checks
// both the framework's flags and the platform window beneath. The TestWindow objects live on the
// stack, and their builds and disposes counters show whether a step really ran or was passed over.
// Modal state is kept in two places that have to agree in the end: the desktop's depth and the
// platform application's own modalDepth. Tests that enter a modal loop set a delayed closure
// first, because the loop blocks until something inside it marks the window as closing.
class CWindowLifecycleTest : public test::WindowsTest {
protected:

    static int ModalDepth() { return CDesktop::Get(true)->ModalDepth(); }
};

// The target and bullseye features matter as much as moving: the tests below that expect IsTarget
// or IsBullseye rely on them.
constexpr unsigned int kMovable = kWin_CanMove | kWin_CanTarget | kWin_CanBullseye;

TEST_F(CWindowLifecycleTest, BuildingAndDisposingHappenOnce)
{
    // Constructing makes no platform window, so the first DisposeWindow finds nothing and the
    // counter stays at 0.
    TestWindow window(kWin_Document, kMovable);
    window.DisposeWindow();
    EXPECT_EQ(window.disposes, 0) << "nothing to dispose";
    window.BuildWindow();
    // Kept to show that a second BuildWindow leaves the same platform window in place instead of
    // making another.
    plat::ui::Window* const native = window.GetOSWindow();
    window.BuildWindow();
    EXPECT_EQ(window.builds, 1);
    EXPECT_EQ(window.GetOSWindow(), native);
    window.DisposeWindow();
    window.DisposeWindow();
    EXPECT_EQ(window.disposes, 1);
    EXPECT_EQ(window.GetOSWindow(), nullptr);
}

TEST_F(CWindowLifecycleTest, AFailingBuildDisposesWhatWasMadeAndOpeningFails)
{
    TestWindow window(kWin_Document, kMovable);
    window.failBuild = true;
    // The error reaches the caller, but only after the half-made window is cleaned up. The dispose
    // count of 1 proves there was something to clean up, since disposing an unbuilt window leaves
    // it at 0.
    EXPECT_THROW(window.BuildWindow(), CSystemError);
    EXPECT_EQ(window.GetOSWindow(), nullptr);
    EXPECT_EQ(window.disposes, 1);
    // Open builds a window that has none, so the same failure passes through it and the window
    // must not count as open.
    EXPECT_THROW(window.Open(), CSystemError);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.GetOSWindow(), nullptr);
    // A failed build leaves the object usable: the same window opens once building succeeds.
    window.failBuild = false;
    window.Open();
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.GetOSWindow()->isVisible());
}

// Open builds and displays: shown in front, active and the target, the
// focus on the first tab stop of the views made once the window was built.
TEST_F(CWindowLifecycleTest, OpeningDisplaysTheWindowAndFocusesItsFirstTabStop)
{
    TestWindow window(kWin_Document, kMovable | kWin_CanSize, CWindowState(EWindowState(1), CRectL(100, 100, 300, 200)));
    // Built by hand so that the panes exist before Open looks for a tab stop; Open then goes on
    // with this window.
    window.BuildWindow();
    // Made first but without the tab stop flag, so the focus landing on the next pane shows that
    // the search skips it.
    new CPane(window, CRectL(10, 10, 50, 30), 0, 0, CObjID("plain"));
    auto* const first = new CPane(window, CRectL(10, 40, 50, 60), CView::kView_TabStop, 0, CObjID("first"));
    new CPane(window, CRectL(10, 70, 50, 90), CView::kView_TabStop, 0, CObjID("second"));
    window.Open();
    plat::ui::Window* const native = window.GetOSWindow();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(native->isVisible());
    EXPECT_TRUE(window.IsActive());
    EXPECT_TRUE(window.IsSelected());
    EXPECT_TRUE(window.IsDisplayOpened());
    EXPECT_TRUE(window.IsInitialized());
    EXPECT_TRUE(first->IsBullseye());
    // Target and bullseye are separate: the window is the target while a pane inside it holds the
    // focus.
    EXPECT_TRUE(window.IsTarget());

    // Hidden, it gives up target and bullseye and remembers where it was.
    window.Hide();
    EXPECT_FALSE(native->isVisible());
    EXPECT_FALSE(window.IsActive());
    EXPECT_FALSE(window.CanTarget());
    CWindowState state;
    window.GetWindowState(state);
    EXPECT_EQ(state.GetState(), EWindowState(1));
    EXPECT_EQ(state.LastBounds(), CRectL(100, 100, 300, 200));
    // LastBounds is the content alone. UserBounds adds the title bar of 22 above it, so the top is
    // 100 - 22 = 78 and the other three edges stay.
    EXPECT_EQ(state.UserBounds(), CRectL(100, 78, 300, 200)) << "the frame, title bar and all";

    // Select shows it again; behind another window it is made the key
    // window in front.
    window.Select();
    EXPECT_TRUE(native->isVisible());
    // Opening a second window takes the selection away from the first, which sets up the next
    // Select.
    TestWindow other(kWin_Document, kMovable);
    other.Open();
    EXPECT_FALSE(window.IsSelected());
    window.Select();
    EXPECT_TRUE(native->isKeyWindow());
    EXPECT_TRUE(window.IsSelected());
}

// A window without tab stops that may be the bullseye takes the focus
// itself.
TEST_F(CWindowLifecycleTest, WithoutATabStopTheWindowTakesTheFocus)
{
    TestWindow window(kWin_Document, kMovable);
    window.Open();
    EXPECT_TRUE(window.IsBullseye());
}

TEST_F(CWindowLifecycleTest, AWindowOpenedHiddenIsBuiltButNotShown)
{
    TestWindow window(kWin_Document, kMovable | kWin_OpenHidden);
    window.Open();
    // An assertion that stops the test, because the pointer is dereferenced below.
    ASSERT_NE(window.GetOSWindow(), nullptr);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.GetOSWindow()->isVisible());
    EXPECT_FALSE(window.IsDisplayOpened());
}

TEST_F(CWindowLifecycleTest, ShowingAModalWindowTwiceTakesOneModalLevel)
{
    TestWindow dialog(kWin_Dialog, kMovable);
    dialog.BuildWindow();
    dialog.Show();
    // The second Show must not take another level. kOptModalLevel records that this window already
    // holds one, so the depth stays at 1.
    dialog.Show();
    EXPECT_EQ(ModalDepth(), 1);
    EXPECT_TRUE(dialog.HasOption(CWindow::kOptModalLevel));
    dialog.Hide();
    EXPECT_EQ(ModalDepth(), 0);
    // A level is given back once only; a second Hide must not push the depth below 0.
    dialog.Hide();
    EXPECT_EQ(ModalDepth(), 0);
    dialog.Show();
    EXPECT_EQ(ModalDepth(), 1);
    // Disposed while shown: without the implied hide the desktop would stay in a modal state with
    // no window left to end it.
    dialog.DisposeWindow();
    EXPECT_EQ(ModalDepth(), 0) << "disposing hides";
}

// A modal window over a framework owner is the owner's child.
TEST_F(CWindowLifecycleTest, AModalWindowIsAttachedToItsOwnerWhileShown)
{
    TestWindow owner(kWin_Document, kMovable);
    owner.Open();
    // Declared after its owner and so destroyed before it, which keeps the owner pointer valid for
    // the dialog's whole life.
    TestWindow dialog(kWin_Dialog, kMovable, CWindowState(), &owner);
    dialog.Open();
    EXPECT_EQ(dialog.GetOSWindow()->parentWindow(), owner.GetOSWindow());
    EXPECT_TRUE(dialog.GetOSWindow()->isVisible());
    dialog.Hide();
    EXPECT_EQ(dialog.GetOSWindow()->parentWindow(), nullptr);
}

TEST_F(CWindowLifecycleTest, SetClosingEndsAModalRunWithCodeOne)
{
    TestWindow dialog(kWin_Dialog, kMovable);
    dialog.Open();
    // Has to be set up before runModal, which does not return until the closure marks the dialog
    // as closing.
    After const close(0.5, [&] { dialog.SetClosing(true); });
    EXPECT_EQ(plat::ui::Application::shared().runModal(dialog.GetOSWindow()), 1);
    dialog.Close();

    // Run: open, the modal loop until closing, closed and disposed.
    TestWindow other(kWin_Dialog, kMovable);
    After const closeOther(0.5, [&] { other.SetClosing(true); });
    other.Run();
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(other.GetOSWindow(), nullptr);
    // Both counts must return to zero: the platform's modal loops and the desktop's modal levels.
    EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);
    EXPECT_EQ(ModalDepth(), 0);
}

TEST_F(CWindowLifecycleTest, RunningAWindowThatIsAlreadyTheModalWindowReturnsAtOnce)
{
    TestWindow dialog(kWin_Dialog, kMovable);
    dialog.Open();
    bool returned = false;
    // Runs inside the modal loop started below. If RunExecute began a second loop for the same
    // window, it would wait for a SetClosing that comes only after it, and returned would stay
    // false.
    After const nested(0.5, [&] {
        dialog.RunExecute();
        returned = true;
        dialog.SetClosing(true);
    });
    EXPECT_EQ(plat::ui::Application::shared().runModal(dialog.GetOSWindow()), 1);
    EXPECT_TRUE(returned);
}

TEST_F(CWindowLifecycleTest, TheCloseBoxClosesTheWindow)
{
    // Declared before the window that has it as owner, so it outlives that window.
    CApplication application;
    TestWindow window(kWin_Document, kMovable, CWindowState(), &application);
    window.Open();
    // The command is taken and only marks the window as closing; the window is still there and
    // still the target. An unknown command gives false and is left for others.
    EXPECT_TRUE(window.ReceiveCommand(CCommandMessage(nullptr, kID_CloseBox)));
    EXPECT_TRUE(window.IsClosing());
    EXPECT_FALSE(window.ReceiveCommand(CCommandMessage(nullptr, CObjID("Test/Other"))));
    // Closing is confirmed when the window gives up the target.
    EXPECT_TRUE(window.IsTarget());
    EXPECT_TRUE(window.ConfirmClose());
    EXPECT_FALSE(window.IsTarget());
}

TEST_F(CWindowLifecycleTest, HidingAFullScreenWindowSavesItAndReturnsToNormal)
{
    TestWindow window(kWin_Document, kWin_CanMove | kWin_CanSize | kWin_HasSizeBox,
                      CWindowState(EWindowState(1), CRectL(100, 100, 500, 400)));
    window.Open();
    window.FullScreen(false);
    window.Hide();
    EXPECT_FALSE(window.IsFullScreen());
    // Hide leaves full screen, so the window itself is back at its earlier bounds although the
    // saved state still says otherwise.
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 500, 400));
    CWindowState state;
    window.GetWindowState(state);
    // The window began in state 1. State 4 is recorded before the return to normal, and this is
    // what lets the later Show restore full screen.
    EXPECT_EQ(state.GetState(), EWindowState(4));
    EXPECT_EQ(state.UserBounds(), CRectL(100, 100, 500, 400)) << "the bounds before full screen";
    // Shown again, it is full screen again.
    window.Show();
    EXPECT_TRUE(window.IsFullScreen());
}

// An alert brings this process to the front and gives the front back when
// it closes; opened hidden, it leaves the front alone.
TEST_F(CWindowLifecycleTest, AnAlertTakesTheFrontWhileItShows)
{
    CApplication application;
    // Another process is put in front first, so that there is a front to take and to give back.
    ProcessManager::setFrontProcess(plat::testing::Processes::launch());
    plat::ui::ProcessSerialNumber const other = ProcessManager::frontProcess();

    TestWindow hidden(kWin_Alert, kWin_OpenHidden);
    hidden.Open();
    EXPECT_EQ(ProcessManager::frontProcess(), other);
    // A hidden alert saves no process, so its Close has nothing to put back in front.
    EXPECT_EQ(hidden.GetSavedFrontProcess(), plat::ui::ProcessSerialNumber());
    hidden.Close();
    EXPECT_EQ(ProcessManager::frontProcess(), other);

    TestWindow alert(kWin_Alert, 0);
    alert.Open();
    EXPECT_EQ(ProcessManager::frontProcess(), ProcessManager::currentProcess());
    EXPECT_EQ(alert.GetSavedFrontProcess(), other);
    alert.Close();
    EXPECT_EQ(ProcessManager::frontProcess(), other);
}

TEST_F(CWindowLifecycleTest, SuspendingHidesFloatersAndResumingBringsThemBack)
{
    TestWindow palette(kWin_Palette, kMovable);
    TestWindow document(kWin_Document, kMovable);
    TestWindow utility(11, kMovable);
    for (TestWindow* w : {&palette, &document, &utility}) {
        w->Open();
        w->Activate();
    }
    // Suspend treats the three kinds differently: the palette is hidden and deactivated, the
    // document only deactivated, and the utility window (class 11) neither.
    for (TestWindow* w : {&palette, &document, &utility})
        w->Suspend();
    EXPECT_FALSE(palette.IsVisible());
    EXPECT_FALSE(palette.IsActive());
    EXPECT_TRUE(document.IsVisible());
    EXPECT_FALSE(document.IsActive());
    EXPECT_TRUE(utility.IsVisible());
    EXPECT_TRUE(utility.IsActive()) << "utility windows are left alone";
    for (TestWindow* w : {&palette, &document, &utility})
        w->Resume(true);
    EXPECT_TRUE(palette.IsVisible());
    EXPECT_TRUE(palette.IsActive());
    EXPECT_TRUE(document.IsActive());
    // Resume has to clear these marks, or the palette would still count as suspended after it is
    // back.
    EXPECT_FALSE(palette.HasOption(CWindow::kOptSuspendHidden | CWindow::kOptSuspendDeactivated));
}

} // namespace
} // namespace Dravon
