#pragma once

namespace plat::ui::detail {

// Empties every pasteboard (a test's fresh start).
void resetPasteboards();

} // namespace plat::ui::detail
