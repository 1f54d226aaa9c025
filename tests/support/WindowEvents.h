#pragma once

// The window's side of input for tests of views and controls that follow
// the mouse: scripted input goes through the application's queue to a root
// as a framework window hands it on.

#include <functional>

#include "core/CPointD.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "support/WindowRoot.h"

namespace Dravon {
class CView;
}

namespace Dravon::test {

// A point of a view's coordinates on the screen (y up from the bottom).
plat::ui::Point ScreenPointOf(CView const& view, CPointD local);
plat::ui::Point ScreenPointOf(CView const& view, double x, double y);
// A point (x, y) from the top left of a view's view rectangle on the
// screen.
plat::ui::Point ViewPointOf(CView const& view, double x, double y);
// The middle of a view's view rectangle on the screen.
plat::ui::Point ScreenMiddleOf(CView const& view);
// A mouse event of the type at a point of the view, with the modifiers,
// one click, stamped now on the clock.
plat::ui::EventPtr MouseEventAt(CView const& view, plat::ui::EventType type, CPointD local,
                                plat::ui::ModifierFlags modifiers = 0);
// Puts an event at the end of the application's queue.
void PostEvent(plat::ui::EventPtr const& event);

// Each test whose scripted user drives the windows: the user forgets what
// is left of its script before the framework goes.
class ScriptedUserTest : public UITest {
protected:
    void TearDown() override;
};

// While it lives it is the application's dispatcher: each event goes to
// the root as its window hands it on (WindowRoot::DeliverMouse), and the
// window is displayed after each, as its display pass would.
class WindowEvents {
public:
    explicit WindowEvents(WindowRoot& root);
    ~WindowEvents();
    WindowEvents(WindowEvents const&) = delete;
    WindowEvents& operator=(WindowEvents const&) = delete;

    // Runs the application's events for this long on the clock: the
    // scripted user's input arrives as the loop waits, and timers fire.
    static void Run(double seconds);

    // Called with each event once it was handed on and the window
    // displayed: a test looks at the window in the middle of a gesture.
    void AfterEach(std::function<void(plat::ui::Event const&)> hook) { mAfter = std::move(hook); }

private:
    void Dispatch(plat::ui::EventPtr const& event);

    WindowRoot& mRoot;
    plat::ui::Application::EventDispatcher mPrevious;
    std::function<void(plat::ui::Event const&)> mAfter;
};

} // namespace Dravon::test
