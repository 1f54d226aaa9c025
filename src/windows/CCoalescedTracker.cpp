/*
 * Replaces the current tracker with the one a click's factory makes, then starts it.
 */
#include "windows/CCoalescedTracker.h"

namespace Dravon {

std::shared_ptr<CNonPollingTracker> CCoalescedTracker::Start(Factory const& factory)
{
    std::shared_ptr<CNonPollingTracker> const tracker = factory();
    if (!tracker)
        return nullptr;
    if (std::shared_ptr<CNonPollingTracker> const previous = gNonPollingTracker;
        previous && previous != tracker && previous->HasBegun()) {
        try {
            previous->Cancel();
        } catch (...) {
        }
    }
    // Made current before Track runs, so code called during tracking already finds the new one.
    gNonPollingTracker = tracker;
    tracker->Track(tracker->GetOriginalClick());
    return tracker;
}

} // namespace Dravon
