// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/sys/SystemVersion.h"

#include <utility>

#include "plat/testing/SystemVersion.h"

namespace plat::sys {

namespace {

std::optional<SystemVersion>& reported()
{
    static std::optional<SystemVersion> version = SystemVersion { 11, 0, 0 };
    return version;
}

} // namespace

std::optional<SystemVersion> OperatingSystemVersion()
{
    return reported();
}

} // namespace plat::sys

namespace plat::testing {

SystemVersionOverride::SystemVersionOverride(std::optional<sys::SystemVersion> version)
    : m_previous(std::exchange(sys::reported(), version))
{
}

SystemVersionOverride::~SystemVersionOverride()
{
    sys::reported() = m_previous;
}

} // namespace plat::testing
