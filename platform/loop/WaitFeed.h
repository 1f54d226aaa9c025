#pragma once

// Scripted input reaches a loop when the loop would wait, as a real user's
// input reaches a program while it waits for it. The scripted user installs
// the feed; the run loop asks it before every wait.

namespace plat::loop::detail {

// Returns true when it queued input (the loop then does not wait). Otherwise
// it lowers `holdUntil` to the time it wants to be asked again, when it holds
// the script for a scripted pause.
using WaitFeed = bool (*)(double now, double& holdUntil);

void setWaitFeed(WaitFeed feed);

} // namespace plat::loop::detail
