#include "support/WindowEvents.h"

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"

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
    mRoot.DeliverMouse(*event);
    mRoot.Display();
    if (mAfter)
        mAfter(*event);
}

} // namespace Dravon::test
