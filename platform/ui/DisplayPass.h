#pragma once

namespace plat::ui::detail {

// Makes sure the display pass runs the next time a loop is about to wait
// (plat/ui/View.h): a view was marked, or a window with marked views came
// on screen.
void scheduleDisplay();

// Draws the marked rectangles of the content views of the windows on
// screen, front to back.
void displayWindows();

} // namespace plat::ui::detail
