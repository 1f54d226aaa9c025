#pragma once

#include <optional>
#include <vector>

#include "plat/ui/Event.h"
#include "plat/ui/Point.h"

namespace plat::ui::detail {

// A drag from the scripted user: the screen points the pointer visits in
// order with the modifiers held, and how the drag ends there.
struct DragScript {
    enum class End { Drop, Cancel, Trash };
    std::vector<Point> path;
    End end;
    ModifierFlags modifiers;
};

// Takes the scripted user's next action when it is a drag; none otherwise
// (the script is left as it is).
std::optional<DragScript> takeDragScript();

} // namespace plat::ui::detail
