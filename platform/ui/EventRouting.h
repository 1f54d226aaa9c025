#pragma once

namespace plat::ui::detail {

// Forgets the window that had the last press.
void resetRouting();

} // namespace plat::ui::detail
