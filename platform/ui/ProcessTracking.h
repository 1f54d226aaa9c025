#pragma once

namespace plat::ui::detail {

// Forgets the launched processes and puts this process in front, without
// telling anyone.
void resetProcesses();

} // namespace plat::ui::detail
