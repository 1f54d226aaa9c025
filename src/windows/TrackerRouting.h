#pragma once

#include "plat/ui/Event.h"

namespace Dravon {

// The current event-driven tracker (CNonPollingTracker::gNonPollingTracker)
// as the window's platform side reaches it; each call holds the tracker for
// its length, so a tracker that ends meanwhile goes only afterwards.

// Whether a current event-driven tracker has begun tracking.
bool TrackerHasBegun();
// Hands the event to the current event-driven tracker once it has begun
// tracking; whether the tracker took it.
bool TrackerTakesEvent(plat::ui::EventPtr const& event);
// Ends the current event-driven tracker as cancelled once it has begun
// tracking (its window stops being key or main).
void AbortRunningTracker();

} // namespace Dravon
