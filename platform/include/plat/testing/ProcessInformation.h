#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <optional>

#include "plat/ui/ProcessInformation.h"

namespace plat::testing {

// While one lives the process manager tells this information of this process
// (none: the information cannot be had); what it told before comes back when
// it goes.
class ProcessInformationOverride {
public:
    explicit ProcessInformationOverride(std::optional<ui::ProcessInformation> information);
    ~ProcessInformationOverride();
    ProcessInformationOverride(ProcessInformationOverride const&) = delete;
    ProcessInformationOverride& operator=(ProcessInformationOverride const&) = delete;

private:
    std::optional<ui::ProcessInformation> m_previous;
};

} // namespace plat::testing
