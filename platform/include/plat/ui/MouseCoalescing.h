#pragma once

namespace plat::ui {

// Mouse-event coalescing, on as the platform starts (a test starts with it
// off, plat/testing/Loop.h). While it is on, taking a mouse-moved or mouse-dragged event from the
// application's queue takes with it the run of events that follow it there
// at once with the same type, window and modifiers: the program sees the
// last of them, with the deltas of all, as a program that cannot keep up
// with the mouse sees only where it went. Turned off, every move arrives.
bool isMouseCoalescingEnabled();
void setMouseCoalescingEnabled(bool enabled);

} // namespace plat::ui
