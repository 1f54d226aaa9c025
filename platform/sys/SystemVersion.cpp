// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/sys/SystemVersion.h"

#include <cstring>
#include <utility>

#include "plat/testing/SystemVersion.h"

namespace plat::sys {

namespace {

std::optional<SystemVersion>& reported()
{
    // Built on the first call, so code that runs during static initialisation can already read it.
    static std::optional<SystemVersion> version = SystemVersion { 11, 0, 0 };
    return version;
}

int& interfaceLibraryVersion()
{
    // The high 16 bits hold 2022 and the low 16 are zero, so the value is 132513792.
    static int version = 2022 << 16;
    return version;
}

} // namespace

std::optional<SystemVersion> OperatingSystemVersion()
{
    return reported();
}

int LinkTimeLibraryVersion(char const* name)
{
    if (name != nullptr && std::strcmp(name, "AppKit") == 0)
        return interfaceLibraryVersion();
    return -1;
}

} // namespace plat::sys

namespace plat::testing {

// Swaps in the new value and keeps the old one for the destructor, so nested overrides must end in
// reverse order. An empty version makes OperatingSystemVersion return nullopt.
SystemVersionOverride::SystemVersionOverride(std::optional<sys::SystemVersion> version)
    : m_previous(std::exchange(sys::reported(), version))
{
}

SystemVersionOverride::~SystemVersionOverride()
{
    sys::reported() = m_previous;
}

LinkTimeLibraryVersionOverride::LinkTimeLibraryVersionOverride(int version)
    : m_previous(std::exchange(sys::interfaceLibraryVersion(), version))
{
}

LinkTimeLibraryVersionOverride::~LinkTimeLibraryVersionOverride()
{
    sys::interfaceLibraryVersion() = m_previous;
}

} // namespace plat::testing
