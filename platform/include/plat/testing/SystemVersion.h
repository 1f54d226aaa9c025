#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <optional>

#include "plat/sys/SystemVersion.h"

namespace plat::testing {

// While one lives the process information reports this version (none: the
// information is unavailable); the version before comes back when it goes.
class SystemVersionOverride {
public:
    explicit SystemVersionOverride(std::optional<sys::SystemVersion> version);
    ~SystemVersionOverride();
    SystemVersionOverride(SystemVersionOverride const&) = delete;
    SystemVersionOverride& operator=(SystemVersionOverride const&) = delete;

private:
    std::optional<sys::SystemVersion> m_previous;
};

// While one lives the interface library counts as linked at this version
// (plat/sys/SystemVersion.h); the version before comes back when it goes.
class LinkTimeLibraryVersionOverride {
public:
    explicit LinkTimeLibraryVersionOverride(int version);
    ~LinkTimeLibraryVersionOverride();
    LinkTimeLibraryVersionOverride(LinkTimeLibraryVersionOverride const&) = delete;
    LinkTimeLibraryVersionOverride& operator=(LinkTimeLibraryVersionOverride const&) = delete;

private:
    int m_previous;
};

} // namespace plat::testing
