#pragma once

#include <optional>

namespace plat::sys {

// The version of the operating system the process runs on, as the process
// information reports it.
struct SystemVersion {
    int major { 0 };
    int minor { 0 };
    int patch { 0 };

    friend bool operator==(SystemVersion const&, SystemVersion const&) = default;
};

// The stand-in plays version 11.0.0 of the desktop platform (the first with
// a major version above 10), unless a test sets another
// (plat/testing/SystemVersion.h). None when the process information is
// unavailable.
std::optional<SystemVersion> OperatingSystemVersion();

} // namespace plat::sys
