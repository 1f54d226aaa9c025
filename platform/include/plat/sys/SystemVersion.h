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

// The version of a platform library as the program was linked against it,
// the major version in the upper 16 bits; -1 for a library the program did
// not link. The stand-in links its interface library ("AppKit") at 2022.0
// (current enough to draw windows the platform's current way), unless a test
// sets another (plat/testing/SystemVersion.h), and no other.
int LinkTimeLibraryVersion(char const* name);

} // namespace plat::sys
