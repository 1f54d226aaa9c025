#pragma once

#include "plat/ui/Point.h"

namespace plat::ui {

class Window;

// The operations a drag offers and a destination takes, with the
// platform's values.
enum DragOperation : unsigned int {
    kDragOperationNone = 0,
    kDragOperationCopy = 1,
    kDragOperationLink = 2,
    kDragOperationGeneric = 4,
    kDragOperationPrivate = 8,
    kDragOperationMove = 16,
    kDragOperationDelete = 32,
    kDragOperationEvery = 0xFFFFFFFFu,
};

// What the platform tells a destination while a drag passes over it: where
// the mouse is, in the destination window's base coordinates (origin at
// the bottom left of its frame), which window that is, and which
// operations the drag's source allows.
struct DraggingInfo {
    Point draggingLocation;
    Window* draggingDestinationWindow { nullptr };
    unsigned int draggingSourceOperationMask { kDragOperationNone };
};

} // namespace plat::ui
