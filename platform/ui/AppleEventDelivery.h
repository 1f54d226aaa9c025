#pragma once

namespace plat::ui::detail {

// Hands every Apple event queued for this process to its handler, first
// queued first; events sent while one is handled are delivered in the same
// call. The application's loops call it as they take events.
void deliverAppleEvents();

// Forgets the queued events, the record of deliveries and sendings, and
// every handler.
void resetAppleEvents();

} // namespace plat::ui::detail
