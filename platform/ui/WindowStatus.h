#pragma once

namespace plat::ui::detail {

// Hands key and main status, when no window holds them, to the windows on
// screen that may take them, as a window leaving the screen hands on its
// own (plat/ui/Window.h).
void handOnStatus();

} // namespace plat::ui::detail
