#pragma once

namespace plat::ui::detail {

// Tells the application's delegate that this process came to the front or
// left it; nothing when no application object exists yet.
void noteActiveChanged(bool active);

// Tells the application's delegate that the screens changed; nothing when
// no application object exists yet.
void noteScreensChanged();

} // namespace plat::ui::detail
