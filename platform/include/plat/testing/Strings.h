#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <cstddef>

namespace plat::testing {

// Platform string objects (plat::text::String) alive in the process, so a
// test sees when one is let go.
std::size_t LiveStrings();

} // namespace plat::testing
