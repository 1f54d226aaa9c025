#pragma once

namespace plat::ui {

// Sounds the system alert. There is no speaker: each beep is counted
// (plat/testing/Beep.h) and nothing else happens.
void Beep();

} // namespace plat::ui
