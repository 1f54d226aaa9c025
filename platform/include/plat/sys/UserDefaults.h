#pragma once

#include <optional>
#include <string_view>

// The user's defaults: named preference values the platform keeps for the
// user across programs (such as the double-click interval). The stand-in
// holds none of its own in use; tests set them (plat/testing/UserDefaults.h).
namespace plat::sys {

// The value of `key` read as a number; nothing when the key is absent.
std::optional<double> UserDefaultNumber(std::string_view key);

} // namespace plat::sys
