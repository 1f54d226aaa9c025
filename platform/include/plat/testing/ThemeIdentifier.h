#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <optional>
#include <string>

namespace plat::testing {

// While one lives the theme answers this identifier (none: no identifier);
// the one before comes back when it goes.
class ThemeIdentifierOverride {
public:
    explicit ThemeIdentifierOverride(std::optional<std::string> identifier);
    ~ThemeIdentifierOverride();
    ThemeIdentifierOverride(ThemeIdentifierOverride const&) = delete;
    ThemeIdentifierOverride& operator=(ThemeIdentifierOverride const&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace plat::testing
