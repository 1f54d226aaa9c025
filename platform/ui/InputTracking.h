#pragma once

#include "plat/ui/Event.h"

namespace plat::ui::detail {

// Brings the live input state up to date with an event the application has
// taken from its queue.
void trackInput(Event const& event);

void resetInput();

} // namespace plat::ui::detail
