#include "windows/TrackerRouting.h"

#include <memory>

#include "windows/CTracker.h"

namespace Dravon {

bool TrackerHasBegun()
{
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    return tracker && tracker->IsTracking();
}

bool TrackerTakesEvent(plat::ui::EventPtr const&)
{
    return false;
}

void AbortRunningTracker()
{
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    if (tracker && tracker->IsTracking())
        tracker->Abort();
}

} // namespace Dravon
