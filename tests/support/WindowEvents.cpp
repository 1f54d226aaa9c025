/*
 * Turns points of a view into screen points, builds mouse events there and carries them through
 * the application's queue to a test window's root. PostEvent or the scripted user supplies the
 * events, Run takes them off the queue and sends them, and the installed dispatcher passes each to
 * Dispatch. That dispatcher is in place only while a WindowEvents lives, so one must exist before
 * Run if the root is to see the input.
 */
#include "support/WindowEvents.h"

#include "core/PlatformGeometry.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/User.h"
#include "views/CView.h"

namespace Dravon::test {

plat::ui::Point ScreenPointOf(CView const& view, CPointD local)
{
    view.LocalToGlobal(local);
    return TranslateScreenCPointToCG(local);
}

plat::ui::Point ScreenPointOf(CView const& view, double x, double y) { return ScreenPointOf(view, CPointD(x, y)); }

plat::ui::Point ViewPointOf(CView const& view, double x, double y)
{
    CRectL frame;
    view.GetView(frame);
    return ScreenPointOf(view, CPointD(frame.left + x, frame.top + y));
}

plat::ui::Point ScreenMiddleOf(CView const& view)
{
    CRectL frame;
    view.GetView(frame);
    // Dividing by 2.0 keeps halves: edges at 0 and 15 give 7.5, where whole division would give 7.
    return ScreenPointOf(view, (frame.left + frame.right) / 2.0, (frame.top + frame.bottom) / 2.0);
}

plat::ui::EventPtr MouseEventAt(CView const& view, plat::ui::EventType type, CPointD local,
                                plat::ui::ModifierFlags modifiers)
{
    plat::ui::Event event;
    event.type = type;
    event.locationInWindow = ScreenPointOf(view, local);
    event.modifierFlags = modifiers;
    event.clickCount = 1;
    event.timestamp = plat::loop::Clock::now();
    return plat::ui::makeEvent(event);
}

void PostEvent(plat::ui::EventPtr const& event) { plat::ui::Application::shared().postEvent(event, false); }

void ScriptedUserTest::TearDown()
{
    plat::testing::User::clear();
    UITest::TearDown();
}

WindowEvents::WindowEvents(WindowRoot& root) : mRoot(root)
{
    // The dispatcher captures this, so the destructor has to put the earlier one back; nested
    // objects must go in reverse order.
    mPrevious = plat::ui::Application::shared().setEventDispatcher(
        [this](plat::ui::EventPtr const& event) { Dispatch(event); });
}

WindowEvents::~WindowEvents() { plat::ui::Application::shared().setEventDispatcher(std::move(mPrevious)); }

void WindowEvents::Run(double seconds)
{
    plat::ui::Application& application = plat::ui::Application::shared();
    // The deadline is fixed once, so a stream of events does not extend the run.
    double const until = plat::loop::Clock::now() + seconds;
    while (plat::ui::EventPtr const event
           = application.nextEvent(plat::ui::kEventMaskAny, until, plat::loop::kDefaultMode, true))
        application.sendEvent(event);
}

void WindowEvents::Dispatch(plat::ui::EventPtr const& event)
{
    mRoot.DeliverMouse(*event);
    mRoot.Display();
    if (mAfter)
        mAfter(*event);
}

} // namespace Dravon::test
