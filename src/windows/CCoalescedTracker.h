#pragma once

#include <functional>
#include <memory>

#include "windows/CNonPollingTracker.h"

namespace Dravon {

// The event-driven tracker that views and controls derive from, and the
// start of the click-to-tracker pattern: the click handler gives Start a
// factory that makes the tracker in shared ownership, configures it and
// sets the click as its original click.
class CCoalescedTracker : public CNonPollingTracker {
public:
    using CNonPollingTracker::CNonPollingTracker;

    using Factory = std::function<std::shared_ptr<CNonPollingTracker>()>;

    // Makes the tracker (an empty factory raises std::bad_function_call),
    // makes it the current tracker and starts it (Track with its original
    // click); answers it, the caller's to keep or drop. A current tracker
    // that had begun is cancelled first, so that it ends as it should,
    // whatever it throws then; one that had not is only let go. A factory
    // that makes nothing starts nothing.
    static std::shared_ptr<CNonPollingTracker> Start(Factory const& factory);
};

} // namespace Dravon
