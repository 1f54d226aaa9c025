#pragma once

#include <optional>
#include <string>

namespace plat::theme {

// The identifier of the appearance the user chose for the platform's
// controls, a reverse-domain name. The stand-in has no appearances of its
// own: none, unless a test sets one (plat/testing/ThemeIdentifier.h).
std::optional<std::string> currentThemeIdentifier();

} // namespace plat::theme
