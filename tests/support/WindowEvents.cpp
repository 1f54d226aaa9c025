#include "support/WindowEvents.h"

#include "graphics/CSaveGraphicsPort.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Dravon::test {

WindowEvents::WindowEvents(WindowRoot& root) : mRoot(root)
{
    mPrevious = plat::ui::Application::shared().setEventDispatcher(
        [this](plat::ui::EventPtr const& event) { Dispatch(event); });
}

WindowEvents::~WindowEvents() { plat::ui::Application::shared().setEventDispatcher(std::move(mPrevious)); }

void WindowEvents::Run(double seconds)
{
    plat::ui::Application& application = plat::ui::Application::shared();
    double const until = plat::loop::Clock::now() + seconds;
    while (plat::ui::EventPtr const event
           = application.nextEvent(plat::ui::kEventMaskAny, until, plat::loop::kDefaultMode, true))
        application.sendEvent(event);
}

void WindowEvents::Dispatch(plat::ui::EventPtr const& event)
{
    using enum plat::ui::EventType;
    if (std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
        tracker && tracker->HasBegun()) {
        tracker->ProcessOSMessage(event);
    } else if (plat::ui::eventIsOneOf(
                   *event, { LeftMouseDown, RightMouseDown, OtherMouseDown, LeftMouseUp, RightMouseUp, OtherMouseUp })) {
        bool const press = plat::ui::eventIsOneOf(*event, { LeftMouseDown, RightMouseDown, OtherMouseDown });
        CMouseClick click(*event, press ? kMsg_MouseDown : kMsg_MouseUp);
        CPointD where = click.Where();
        mRoot.GlobalToLocal(where);
        click.SetWhere(where);
        CSaveGraphicsPort const save(&mRoot);
        mRoot.OrientAndClipAll();
        press ? mRoot.ClickView(click) : mRoot.MouseUpView(click);
    } else if (plat::ui::eventIsOneOf(*event, { MouseMoved, LeftMouseDragged, RightMouseDragged, OtherMouseDragged })) {
        CMouseState state(*event);
        CPointD where = state.Where();
        mRoot.GlobalToLocal(where);
        state.SetWhere(where);
        mRoot.MouseInView(state);
    }
    mRoot.Display();
    if (mAfter)
        mAfter(*event);
}

} // namespace Dravon::test
