#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is for tests and tools only"
#endif

#include <optional>
#include <string>

namespace plat::testing {

// Closes every resource file but the system one, frees all resource handles,
// makes the system file current and clears the last error.
void CloseAllResourceFiles();

// Makes Bundle::Containing answer as if every address lay in the shared
// object at `executable` (which need not exist); empty restores the real
// lookup.
void SetBundleExecutable(std::optional<std::string> executable);

// Makes Bundle::Main answer the bundle of the program at `executable` (which
// need not exist); empty restores the real one.
void SetMainBundleExecutable(std::optional<std::string> executable);

} // namespace plat::testing
