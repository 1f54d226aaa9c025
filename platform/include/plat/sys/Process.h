#pragma once

#include <string>

namespace plat::sys {

// The running application's name as the user sees it: the file name of the
// program the process runs (the host program, or a test executable).
std::string ProcessName();

} // namespace plat::sys
