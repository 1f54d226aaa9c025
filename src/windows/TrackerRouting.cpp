/*
 * Reaches the current tracker through a local copy of the global shared pointer, so the global may
 * be reset during a call without destroying the object in use. A tracker that has not begun counts
 * as none.
 */
#include "windows/TrackerRouting.h"

#include <memory>

#include "windows/CNonPollingTracker.h"

namespace Dravon {

bool TrackerHasBegun()
{
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    return tracker && tracker->HasBegun();
}

bool TrackerTakesEvent(plat::ui::EventPtr const& event)
{
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    return tracker && tracker->HasBegun() && tracker->ProcessOSMessage(event);
}

void AbortRunningTracker()
{
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    if (tracker && tracker->HasBegun())
        tracker->Abort();
}

} // namespace Dravon
