// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/theme/ThemeIdentifier.h"

#include <utility>

#include "plat/testing/ThemeIdentifier.h"

namespace plat::theme {

namespace {

// The slot shared by the getter and the overrides, empty until an override fills it.
std::optional<std::string>& chosen()
{
    static std::optional<std::string> identifier;
    return identifier;
}

} // namespace

std::optional<std::string> currentThemeIdentifier()
{
    return chosen();
}

} // namespace plat::theme

namespace plat::testing {

// Keeps the value it replaces, so overrides nest; they must be destroyed in the reverse order of
// their creation.
ThemeIdentifierOverride::ThemeIdentifierOverride(std::optional<std::string> identifier)
    : m_previous(std::exchange(theme::chosen(), std::move(identifier)))
{
}

ThemeIdentifierOverride::~ThemeIdentifierOverride()
{
    theme::chosen() = std::move(m_previous);
}

} // namespace plat::testing
